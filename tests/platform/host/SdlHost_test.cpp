// The window host in a real window under a private X server (skipped without Xvfb):
// frame pacing, and a synthetic click (xdotool) mapped back to stage coordinates through
// the fit-to-window view, letterbox bands included.
#include "platform/display/DisplayEvents.h"
#include "platform/display/Sprite.h"
#include "platform/host/sdl/SdlHost.h"
#include "platform/render/BitmapData.h"
#include "support/Xvfb.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iostream>

using namespace platform;
using testsupport::Xvfb;

namespace {

class SdlHostTest : public testing::Test {
protected:
    static void SetUpTestSuite() { xvfb = new Xvfb(); }
    static void TearDownTestSuite() {
        delete xvfb;
        xvfb = nullptr;
    }
    void SetUp() override {
        if (!Xvfb::installed()) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(xvfb->ok()) << xvfb->problem();
        setenv("DISPLAY", xvfb->display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // Runs frames until the condition holds, for at most ten seconds: what the X server
    // delivers comes within a frame or two, but a busy machine may delay it.
    static void framesUntil(SdlHost& host, const std::function<bool()>& done) {
        for (int i = 0; i < 300 && !done(); ++i)
            host.frame();
    }
    // Runs xdotool against our window (found by its title).
    static int xdotool(const std::string& args) {
        std::string cmd = "xdotool search --sync --name '^Pirulanda$' " + args + " >/dev/null 2>&1";
        return std::system(cmd.c_str());
    }
    static Xvfb* xvfb;
};
Xvfb* SdlHostTest::xvfb = nullptr;

// Frame pacing is measured in wall time: in the timing label, run alone.
class SdlHostTiming : public SdlHostTest {};

TEST_F(SdlHostTiming, PacesThirtyFramesASecond) {
    SdlHost host({544, 340, false, "Pirulanda"});
    // The first frames map the window and draw everything once.
    for (int i = 0; i < 10; ++i)
        host.frame();
    host.resetPacing();
    // The wall clock runs from the first measured frame to the last: 300 intervals (from
    // the end of the warm-up it would be 301, a whole frame more).
    host.frame();
    uint64_t start = host.nowMs();
    for (int i = 0; i < 300; ++i)
        host.frame();
    uint64_t elapsed = host.nowMs() - start;
    FramePacing p = host.pacing();
    std::cout << "frame pacing over " << p.intervals << " intervals: mean " << p.meanMs
              << " ms, deviation " << p.deviationMs << " ms, min " << p.minMs << " ms, max "
              << p.maxMs << " ms, late " << p.lateFrames << "; 300 frames in " << elapsed
              << " ms\n";
    RecordProperty("pacing_mean_ms", std::to_string(p.meanMs));
    RecordProperty("pacing_deviation_ms", std::to_string(p.deviationMs));
    RecordProperty("pacing_max_ms", std::to_string(p.maxMs));
    EXPECT_EQ(p.intervals, 300u);
    EXPECT_NEAR(p.meanMs, 1000.0 / 30, 0.5);
    EXPECT_LT(p.deviationMs, 3.0);
    // 300 frames take ten seconds of wall time, within a frame.
    EXPECT_NEAR(double(elapsed), 10000.0, 34.0);
}

// A finger rests on the edge of the screen while another taps the button: the tap lands,
// and the resting finger's press never turns into a click where it rests.
TEST_F(SdlHostTest, TheNewestTouchIsThePointer) {
    SdlHost host({544, 340, false, "Pirulanda"});
    auto botao = std::make_shared<Sprite>();
    botao->graphics().beginFill(0xFF0000);
    botao->graphics().drawRect(0, 0, 200, 100);
    botao->setPosition(400, 300);
    host.stage().addChild(botao);
    auto borda = std::make_shared<Sprite>();
    borda->graphics().beginFill(0x00FF00);
    borda->graphics().drawRect(0, 0, 60, 680);
    host.stage().addChild(borda);
    int clicks = 0, edgeClicks = 0;
    botao->addEventListener(EventType::CLICK, [&](Event&) { ++clicks; });
    borda->addEventListener(EventType::CLICK, [&](Event&) { ++edgeClicks; });
    for (int i = 0; i < 5; ++i)
        host.frame();

    // Normalised touch positions: stage (30, 340) and (500, 350) in a 1088 x 680 stage.
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x / 1088.0f;
        e.tfinger.y = y / 680.0f;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        host.frame();
    };
    finger(SDL_FINGERDOWN, 7, 30, 340);  // resting on the edge
    finger(SDL_FINGERDOWN, 8, 500, 350); // the tap
    finger(SDL_FINGERUP, 8, 500, 350);
    EXPECT_EQ(clicks, 1) << "the tap beside a resting finger was lost";
    finger(SDL_FINGERUP, 7, 30, 340);
    EXPECT_EQ(edgeClicks, 0);
    // A second tap while the first finger is gone works as before.
    finger(SDL_FINGERDOWN, 9, 500, 350);
    finger(SDL_FINGERUP, 9, 500, 350);
    EXPECT_EQ(clicks, 2);
}

TEST_F(SdlHostTest, AClickInTheWindowReachesTheStageThroughTheView) {
    SdlHost host({544, 340, false, "Pirulanda"}); // half the stage's size: scale 0.5
    auto botao = std::make_shared<Sprite>();
    botao->setName("botao");
    botao->graphics().beginFill(0xFF0000);
    botao->graphics().drawRect(0, 0, 200, 100);
    botao->setPosition(100, 100);
    host.stage().addChild(botao);
    std::vector<Point> downs;
    botao->addEventListener(EventType::MOUSE_DOWN, [&](Event& e) {
        auto& m = static_cast<MouseEvent&>(e);
        downs.push_back({m.localX(), m.localY()});
    });
    for (int i = 0; i < 5; ++i)
        host.frame(); // let the window appear
    EXPECT_DOUBLE_EQ(host.view().a, 0.5);

    // Window (100, 75) is stage (200, 150): the box's local (100, 50).
    ASSERT_EQ(xdotool("mousemove --window %1 100 75 click 1"), 0);
    framesUntil(host, [&] { return !downs.empty(); });
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_NEAR(downs[0].x, 100, 1);
    EXPECT_NEAR(downs[0].y, 50, 1);

    // A wider window: the stage stays 340 high (scale 0.5) and is centred, so bands of
    // (844 - 544) / 2 = 150 pixels show on both sides.
    ASSERT_EQ(xdotool("windowsize --sync %1 844 340"), 0);
    downs.clear();
    host.frame();
    host.frame();
    EXPECT_DOUBLE_EQ(host.view().tx, 150);
    // Window (150 + 200 * 0.5, 75) is again stage (200, 150).
    ASSERT_EQ(xdotool("mousemove --window %1 250 75 click 1"), 0);
    framesUntil(host, [&] { return !downs.empty(); });
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_NEAR(downs[0].x, 100, 1);
    EXPECT_NEAR(downs[0].y, 50, 1);
}

TEST_F(SdlHostTest, TheWindowShowsEveryFrameWhereOnlyItsChangesWereSent) {
    // Only the redrawn rectangles go to the window, and a frame without changes is not sent
    // at all: after a box has moved about over a patterned scene and then stood still, the
    // window must show exactly the frame the renderer holds, on either way to the screen.
    for (PresentPath path : {PresentPath::Surface, PresentPath::Renderer}) {
        SCOPED_TRACE(path == PresentPath::Surface ? "window surface" : "renderer");
        SdlHostOptions options{544, 340, false, "Pirulanda"};
        options.path = path;
        SdlHost host(options);
        if (std::getenv("PIRULANDA_PRESENT") == nullptr) {
            EXPECT_EQ(host.presentPath(), path);
        }
        for (int i = 0; i < 8; ++i) {
            auto stripe = std::make_shared<Sprite>();
            stripe->graphics().beginFill(i % 2 ? 0x3366CC : 0xFFCC00);
            stripe->graphics().drawRect(i * 136, 0, 136, 680);
            host.stage().addChild(stripe);
        }
        auto box = std::make_shared<Sprite>();
        box->graphics().beginFill(0xFF3399);
        box->graphics().drawRoundRect(0, 0, 120, 90, 30);
        host.stage().addChild(box);
        for (int i = 0; i < 5; ++i)
            host.frame();
        for (int i = 0; i < 40; ++i) {
            box->setPosition(30 + i * 23, 40 + (i * 37) % 500);
            host.frame();
        }
        uint64_t presented = host.presentedFrames();
        for (int i = 0; i < 10; ++i)
            host.frame();
        EXPECT_EQ(host.presentedFrames(), presented) << "idle frames were sent";
        BitmapDataPtr shown = host.windowPixels();
        BitmapDataPtr frame = host.screenshot();
        ASSERT_TRUE(shown && frame);
        ASSERT_EQ(shown->width(), frame->width());
        ASSERT_EQ(shown->height(), frame->height());
        int differing = 0;
        for (int y = 0; y < frame->height(); ++y)
            for (int x = 0; x < frame->width(); ++x)
                if ((shown->getPixel32(x, y) & 0xFFFFFF) != (frame->getPixel32(x, y) & 0xFFFFFF))
                    ++differing;
        EXPECT_EQ(differing, 0);
    }
}

// Typed text reaches the stage only while a field waits for it; keys go as keys always.
TEST_F(SdlHostTest, TypedTextReachesTheStageWhileTextInputIsOn) {
    SdlHost host({544, 340, false, "Pirulanda"});
    std::string typed;
    int backspaces = 0;
    host.stage().addEventListener(EventType::TEXT_INPUT,
                                  [&](Event& e) { typed += static_cast<TextEvent&>(e).text; });
    host.stage().addEventListener(EventType::KEY_DOWN, [&](Event& e) {
        if (static_cast<KeyboardEvent&>(e).keyCode == Keyboard::BACKSPACE) ++backspaces;
    });
    for (int i = 0; i < 5; ++i)
        host.frame();
    ASSERT_EQ(xdotool("windowfocus --sync %1 type --delay 20 off"), 0);
    for (int i = 0; i < 10; ++i)
        host.frame();
    EXPECT_EQ(typed, "") << "no text is taken while no field waits for it";

    host.setTextInputActive(true);
    ASSERT_EQ(xdotool("windowfocus --sync %1 type --delay 20 'ana 12'"), 0);
    ASSERT_EQ(xdotool("windowfocus --sync %1 key BackSpace"), 0);
    framesUntil(host, [&] { return typed == "ana 12" && backspaces == 1; });
    EXPECT_EQ(typed, "ana 12");
    EXPECT_EQ(backspaces, 1);
    host.setTextInputActive(false);
}

TEST_F(SdlHostTest, EscapeIsTheBackKeyAndAQuitReportEndsWithZero) {
    {
        SdlHost host({544, 340, false, "Pirulanda"});
        for (int i = 0; i < 5; ++i)
            host.frame();
        ASSERT_EQ(xdotool("windowfocus --sync %1 key Escape"), 0);
        framesUntil(host, [&] { return host.quitRequested(); });
        EXPECT_TRUE(host.quitRequested()) << "Escape is the device back key";
        EXPECT_EQ(host.exitCode(), 0);
    }
    {
        // What the window manager sends when the window is closed (there is no window
        // manager under Xvfb to press the close button).
        SdlHost host({544, 340, false, "Pirulanda"});
        host.frame();
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        host.frame();
        EXPECT_TRUE(host.quitRequested());
        EXPECT_EQ(host.exitCode(), 0);
    }
}

} // namespace
