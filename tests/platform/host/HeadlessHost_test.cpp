// The frame loop of the hosts (through the headless host): the order of a tick, the
// error boundary, the back key, background and foreground, and the fit-to-window view.
#include "platform/Errors.h"
#include "platform/automation/Trace.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/Sprite.h"
#include "platform/host/headless/HeadlessHost.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace platform;

namespace {

// The tick times are 33, 66 and 100, not 99: each is worked out from the frame count at 30 frames
// a second and rounded down, so the rounding doesn't add up. The timeout appears once, in the
// first tick, because it doesn't repeat.
TEST(HeadlessHost, ATickRunsTimersThenHooksThenTheStageFrame) {
    HeadlessHost host;
    std::vector<std::string> order;
    host.time().setTimeout(0, [&] { order.push_back("timer@" + std::to_string(getTimer())); });
    host.addTickHook([&](uint32_t now) { order.push_back("net@" + std::to_string(now)); });
    // The returned number is the handle for removeTickHook, so it must be kept by whoever wants
    // the hook gone.
    size_t tween = host.addTickHook([&](uint32_t) { order.push_back("tween"); });
    host.stage().addEventListener(EventType::ENTER_FRAME,
                                  [&](Event&) { order.push_back("frame"); });
    host.frame();
    host.frame();
    EXPECT_EQ(order, (std::vector<std::string>{"timer@33", "net@33", "tween", "frame", "net@66",
                                               "tween", "frame"}));
    EXPECT_EQ(host.time().frame(), 2u);
    EXPECT_EQ(host.stage().frameCount(), 2u);
    // A removed hook no longer runs; the others keep their order.
    host.removeTickHook(tween);
    order.clear();
    host.frame();
    EXPECT_EQ(order, (std::vector<std::string>{"net@100", "frame"}));
}

// The inner block ends the host's life before the last checks, which expect both installed
// pointers to be null again and not left dangling.
TEST(HeadlessHost, InstallsItsTimeAndItselfForItsLifetime) {
    {
        HeadlessHost host;
        EXPECT_EQ(Host::installed(), &host);
        EXPECT_EQ(Time::installed(), &host.time());
        host.frame();
        EXPECT_EQ(getTimer(), 33u);
    }
    EXPECT_EQ(Host::installed(), nullptr);
    EXPECT_EQ(Time::installed(), nullptr);
}

TEST(HeadlessHost, WhatTheProgramRaisesIsTracedAndTheTickGoesOn) {
    // The stream and the trace are declared before the host, so they are destroyed after it and
    // can be written to for as long as it lives.
    std::ostringstream out;
    Trace trace;
    trace.openStream(&out);
    Trace::install(&trace);
    HeadlessHost host;
    bool laterTimer = false, hookAfter = false, frameRan = false;
    // One timer and one hook throw, each followed by another of its kind that must still run. The
    // errors must therefore be caught around each callback; a single catch around the whole phase
    // would skip the second one.
    host.time().setTimeout(0, [] { throw ArgumentError("timer falhou"); });
    host.time().setTimeout(0, [&] { laterTimer = true; });
    host.addTickHook([](uint32_t) { throw IOError("hook falhou"); });
    host.addTickHook([&](uint32_t) { hookAfter = true; });
    host.stage().addEventListener(EventType::ENTER_FRAME, [&](Event&) {
        frameRan = true;
        // A standard exception, to show that the boundary isn't limited to the platform's own
        // error types.
        throw std::runtime_error("frame falhou");
    });
    auto s = std::make_shared<Sprite>();
    // The filled square gives the sprite an area to hit, so the press at (5, 5) reaches its
    // listener.
    s->graphics().beginFill(0);
    s->graphics().drawRect(0, 0, 10, 10);
    s->addEventListener(EventType::MOUSE_DOWN,
                        [](Event&) { throw IllegalOperationError("toque falhou"); });
    host.stage().addChild(s);

    host.frame();
    // Pointer input is delivered outside frame(), so its listeners need the same protection there.
    host.pointerDown({5, 5});
    host.pointerUp({5, 5});
    EXPECT_TRUE(laterTimer);
    EXPECT_TRUE(hookAfter);
    EXPECT_TRUE(frameRan);
    for (const char* message : {"timer falhou", "hook falhou", "frame falhou", "toque falhou"}) {
        std::string expected = std::string(R"("ev":"error","message":")") + message + "\"";
        EXPECT_NE(out.str().find(expected), std::string::npos) << message << "\n" << out.str();
    }
    // An error is reported but never ends the program by itself.
    EXPECT_FALSE(host.quitRequested());
}

// A finger held down when the program goes to the background is let go: the press ends
// with a release where the pointer is, before the stage hears of the background, and with
// no click. Coming back, or leaving with no press, sends nothing.
TEST(HeadlessHost, LeavingTheForegroundLetsGoOfAHeldPress) {
    HeadlessHost host;
    auto s = std::make_shared<Sprite>();
    s->graphics().beginFill(0);
    s->graphics().drawRect(0, 0, 10, 10);
    std::string seen;
    // The type is captured by value because the loop variable is gone when the listener runs; seen
    // is captured by reference and collects the order.
    for (const char* type : {EventType::MOUSE_DOWN, EventType::MOUSE_UP, EventType::CLICK})
        s->addEventListener(type, [&seen, type](Event&) { seen += std::string(type) + " "; });
    host.stage().addEventListener(EventType::DEACTIVATE, [&](Event&) { seen += "away "; });
    host.stage().addEventListener(EventType::ACTIVATE, [&](Event&) { seen += "back "; });
    host.stage().addChild(s);
    host.pointerDown({5, 5});
    // No pointerUp is sent in this test, so the mouseUp in the result comes from setActive alone.
    host.setActive(false);
    EXPECT_FALSE(host.stage().pointerPressed());
    host.setActive(true);
    host.setActive(false);
    // The second "away" has no mouseUp before it, since the press was already released the first
    // time. "click" must not appear at all.
    EXPECT_EQ(seen, "mouseDown mouseUp away back away ");
}

TEST(HeadlessHost, TheBackKeyEndsWithZeroOnlyWhenNoListenerPreventsIt) {
    {
        HeadlessHost host;
        host.keyDown(Keyboard::MENU);
        host.keyDown(Keyboard::ESCAPE);
        EXPECT_FALSE(host.quitRequested()) << "only the back key ends the program";
        // keyDown returns whether the program handled the key. False for the back key means that
        // nobody did, and the host then asks to quit with code 0.
        EXPECT_FALSE(host.keyDown(Keyboard::BACK));
        EXPECT_TRUE(host.quitRequested());
        EXPECT_EQ(host.exitCode(), 0);
        EXPECT_EQ(host.run(), 0) << "run returns at once after quit";
    }
    {
        HeadlessHost host;
        auto child = std::make_shared<Sprite>();
        host.stage().addChild(child);
        ListenerId id = host.stage().addEventListener(EventType::KEY_DOWN, [](Event& e) {
            if (static_cast<KeyboardEvent&>(e).keyCode == Keyboard::BACK) e.preventDefault();
        });
        EXPECT_TRUE(host.keyDown(Keyboard::BACK));
        EXPECT_FALSE(host.quitRequested());
        // The first listener goes, so that the next one alone accounts for the result. It never
        // calls preventDefault; stopping the event is enough to count as handled.
        host.stage().removeEventListener(id);
        // A listener of higher priority that stops the event has handled it too.
        host.stage().addEventListener(
            EventType::KEY_DOWN, [](Event& e) { e.stopImmediatePropagation(); }, false, 100);
        EXPECT_TRUE(host.keyDown(Keyboard::BACK));
        EXPECT_FALSE(host.quitRequested());
    }
}

// A later quit(0) must not hide an earlier failure code.
TEST(HeadlessHost, QuitKeepsTheFirstCode) {
    HeadlessHost host;
    host.quit(1);
    host.quit(0);
    EXPECT_EQ(host.exitCode(), 1);
    uint64_t before = host.time().frame();
    // After quit a frame does nothing, so the frame count stays where it was.
    host.frame();
    EXPECT_EQ(host.time().frame(), before) << "no frames after quit";
}

TEST(FitToWindow, KeepsTheAspectRatioAndCentres) {
    struct Case {
        int pw, ph;
        double scale, tx, ty;
    };
    // The smaller of the two ratios is the scale, and what is left over is split evenly. For
    // 1920x1080 the height decides: 1080 / 680 is about 1.588, the stage becomes 1728 wide, and
    // each side gets a band of 96. For 1920x680 the bands are (1920 - 1088) / 2 = 416.
    const Case cases[] = {
        {1088, 680, 1, 0, 0},    {2176, 1360, 2, 0, 0}, // HiDPI: twice the pixels
        {1920, 680, 1, 416, 0},                         // wide: bands left and right
        {1088, 1000, 1, 0, 160},                        // tall: bands above and below
        {544, 340, 0.5, 0, 0},   {1920, 1080, 1080.0 / 680, (1920 - 1088 * (1080.0 / 680)) / 2, 0},
    };
    for (const Case& c : cases) {
        Matrix m = fitToWindow(1088, 680, c.pw, c.ph);
        EXPECT_DOUBLE_EQ(m.a, c.scale) << c.pw << "x" << c.ph;
        EXPECT_DOUBLE_EQ(m.d, c.scale);
        EXPECT_DOUBLE_EQ(m.b, 0);
        EXPECT_DOUBLE_EQ(m.c, 0);
        EXPECT_DOUBLE_EQ(m.tx, c.tx) << c.pw << "x" << c.ph;
        EXPECT_DOUBLE_EQ(m.ty, c.ty) << c.pw << "x" << c.ph;
        // The stage's centre is the window's centre.
        Point centre = m.apply({544, 340});
        EXPECT_DOUBLE_EQ(centre.x, c.pw / 2.0);
        EXPECT_DOUBLE_EQ(centre.y, c.ph / 2.0);
    }
    // With no size to fit, the view falls back to the identity; a scale of 0 could not be
    // inverted.
    EXPECT_TRUE(fitToWindow(1088, 680, 0, 0).isIdentity()) << "a window of no size";
}

} // namespace
