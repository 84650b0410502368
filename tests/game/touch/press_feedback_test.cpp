// Every press on a control answers at once with the soft tap sound and a ring that swells
// and fades around the control, which itself stays exactly where it stood.
#include "support/ClubFixture.h"

#include "platform/automation/ControlAudit.h"

using namespace clubtest;

namespace {

class PressFeedbackTest : public ClubFixture {
protected:
    size_t taps() const {
        size_t n = 0;
        for (const platform::Value& e : eventsOf("sound"))
            n += e.get("name").text() == "EffectTap" && e.get("action").text() == "play";
        return n;
    }
    size_t stageChildren() { return host.stage().children().size(); }
};

TEST_F(PressFeedbackTest, APressSoundsAndRingsTheControlWhichStaysPut) {
    startToTitle();
    frames(60);
    // A window's button and a HUD button.
    for (const char* name : {"submit_credit", "btnMute"}) {
        SCOPED_TRACE(name);
        auto control = platform::ScriptRunner::findVisible(host.stage(), name);
        ASSERT_TRUE(control);
        platform::Rect before = control->getBounds(nullptr);
        double x = control->x(), y = control->y(), scale = control->scaleX();
        size_t tapsBefore = taps(), childrenBefore = stageChildren();
        host.pointerDown(before.center());
        EXPECT_EQ(control->x(), x) << "the control moved at the press";
        frames(2);
        EXPECT_EQ(taps(), tapsBefore + 1);
        ASSERT_EQ(stageChildren(), childrenBefore + 1) << "no ring";
        auto ring = host.stage().children().back();
        EXPECT_FALSE(ring->mouseEnabled());
        platform::Rect around = ring->getBounds(nullptr);
        // Around the control as it stands pressed (a button's down face sinks a little).
        EXPECT_NEAR(around.center().x, before.center().x, 1.0);
        EXPECT_NEAR(around.center().y, before.center().y, 3.0);
        EXPECT_GT(around.width, before.width);
        host.pointerUp(before.center());
        frames(10);
        EXPECT_EQ(stageChildren(), childrenBefore) << "the ring stayed";
        EXPECT_EQ(control->x(), x);
        EXPECT_EQ(control->y(), y);
        EXPECT_EQ(control->scaleX(), scale);
        if (std::string(name) == "submit_credit") {
            tap("btnOk"); // closes the credits again
            frames(10);
        }
    }
    // The ring lets the next press through: two quick taps on the sound switch.
    auto mute = platform::ScriptRunner::findVisible(host.stage(), "btnMute");
    platform::Point centre = mute->getBounds(nullptr).center();
    bool muted = engine::SoundEffect::mute();
    for (int i = 0; i < 2; ++i) {
        host.pointerDown(centre);
        host.frame();
        host.pointerUp(centre);
        host.frame();
        EXPECT_NE(engine::SoundEffect::mute(), muted) << "tap " << i + 1 << " was lost";
        muted = engine::SoundEffect::mute();
    }
    frames(10);

    // A press beside every control stays silent.
    size_t tapsBefore = taps();
    host.pointerDown({300, 620});
    host.frame();
    host.pointerUp({300, 620});
    frames(3);
    EXPECT_EQ(taps(), tapsBefore);
}

} // namespace

namespace {

// A work area (the makeup mirror, the manicure table) is painted on with strokes: a press
// there sounds, but no ring veils what is being painted.
TEST_F(PressFeedbackTest, AWorkAreaSoundsButGetsNoRing) {
    startToTitle();
    frames(60);
    auto area = std::make_shared<platform::Sprite>();
    area->graphics().beginFill(0xFFFFFF, 0.01);
    area->graphics().drawRect(150, 34, 460, 604);
    area->graphics().endFill();
    area->addEventListener(platform::EventType::MOUSE_DOWN, [](platform::Event&) {});
    host.stage().addChild(area);
    size_t tapsBefore = taps(), childrenBefore = stageChildren();
    host.pointerDown({380, 336});
    frames(2);
    EXPECT_EQ(taps(), tapsBefore + 1);
    EXPECT_EQ(stageChildren(), childrenBefore) << "a ring over the work area";
    host.pointerUp({380, 336});
    host.stage().removeChild(area);
}

} // namespace
