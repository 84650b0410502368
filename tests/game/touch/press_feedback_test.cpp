// Every press on a control answers at once with the soft tap sound and a squash about the
// control's centre, and the control comes back exactly as it stood.
#include "game/main/ClubFixture.h"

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
};

TEST_F(PressFeedbackTest, APressSoundsAndSquashesTheControlAboutItsCentre) {
    startToTitle();
    frames(60);
    // The credits button, the mute switch: a window's button and a HUD button.
    for (const char* name : {"submit_credit", "btnMute"}) {
        SCOPED_TRACE(name);
        auto control = platform::ScriptRunner::findVisible(host.stage(), name);
        ASSERT_TRUE(control);
        platform::Rect before = control->getBounds(nullptr);
        double x = control->x(), y = control->y(), scale = control->scaleX();
        size_t tapsBefore = taps();
        host.pointerDown(before.center());
        frames(3);
        EXPECT_EQ(taps(), tapsBefore + 1);
        platform::Rect squashed = control->getBounds(nullptr);
        EXPECT_LT(squashed.width, before.width);
        // About its centre (a button's own down face sinks a few units more).
        EXPECT_NEAR(squashed.center().x, before.center().x, 1.0);
        EXPECT_NEAR(squashed.center().y, before.center().y, 4.0);
        host.pointerUp(before.center());
        frames(10);
        EXPECT_EQ(control->x(), x);
        EXPECT_EQ(control->y(), y);
        EXPECT_EQ(control->scaleX(), scale);
        if (std::string(name) == "submit_credit") {
            tap("btnOk"); // closes the credits again
            frames(10);
        }
    }
    // A press beside every control stays silent.
    size_t tapsBefore = taps();
    host.pointerDown({300, 620});
    host.frame();
    host.pointerUp({300, 620});
    frames(3);
    EXPECT_EQ(taps(), tapsBefore);
}

} // namespace
