// The program's start, the main game-state manager's sounds, HUD and configuration
// window, the title screen's ways on, and the loading transition, in one process.
#include "support/ClubFixture.h"

#include "engine/managers/assetmanager/AssetManagerProgress.h"
#include "engine/managers/rendermanager/base/BaseRenderManager.h"
#include "engine/sound/SoundEffect.h"
#include "engine/sound/SoundTrack.h"
#include "game/Login/LoginGameState.h"
#include "game/Login/LoginWindowMobile.h"
#include "game/MainGameStates/LoadingTransition.h"
#include "game/Manager/PlayerData.h"
#include "game/PirulandaUtil/ConfigWindow.h"
#include "game/PirulandaUtil/HUDWindow.h"
#include "platform/Errors.h"
#include "platform/display/Clip.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/Renderer.h"

using namespace clubtest;
using game::MainGameStateManager;
using platform::Value;

namespace {

// A screen beyond the title that loads nothing, made by the manager's hooks.
class NextState : public engine::ManagedGameState {};

// GoogleTest builds a new fixture object for each test, so the tests in this suite share no host,
// trace or storage folder; only class-wide state could carry over, and TearDown resets that.
class Startup : public ClubFixture {};

TEST_F(Startup, ConfigurationThenManagersThenTheCoreThenTheTitleBehindTheLoadingPicture) {
    start();
    // game::Main has been constructed but no frame has run yet, so nothing that depends on a tick
    // can have happened.
    EXPECT_FALSE(club->started()) << "the configuration arrives at a later tick";
    EXPECT_EQ(host.stage().quality(), "medium");
    ASSERT_TRUE(framesUntil([this] { return club->started(); }));
    // These are beginnings of log lines, not whole lines: the second stops at "host=", so the
    // configured host may change without breaking the test.
    const std::vector<std::string> startLines = {"Carregando configurações de conexão...",
                                                 "Configurações de conexão carregadas (host=",
                                                 "Configurando game core.", "Iniciando game core."};
    // Index of the start line expected next. It moves on only when a log line begins with that
    // text, so other log lines may come between, but a line that arrives early is not counted.
    // With four entries, ending at 4 means all were seen in this order; if the third came before
    // the second, it would stop at 2.
    size_t at = 0;
    for (const TraceEvent& e : events)
        if (e.kind == "log" && at < startLines.size() &&
            e.members.get("text").text().rfind(startLines[at], 0) == 0)
            ++at;
    EXPECT_EQ(at, startLines.size()) << "start-up lines missing or out of order";

    // The first switch shows the loading picture on the transition canvas.
    ASSERT_TRUE(framesUntil([this] { return sawState("LoginGameState", "load"); }));
    auto core = engine::GameCore::getInstance();
    auto transitionCanvas = core->getRenderManager()->getTransitionCanvas();
    auto loading = std::dynamic_pointer_cast<game::LoadingTransition>(manager()->transition());
    ASSERT_TRUE(loading && loading->bgLoading);
    EXPECT_EQ(loading->bgLoading->name(), "PreLoading");
    EXPECT_EQ(loading->bgLoading->stage(), transitionCanvas->stage()) << "shown on the canvas";
    EXPECT_FALSE(sawState("LoginGameState", "activate"));

    // Waiting for a sound as well as the activation matters further down: front() is called on the
    // list of sound events, which must not be empty.
    ASSERT_TRUE(framesUntil(
        [this] { return sawState("LoginGameState", "activate") && !eventsOf("sound").empty(); }));
    // The title is active while the picture fades away; then the canvas is empty.
    ASSERT_TRUE(framesUntil([this] { return !manager()->transition()->isTransitioning(); }));
    EXPECT_EQ(transitionCanvas->numChildren(), 0);
    EXPECT_TRUE(std::dynamic_pointer_cast<game::LoginGameState>(manager()->activeState()));
    EXPECT_FALSE(manager()->hud()) << "the HUD comes with play";
    EXPECT_TRUE(manager()->configWindow());
    EXPECT_EQ(manager()->loadDataFromServer, false);
    // The player was loaded before the title: ten stars for a new member.
    EXPECT_EQ(game::PlayerData::record().get("userData").get("user_stars").toJson(), "10");

    engine::SoundTrack* track = MainGameStateManager::globalSoundTrack();
    ASSERT_TRUE(track);
    EXPECT_TRUE(track->isPlaying());
    EXPECT_TRUE(track->isLopping());
    EXPECT_EQ(track->getCurrentStateName(), "MusicHouse");
    // The first sound event of the whole run is compared as JSON text, so the order of the members
    // counts too.
    EXPECT_EQ(eventsOf("sound").front().toJson(),
              R"({"name":"MusicHouse","kind":"music","action":"play"})");
}

TEST_F(Startup, TheBlackBorderLiesOnTheExternalCanvasAroundTheFrame) {
    startToTitle();
    auto external = engine::GameCore::getInstance()->getRenderManager()->getExternalCanvas();
    ASSERT_TRUE(club->border());
    EXPECT_EQ(club->border()->parent(), external.get());
    // Measured in the external canvas's own coordinates, the border reaches from -585 to 1673
    // across (-585 + 2258) and from -570 to 1250 down (-570 + 1820).
    platform::Rect b = club->border()->getBounds(external.get());
    EXPECT_DOUBLE_EQ(b.x, -585);
    EXPECT_DOUBLE_EQ(b.y, -570);
    EXPECT_DOUBLE_EQ(b.width, 2258);
    EXPECT_DOUBLE_EQ(b.height, 1820);
    // The points lie in pairs close to either side of the edges. At the top, y -71 is black and
    // -69 is not, so the opening begins between them; at the right, x 1172 is clear and 1174
    // black. The outer edge is probed likewise: y -569 is black and -571 is already outside. The
    // point 544, 340 is the middle of the opening.
    struct Case {
        double x, y;
        bool black;
    } cases[] = {
        {0, -71, true},     {0, -569, true},    {0, 751, true},    {-86, 0, true},
        {1174, 300, true},  {1672, 1249, true}, {-84, -69, false}, {544, 340, false},
        {1172, 749, false}, {0, -571, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(club->border()->hitTestPoint(c.x, c.y, true), c.black) << c.x << ", " << c.y;
}

class Keys : public ClubFixture {};

TEST_F(Keys, BackEndsTheProgramAndMenuDoesNothing) {
    startToTitle();
    // A false result means the key was left to the host, in contrast to BACK below.
    EXPECT_FALSE(host.keyDown(platform::Keyboard::MENU));
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(host.keyDown(platform::Keyboard::BACK)) << "the host's own handling is suppressed";
    // Ending the program is seen only through the callback that start() hands to game::Main; here
    // it counts calls, so the test process goes on.
    EXPECT_EQ(exits, 1);
}

TEST_F(Keys, BackgroundAndForegroundSetTheGlobalVolumeAndLeaveTheMuteSwitches) {
    startToTitle();
    // Both switches are turned on before the program goes to the background, so that a return to
    // the foreground which cleared them, or which skipped the volume because of them, would show.
    engine::SoundTrack::setMute(true);
    engine::SoundEffect::setMute(true);
    host.setActive(false);
    EXPECT_EQ(media->volume(), 0);
    host.setActive(true);
    EXPECT_EQ(media->volume(), 1) << "restored even though the switches are on";
    EXPECT_TRUE(engine::SoundTrack::mute());
    EXPECT_TRUE(engine::SoundEffect::mute());
    // The switches are class-wide, not part of this fixture object, so they must not stay on for
    // later tests; TearDown turns them off as well.
    engine::SoundTrack::setMute(false);
    engine::SoundEffect::setMute(false);
}

class Sounds : public ClubFixture {};

TEST_F(Sounds, BeforeActivationTheyRaise) {
    // No club is started in this test. Releasing the sounds gives the class-wide state of a
    // program whose manager was never activated, whatever ran earlier in the process.
    MainGameStateManager::releaseSounds();
    EXPECT_THROW(MainGameStateManager::playSoundEffect("EffectConfirm"),
                 platform::IllegalOperationError);
    EXPECT_THROW(MainGameStateManager::playSoundTrack("MusicMap"), platform::IllegalOperationError);
    // Asking about a sound and stopping one are allowed in this state, unlike playing, which
    // throws.
    EXPECT_FALSE(MainGameStateManager::isPlayingSoundEffect("EffectConfirm"));
    MainGameStateManager::stopSoundEffect("EffectConfirm"); // never made: nothing to stop
}

TEST_F(Sounds, OneEffectPerNameAndTheTrackChangesOnlyForAnotherPiece) {
    startToTitle();
    EXPECT_FALSE(MainGameStateManager::isPlayingSoundEffect("EffectBubble"));
    MainGameStateManager::playSoundEffect("EffectBubble");
    // The address is kept to show that a second play of the same name, even with another second
    // argument, reuses the effect object instead of making a new one.
    const engine::SoundEffect* first =
        MainGameStateManager::soundEffects().at("EffectBubble").get();
    MainGameStateManager::playSoundEffect("EffectBubble", 0.5);
    EXPECT_EQ(MainGameStateManager::soundEffects().at("EffectBubble").get(), first);
    EXPECT_TRUE(MainGameStateManager::isPlayingSoundEffect("EffectBubble"));
    // The third argument makes the effect loop, which the trace records as "loop" instead of
    // "play".
    MainGameStateManager::playSoundEffect(MainGameStateManager::SOUND_SHOWER, 1, true);
    MainGameStateManager::stopSoundEffect("EffectBubble");
    EXPECT_FALSE(MainGameStateManager::isPlayingSoundEffect("EffectBubble"));
    EXPECT_TRUE(MainGameStateManager::isPlayingSoundEffect("EffectShower"));
    MainGameStateManager::stopAllSoundEffects();
    EXPECT_FALSE(MainGameStateManager::isPlayingSoundEffect("EffectShower"));
    // An unknown name throws even after activation, and it leaves no sound event: the expected
    // list below has no entry for it.
    EXPECT_THROW(MainGameStateManager::playSoundEffect("EffectNenhum"), platform::Error);

    engine::SoundTrack* track = MainGameStateManager::globalSoundTrack();
    platform::SoundChannelPtr playing = track->getCurrentChannel();
    // Asking for the current piece keeps its channel, yet the request is still traced, which is
    // why "MusicHouse music play" appears twice in the expected list.
    MainGameStateManager::playSoundTrack("MusicHouse");
    EXPECT_EQ(track->getCurrentChannel(), playing)
        << "the same piece is neither restarted nor faded";
    MainGameStateManager::playSoundTrack("MusicMap");
    EXPECT_EQ(track->getCurrentStateName(), "MusicMap");
    EXPECT_NE(track->getCurrentChannel(), playing);

    std::vector<std::string> seen;
    for (const Value& e : eventsOf("sound"))
        seen.push_back(e.get("name").text() + " " + e.get("kind").text() + " " +
                       e.get("action").text());
    // The first entry comes from the title, the rest from the calls above in order. EffectBubble
    // stops twice: once by name, and once more in stopAllSoundEffects, which reports a stop for it
    // although it was already silent.
    const std::vector<std::string> expected = {
        "MusicHouse music play",    "EffectBubble effect play", "EffectBubble effect play",
        "EffectShower effect loop", "EffectBubble effect stop", "EffectBubble effect stop",
        "EffectShower effect stop", "MusicHouse music play",    "MusicMap music play",
    };
    EXPECT_EQ(seen, expected);
}

class Title : public ClubFixture {
protected:
    // Looks the window up anew on each call, because the active state can change between frames.
    // Gives null when the active state is not the login state or when that state has no window.
    std::shared_ptr<game::LoginWindowMobile> window() {
        auto login = std::dynamic_pointer_cast<game::LoginGameState>(manager()->activeState());
        return login ? login->window() : nullptr;
    }
};

TEST_F(Title, CreditsOpenAndCloseAndPlayStillWorks) {
    bool fromLogin = false;
    // The factory is set before the start, which fills the hook only when it is empty; this one
    // therefore stays and is called when play is pressed.
    MainGameStateManager::avatarStateFactory = [&](bool fromLoginScreen) {
        fromLogin = fromLoginScreen;
        return std::make_shared<NextState>();
    };
    startToTitle();
    ASSERT_TRUE(window());
    tap("submit_credit");
    EXPECT_TRUE(window()->creditsShown());
    tap("btnOk");
    EXPECT_FALSE(window()->creditsShown());
    tap("submit_credit");
    tap("btnOk");
    EXPECT_FALSE(window()->creditsShown()) << "a second look at the credits closes as well";

    tap("submit_login");
    // The last sound event is the one caused by the press just made, so this must come before
    // anything else that could play a sound.
    EXPECT_EQ(eventsOf("sound").back().toJson(),
              R"({"name":"EffectConfirm","kind":"effect","action":"play"})");
    EXPECT_TRUE(fromLogin);
    ASSERT_TRUE(manager()->hud());
    ASSERT_TRUE(framesUntil([this] { return sawState("NextState", "activate"); }));
    EXPECT_TRUE(sawState("LoginGameState", "unload"));
    // The HUD is shown again 1.5 s after the change, the sound switch after 0.5 s.
    frames(60);
    // The host runs thirty frames for each second of its virtual clock, so the 60 frames make 2 s
    // and pass both delays.
    EXPECT_TRUE(manager()->hud()->isVisible());
    EXPECT_TRUE(manager()->configWindow()->isVisible());
}

TEST_F(Title, APlayerWithAnAvatarGoesToTheWorldMapWithItsOpening) {
    std::string place;
    bool animation = false;
    MainGameStateManager::worldMapStateFactory = [&](const std::string& p, bool run) {
        place = p;
        animation = run;
        return std::make_shared<NextState>();
    };
    startToTitle();
    // Set only once the title is up, because the start loads the player's record before it. The
    // skin is an empty object: having an avatar entry is enough to choose the map over the avatar
    // screen.
    game::PlayerData::record().set("myAvatar", Value::object({{"skin", Value::object()}}));
    tap("submit_login");
    EXPECT_EQ(place, "WorldMap");
    EXPECT_TRUE(animation);
    EXPECT_TRUE(manager()->hud());
    EXPECT_TRUE(framesUntil([this] { return sawState("NextState", "activate"); }));
}

TEST_F(Title, WithoutTheNextScreenPlayOnlyAsksAndStays) {
    startToTitle();
    MainGameStateManager::avatarStateFactory = nullptr; // the club's start fills it: empty it again
    tap("submit_login");
    // Exactly one line: the press asks for the state once and does not repeat the request in the
    // frames that follow.
    EXPECT_EQ(logLines("pedido do estado AvatarGameState").size(), 1u);
    EXPECT_TRUE(manager()->hud());
    // A second of frames gives a wrongly started change of state time to show itself.
    frames(30);
    EXPECT_TRUE(std::dynamic_pointer_cast<game::LoginGameState>(manager()->activeState()));
}

TEST_F(Title, SkipGoesOnAtActivationWithoutATitle) {
    int asked = 0;
    MainGameStateManager::avatarStateFactory = [&](bool) {
        ++asked;
        return std::make_shared<NextState>();
    };
    startToTitle();
    // The constructor's argument makes this login state skip its title. The one shown by
    // startToTitle() waits for a tap, so the count is still zero here.
    manager()->setActiveState(std::make_shared<game::LoginGameState>(true));
    // The loop stops at the first frame where the factory has been asked, while the login state is
    // still the active one; running further would let NextState take its place and the cast below
    // would fail.
    ASSERT_TRUE(framesUntil([&] { return asked == 1; }));
    auto skipped = std::dynamic_pointer_cast<game::LoginGameState>(manager()->activeState());
    ASSERT_TRUE(skipped);
    EXPECT_FALSE(skipped->window());
    EXPECT_EQ(skipped->loaded, 1);
}

class Transition : public ClubFixture {};

TEST_F(Transition, TheBarFollowsTheLoadedBytesAfterOneSecondThenThePictureFades) {
    startToTitle();
    // The title's own picture fades first: its end empties the canvas.
    ASSERT_TRUE(framesUntil([this] { return !manager()->transition()->isTransitioning(); }));
    auto renderer = engine::GameCore::getInstance()->getRenderManager();
    auto canvas = renderer->getTransitionCanvas();
    // This transition belongs to the test, not to the manager, so it moves only when update() is
    // called here. That makes the step counts below exact.
    game::LoadingTransition t;
    t.prepare(renderer);
    EXPECT_FALSE(t.previousScreen) << "the picture covers the screen: no copy of it is drawn";
    t.start();
    ASSERT_TRUE(t.bgLoading);
    ASSERT_TRUE(t.stand);
    // The last child in a display list is drawn in front of the others.
    EXPECT_EQ(canvas->getChildAt(canvas->numChildren() - 1), t.stand) << "on top of the canvas";
    EXPECT_EQ(t.bgLoading->parent(), t.stand.get());
    auto win = std::dynamic_pointer_cast<platform::Container>(t.bgLoading)
                   ->getChildAs<platform::Container>("win");
    auto bar = win->getChildByName("bar");
    // The bar's position as drawn in the picture, before any progress is applied to it.
    double drawnX = bar->x();
    t.update(); // no exit phase
    EXPECT_EQ(t.transitionState, engine::BaseTransition::TRANS_WAITING);
    t.update();
    EXPECT_EQ(bar->x(), drawnX) << "the first second keeps the picture's own bar";
    // The frames advance the clock but not this transition, so the next update() is the first to
    // find its opening second gone.
    frames(31); // a little more than a second of the virtual clock
    t.update();
    double percent =
        engine::GameCore::getInstance()->getAssetManager()->progress()->percentLoaded();
    // The bar slides in a straight line from -300 at 0 percent to 98.6 at 100 percent; at 50
    // percent it would stand at -300 + 398.6 * 0.5 = -100.7.
    EXPECT_DOUBLE_EQ(bar->x(), -300 + (98.6 + 300) * percent / 100);
    auto* stage = t.bgLoading->stage();
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->cover(), t.bgLoading) << "nothing under the picture is drawn";
    t.cont();
    // The go-ahead's step, the bar's, then a step for each band of the new screen drawn
    // under the picture before it fades.
    int waited = 0;
    // The limit of 20 ends the loop if the transition never leaves its waiting state, so the count
    // below fails instead of the test hanging.
    while (t.transitionState == engine::BaseTransition::TRANS_WAITING && waited < 20) {
        t.update();
        ++waited;
    }
    EXPECT_EQ(waited, platform::Stage::COVER_BANDS + 2);
    EXPECT_DOUBLE_EQ(bar->x(), 98.6) << "the bar is full from the step after the go-ahead";
    EXPECT_TRUE(stage->drawsUnderCover());
    EXPECT_EQ(t.transitionState, engine::BaseTransition::TRANS_PHASE_2);
    int steps = 0;
    // Ten steps bring the opacity from 1 to about 0 but not below it, so it takes the eleventh to
    // end the transition and remove the picture.
    while (t.isTransitioning() && steps < 50) {
        t.update();
        ++steps;
    }
    EXPECT_EQ(steps, 11) << "0.1 less opacity per step until below 0";
    EXPECT_EQ(canvas->numChildren(), 0);
}

// A change of screen with every frame rendered: the new screen is drawn under the opaque
// loading picture a band a frame, no band taking the lot, and each step of the fade
// rasterises little (it blends the picture over that finished image, and warms what will
// be redrawn after it) and shows what a full render shows.
TEST_F(Transition, TheNewScreenIsDrawnInBandsAndEachStepOfTheFadeBlendsThePicture) {
    startToTitle();
    auto transition = std::dynamic_pointer_cast<game::LoadingTransition>(manager()->transition());
    ASSERT_TRUE(transition);
    int w = host.stage().stageWidth(), h = host.stage().stageHeight();
    // One renderer serves the whole run, since the test is about what its caches save from frame
    // to frame.
    platform::Renderer renderer(w, h);
    // Three seconds: what stays the same around the screens is cached.
    for (int i = 0; i < 90; ++i) {
        host.frame();
        renderer.render(host.stage(), {});
    }
    // The launch's own transition must be over, or its fade would be counted with the one
    // requested below.
    ASSERT_FALSE(transition->isTransitioning());
    // To the map, whose scene is built under the picture (the avatar's making, the first
    // start's, builds its screen at its activation).
    game::PlayerData::record().get("myTutorial").set("tutorial_stage", 3);
    manager()->requestWorldMapState("WorldMap", false);
    std::vector<double> bands;
    int steps = 0;
    bool cameUp = false;
    // At most 900 frames, half a minute of virtual time. The loop ends when the map activates,
    // which for this change happens once its transition has ended.
    for (int i = 0; i < 900 && !sawState("WorldMapGameState", "activate"); ++i) {
        host.frame();
        auto picture = transition->bgLoading;
        bool shown = picture && picture->stage();
        bool fading = shown && picture->alpha() < 1;
        // The phase is read after the frame and before the render, so the pixel count that follows
        // belongs to it: the picture opaque with the screen drawn beneath it is banding, the
        // picture below full opacity is fading.
        bool banding = shown && !fading && host.stage().drawsUnderCover();
        const platform::RenderStats& stats = renderer.render(host.stage(), {});
        // std::exchange returns the old flag and sets it, and it is reached only when the picture
        // is shown, so this check runs once, on the picture's first frame.
        if (shown && !std::exchange(cameUp, true)) {
            EXPECT_LT(stats.rasterisedPixels, 0.1 * w * h)
                << "the picture kept its raster from the change of screen before";
        }
        if (banding) bands.push_back(stats.rasterisedPixels);
        if (!fading) continue;
        ++steps;
        // Beyond the blend, a step may warm the caches of the screen to come, a quarter of
        // the screen at most.
        EXPECT_LT(stats.rasterisedPixels, 0.35 * w * h) << "step " << steps << " drew the screen";
        // A new renderer for each step holds no cached images, so its full render is an
        // independent reference for the incremental one.
        platform::Renderer full(w, h);
        full.renderFull(host.stage(), {});
        auto d = rendertest::compareSurfaces(renderer.surface(), full.surface());
        // A difference of up to 3 is allowed for rounding between blending over a finished image
        // and drawing everything anew.
        EXPECT_LE(d.maxDiff, 3) << "step " << steps << " differs from a full render at " << d.x
                                << "," << d.y;
    }
    ASSERT_TRUE(sawState("WorldMapGameState", "activate"));
    EXPECT_TRUE(cameUp);
    // Opacities 0.9 down to 0.1 already make nine frames with the picture partly transparent.
    EXPECT_GE(steps, 9);
    // One banding frame is expected for each band; a different number would mean bands were
    // merged, repeated or left out.
    ASSERT_EQ(bands.size(), size_t(platform::Stage::COVER_BANDS));
    double all = 0, most = 0;
    for (double band : bands) {
        all += band;
        most = std::max(most, band);
    }
    EXPECT_GT(all, 0.5 * w * h) << "the screen was not drawn under the picture";
    // Together with the check above, this shows the work is both done and spread: if the bands
    // drew 600,000 pixels in all, none may reach 300,000.
    EXPECT_LT(most, 0.5 * all) << "one band drew most of it";
}

// At launch the title answers as soon as it is built: it is active while the loading
// picture still fades away over it, and a press on "play" gets through the picture. The
// changes after it activate their screens when their transition ends, as before.
TEST_F(Startup, TheTitleAnswersWhileTheLoadingPictureFadesAway) {
    start();
    // startToTitle() is not used here because it also waits for a sound, by which time the picture
    // might have faded further or gone.
    ASSERT_TRUE(framesUntil([this] { return sawState("LoginGameState", "activate"); }));
    auto transition = manager()->transition();
    ASSERT_TRUE(transition);
    EXPECT_TRUE(transition->isTransitioning()) << "the picture fades over the active title";
    auto picture = std::dynamic_pointer_cast<game::LoadingTransition>(transition)->bgLoading;
    ASSERT_TRUE(picture);
    // The picture must still be mostly opaque, or the tap below would prove nothing about presses
    // passing through it.
    EXPECT_GT(picture->alpha(), 0.5);
    tap("submit_login");
    ASSERT_TRUE(framesUntil([this] { return sawState("AvatarGameState", "ready"); }))
        << "the press on play did not get through the fading picture";
    // The manager uses the same transition object for the next change, so the pointer taken during
    // the launch can be asked about this one.
    EXPECT_FALSE(transition->activatesAtEntry()) << "only the launch's screen activates early";
    // The avatar screen is ready but must wait: unlike the title, it activates only when the
    // transition has ended, as the last two checks confirm.
    EXPECT_FALSE(sawState("AvatarGameState", "activate"));
    ASSERT_TRUE(framesUntil([this] { return sawState("AvatarGameState", "activate"); }));
    EXPECT_FALSE(transition->isTransitioning());
}

} // namespace
