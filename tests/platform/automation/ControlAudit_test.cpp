// The finger rule over small display trees: each case builds one screen with a fault (or
// none) and expects the audit to name the control and the problem.
#include "platform/automation/ControlAudit.h"

#include "platform/display/DisplayEvents.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace {

// Draws the rectangle from the sprite's own origin and then moves the sprite, so x and y are in
// the parent's coordinates. It has no listener, which lets it serve as art, cover or backdrop
// without being a control.
std::shared_ptr<Sprite> box(const std::string& name, double x, double y, double w, double h) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    s->graphics().beginFill(0xFF66AA);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->setPosition(x, y);
    return s;
}

// The listener does nothing when called; its presence is what makes the audit treat the box as a
// control.
std::shared_ptr<Sprite> control(const std::string& name, double x, double y, double w = 80,
                                double h = 80) {
    auto s = box(name, x, y, w, h);
    s->addEventListener(EventType::MOUSE_DOWN, [](Event&) {});
    return s;
}

struct Case {
    const char* what;
    std::function<void(Stage&)> build;
    const char* control; // "" when the screen keeps the rule
    const char* problem; // a part of the problem's words
};

// A row that expects a fault passes when at least one fault has both the control's name and the
// words. Other faults on the same screen do not fail it.
TEST(ControlAudit, NamesTheControlAndWhatIsWrong) {
    const Case cases[] = {
        {"a big control alone", [](Stage& s) { s.addChild(control("play", 400, 300)); }, "", ""},
        {"too small", [](Stage& s) { s.addChild(control("swatch", 100, 100, 40, 60)); }, "swatch",
         "is 40 x 60"},
        {"off the stage", [](Stage& s) { s.addChild(control("arrow", 1060, 300)); }, "arrow",
         "off the stage"},
        {"two swatches a unit apart",
         [](Stage& s) {
             // c1 covers x from 100 to 150 and c2 starts at 151, so a single unit lies between
             // them.
             s.addChild(control("c1", 100, 100, 50, 50));
             s.addChild(control("c2", 151, 100, 50, 50));
         },
         "c1", "no room from c2"},
        {"a bubble drawn over it, even one that lets presses through",
         [](Stage& s) {
             s.addChild(control("spot", 300, 300, 120, 120));
             // The bubble runs from 280 to 480 both ways and so hides the whole spot, which runs
             // from 300 to 420.
             auto bubble = box("bubble", 280, 280, 200, 200);
             // With both switches off the bubble takes no presses, yet the fault is still
             // expected, because the player cannot see the spot beneath it.
             bubble->setMouseEnabled(false);
             bubble->setMouseChildren(false);
             s.addChild(bubble);
         },
         "spot", "drawn over by bubble"},
        {"a text that swallows the press",
         [](Stage& s) {
             s.addChild(control("button", 300, 300, 120, 80));
             auto label = std::make_shared<TextField>();
             label->setName("label");
             label->setText("Jogar");
             label->setWidth(160);
             label->setHeight(60);
             // The label covers 280 to 440 across and 310 to 370 down, so the button's middle at
             // (360, 340) lies under it. Its mouse input is left on, so the press stops there.
             label->setPosition(280, 310);
             s.addChild(label);
         },
         "button", "goes to label"},
        {"under a layer over the whole stage it is out of play",
         [](Stage& s) {
             // At 20 x 20 this is smaller than the swatch reported above; it goes unreported only
             // because the backdrop covers the full 1088 x 680.
             s.addChild(control("hidden", 100, 100, 20, 20));
             s.addChild(box("backdrop", 0, 0, 1088, 680));
             // Added after the backdrop, so it lies on top and stays in play, which gives the
             // audit a control to find.
             s.addChild(control("ok", 500, 400));
         },
         "", ""},
        {"a see-through hit area stands for the clip that holds it",
         [](Stage& s) {
             // The house has no listener; only the 30 x 30 area inside it does. No fault is
             // expected, since the size that counts is the house's 160 x 160.
             auto spot = box("house", 200, 200, 160, 160);
             auto hit = std::make_shared<Sprite>();
             hit->graphics().beginFill(0);
             hit->graphics().drawRect(0, 0, 30, 30);
             hit->setAlpha(0);
             hit->addEventListener(EventType::ROLL_OVER, [](Event&) {});
             spot->addChild(hit);
             s.addChild(spot);
         },
         "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new stage for each row keeps one row's controls from overlapping the next row's.
        Stage stage;
        c.build(stage);
        auto faults = ControlAudit::audit(stage);
        if (std::string(c.control).empty()) {
            EXPECT_TRUE(faults.empty()) << ControlAudit::describe(faults);
            // An audit that found no controls would report no faults either, so an empty fault
            // list alone would prove nothing.
            EXPECT_FALSE(ControlAudit::controls(stage).empty());
            continue;
        }
        bool found = false;
        for (const ControlFault& f : faults)
            found =
                found || (f.control == c.control && f.problem.find(c.problem) != std::string::npos);
        EXPECT_TRUE(found) << ControlAudit::describe(faults);
    }
}

// The lookup starts at the object under the press and yields the one that answers it: the art
// leads to the thumbnail holding it, and the sky, with no listener on it, leads to null.
TEST(ControlAudit, APressReachesTheControlThatAnswersIt) {
    Stage stage;
    auto thumb = control("thumb", 100, 100);
    auto art = box("art", 10, 10, 40, 40); // art inside a thumbnail answers nothing itself
    thumb->addChild(art);
    stage.addChild(thumb);
    EXPECT_EQ(ControlAudit::controlFor(*art), thumb);
    auto plain = box("sky", 0, 0, 50, 50);
    stage.addChild(plain);
    EXPECT_EQ(ControlAudit::controlFor(*plain), nullptr);
}

} // namespace
