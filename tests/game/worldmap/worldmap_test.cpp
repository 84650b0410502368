// The world map in the running club: the intro animation, walks between the map and the
// places, the locked walk, the birds and the waterfall, the welcome message and the
// highlighted place, game spots with and without a state, and the mascot button.
#include "support/WorldFixture.h"

#include "engine/managers/gamestatemanager/ManagedGameState.h"
#include "game/Character/CharacterView.h"
#include "game/Components/InteractiveComponent.h"
#include "game/MainGameStates/LoadingTransition.h"
#include "platform/display/Clip.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/Renderer.h"
#include "platform/time/Time.h"
#include "support/DisplayTree.h"

using namespace clubtest;
using game::WorldMapGameState;

namespace {

// A game's state: shows nothing, only tells that it was requested.
class TestGameState : public engine::ManagedGameState {};

} // namespace

// Runs each test on a world map opened by openWorld, which returns once the map state has a scene.
// From there the tests press named objects with tap, let virtual time pass with framesUntil or
// runFor, and read the place, the scene list and the sound events. A press that starts a walk
// locks further walks, and the new place loads only when the walk ends, so a test has to wait
// before it looks for the place.
class WorldMap : public WorldFixture {};

TEST_F(WorldMap, TheIntroPlaysToItsLastFrameThenTheMapLoadsAndLaterLoadsNeverShowItAgain) {
    openWorld("WorldMap", true, game::TutorialManager::TUTORIAL_DONE);
    EXPECT_EQ(scenes(), std::vector<std::string>{"WorldAnimation"});
    EXPECT_EQ(map()->currPlace(), "WorldAnimation");
    EXPECT_EQ(soundCount("MusicMap"), 1u);
    auto intro = map()->scene;
    ASSERT_TRUE(framesUntil([this] { return sceneShown("WorldMap"); }));
    EXPECT_EQ(intro->currentFrame(), intro->totalFrames()) << "the map came before the intro ended";
    EXPECT_FALSE(map()->runAnimation());

    tap("PlaceHouse");
    ASSERT_TRUE(framesUntil([this] { return sceneShown("PlaceHouse"); }, 60));
    tap("exit_scene");
    EXPECT_TRUE(sceneShown("WorldMap"));
    EXPECT_EQ(scenes(),
              (std::vector<std::string>{"WorldAnimation", "WorldMap", "PlaceHouse", "WorldMap"}));
    EXPECT_FALSE(eventsOf("error").size()) << eventsOf("error")[0].toJson();
}

TEST_F(WorldMap, AWalkToAPlaceTakesOneSecondAndIgnoresFurtherPresses) {
    openWorld("WorldMap", false, game::TutorialManager::TUTORIAL_DONE);
    ASSERT_FALSE(map()->message()) << "no welcome message after the tutorial";
    size_t houseMusic = soundCount("MusicHouse"); // the title screen plays it too
    auto start = platform::getTimer();
    tap("PlaceCastle");
    EXPECT_TRUE(map()->lockWalk());
    tap("PlaceSalon"); // during the walk: ignored
    // The character leaves its spot and comes into view at the place's spot.
    auto castleSpot = child("W_PlaceCastle");
    ASSERT_TRUE(castleSpot);
    // The character hangs under the spot named "W_" plus the place, so its parent tells which walk
    // was started: the castle's, not the salon's.
    EXPECT_EQ(map()->avatar()->holder->parent(), castleSpot.get());
    // Waits for any change of place rather than for the castle, so a walk to the wrong place ends
    // the wait and is caught by the name check below.
    ASSERT_TRUE(framesUntil([this] { return !sceneShown("WorldMap"); }, 60));
    auto took = platform::getTimer() - start;
    EXPECT_EQ(map()->currPlace(), "PlaceCastle");
    // One second is 30 frames at 30 per second. The upper bound of 1100 ms is 33 frames, which
    // leaves three for the presses and for rounding to a frame.
    EXPECT_GE(took, 1000u);
    EXPECT_LE(took, 1100u);
    EXPECT_FALSE(map()->lockWalk());
    // Longer than a one-second walk, so a press that had been queued instead of dropped would have
    // changed the place by now.
    runFor(1500);
    EXPECT_EQ(map()->currPlace(), "PlaceCastle") << "the ignored press walked on";
    EXPECT_EQ(soundCount("MusicHouse"), houseMusic + 1);
    EXPECT_FALSE(child("frontAnim")->mouseEnabled());
}

TEST_F(WorldMap, LeavingTheMapStopsTheWaterfallAtOnce) {
    openWorld("WorldMap", false, game::TutorialManager::TUTORIAL_DONE);
    // The waterfall is traced with the action "loop"; counting with the default "play" would miss
    // it.
    EXPECT_EQ(soundCount("EffectWaterfall", "loop"), 1u);
    EXPECT_TRUE(game::MainGameStateManager::isPlayingSoundEffect("EffectWaterfall"));
    tap("PlaceHouse");
    ASSERT_TRUE(framesUntil([this] { return sceneShown("PlaceHouse"); }, 60));
    EXPECT_EQ(soundCount("EffectWaterfall", "stop"), 1u);
    EXPECT_FALSE(game::MainGameStateManager::isPlayingSoundEffect("EffectWaterfall"));
}

TEST_F(WorldMap, BirdsFlyFromFiveSecondsOnAndTheirNoticesPlayTheirSounds) {
    openWorld("WorldMap", false, game::TutorialManager::TUTORIAL_DONE);
    auto birds = std::dynamic_pointer_cast<platform::Container>(child("birds1"));
    ASSERT_TRUE(birds);
    auto anyFlying = [&] {
        for (const auto& c : birds->children())
            if (auto bird = std::dynamic_pointer_cast<platform::Clip>(c); bird && bird->isPlaying())
                return true;
        return false;
    };
    runFor(4800);
    EXPECT_FALSE(anyFlying()) << "a bird flew before five seconds";
    runFor(400);
    EXPECT_TRUE(anyFlying());
    // Over a minute every kind of notice has come at least once, each with its sound.
    runFor(60000);
    for (const char* sound : {"EffectBird1", "EffectBird2", "EffectBird3"})
        EXPECT_GE(soundCount(sound), 1u) << sound;
    EXPECT_TRUE(eventsOf("error").empty());
}

TEST_F(WorldMap, TheWelcomeMessageAndTheHighlightedHouseAtTheFirstStage) {
    // Stage 0 is a value and not none, so openWorld writes it into the player's tutorial before it
    // requests the map.
    openWorld("WorldMap", false, 0);
    ASSERT_TRUE(map()->message());
    EXPECT_EQ(map()->message()->name(), "WinBemVindo");
    EXPECT_FALSE(child("houseTutorialBox")->visible());
    // Only the house reacts; it rests in its arriving animation.
    EXPECT_TRUE(map()->hasWaypoint("PlaceHouse"));
    for (const char* other : {"PlaceSalon", "PlaceCastle", "PlacePetshop"}) {
        EXPECT_FALSE(map()->hasWaypoint(other)) << other;
        EXPECT_FALSE(map()->interactiveData().at(other)->interactive) << other;
    }
    auto house = map()->interactiveData().at("PlaceHouse");
    EXPECT_EQ(house->currentLabel(), "overIn");
    EXPECT_TRUE(map()->highlight.empty());

    // The answer to the message is what reveals the tutorial box, which was hidden until now.
    tap("btnOk");
    EXPECT_FALSE(map()->message());
    EXPECT_TRUE(child("houseTutorialBox")->visible());
    tap("PlaceSalon");
    // A walk takes one second, so an accepted press would show as a new place within this time.
    runFor(1500);
    EXPECT_EQ(map()->currPlace(), "WorldMap") << "a place that is not highlighted was reachable";
    EXPECT_EQ(house->currentLabel(), "overIn") << "the highlight did not stay";
}

TEST_F(WorldMap, AGameSpotWithoutAStateDoesNothing) {
    openWorld("PlaceHouse", false, game::TutorialManager::TUTORIAL_DONE);
    // The club provides this game: its entry is taken away to make a spot without one.
    WorldMapGameState::gameStateFactories.erase(WorldMapGameState::GAME_HAND_ART);
    tap("game_arte");
    EXPECT_FALSE(map()->lockWalk());
    auto friendSpot = std::dynamic_pointer_cast<platform::Container>(child("C_game_arte"));
    EXPECT_EQ(friendSpot->numChildren(), 0) << "a friend came for a game that does not exist";
    auto before = map();
    runFor(3000);
    EXPECT_EQ(map(), before);
    EXPECT_EQ(map()->currPlace(), "PlaceHouse");
    EXPECT_FALSE(logLines("o jogo game_arte ainda não existe").empty());
    // Other presses still work.
    tap("exit_scene");
    EXPECT_EQ(map()->currPlace(), "WorldMap");
}

TEST_F(WorldMap, AGameSpotWithAFriendStartsItsStateTwoSecondsAfterThePress) {
    int made = 0;
    std::shared_ptr<TestGameState> game;
    WorldMapGameState::gameStateFactories[WorldMapGameState::GAME_ALBUM] = [&] {
        ++made;
        game = std::make_shared<TestGameState>();
        return game;
    };
    openWorld("PlaceHouse", false, game::TutorialManager::TUTORIAL_DONE);
    auto start = platform::getTimer();
    tap("game_album");
    EXPECT_EQ(made, 1) << "the state is made at the press";
    EXPECT_TRUE(map()->lockWalk());
    tap("game_visual"); // ignored during the walk
    auto friendSpot = std::dynamic_pointer_cast<platform::Container>(child("C_game_album"));
    EXPECT_EQ(friendSpot->numChildren(), 1) << "the friend stands at the spot";
    platform::Value client = playerData().get("client");
    EXPECT_TRUE(client.get("avatar").isObject());
    EXPECT_TRUE(client.get("itens").isObject());

    ASSERT_TRUE(framesUntil(
        [&] { return manager()->activeState() == game || manager()->nextState() == game; }, 120));
    auto took = platform::getTimer() - start;
    EXPECT_GE(took, 2000u);
    EXPECT_LE(took, 2100u);
    EXPECT_EQ(made, 1);
}

// A change of screen to a place (the way back from a game) or to the map or its intro (from
// the title) builds the scene while the loading picture covers the screen, its character and mascot
// dressed a piece a frame, and draws it into the picture: the fade shows the scene, and
// the activation at its end, which brings it to life, makes almost nothing and redraws
// little. Every frame from then on shows what a full render shows.
TEST_F(WorldMap, AChangeOfScreenShowsTheSceneThroughTheFadeAndItsActivationBuildsNothing) {
    startToTitle();
    playerData().get("myTutorial").set("tutorial_stage", game::TutorialManager::TUTORIAL_DONE);
    int w = int(host.stage().stageWidth()), h = int(host.stage().stageHeight());
    platform::Renderer renderer(w, h);
    for (int i = 0; i < 90; ++i) {
        host.frame();
        renderer.render(host.stage(), {});
    }
    struct Change {
        const char* place;
        bool intro;
        const char* shown;
    };
    const Change changes[] = {
        {"PlaceSalon", false, "PlaceSalon"},   {"PlaceHouse", false, "PlaceHouse"},
        {"PlaceCastle", false, "PlaceCastle"}, {"PlacePetshop", false, "PlacePetshop"},
        {"WorldMap", false, "WorldMap"},       {"WorldMap", true, "WorldAnimation"}};
    for (const Change& change : changes) {
        const char* place = change.shown;
        SCOPED_TRACE(place);
        manager()->requestWorldMapState(change.place, change.intro);
        double rasterised = -1, mostUnderThePicture = 0;
        uint64_t made = 0;
        platform::BitmapDataPtr lastFadeStep;
        auto transition =
            std::dynamic_pointer_cast<game::LoadingTransition>(manager()->transition());
        ASSERT_TRUE(transition);
        for (int i = 0; i < 300 && rasterised < 0; ++i) {
            uint64_t before = platform::DisplayObject::madeSoFar();
            host.frame();
            const platform::RenderStats& stats = renderer.render(host.stage(), {});
            if (host.stage().drawsUnderCover())
                mostUnderThePicture = std::max(mostUnderThePicture, stats.rasterisedPixels);
            if (sceneShown(place)) {
                rasterised = stats.rasterisedPixels;
                made = platform::DisplayObject::madeSoFar() - before;
            } else {
                lastFadeStep = renderer.snapshot();
            }
        }
        ASSERT_GE(rasterised, 0) << "the scene never came";
        // From the first band on, a frame draws a band of the scene or blends the picture
        // over it, and may warm a quarter of the screen's caches; the loading picture is
        // not drawn again (its bar is full from before).
        EXPECT_LT(mostUnderThePicture, 1.0 * w * h) << "a frame under the picture drew a screen";
        EXPECT_LT(made, 30u) << "the activation built the scene's cast";
        EXPECT_LT(rasterised, 0.25 * w * h) << "the activation drew what the picture held";
        ASSERT_TRUE(lastFadeStep);
        auto shown = rendertest::compareSurfaces(lastFadeStep->surface(), renderer.surface(), 24);
        EXPECT_LT(shown.over, 0.02 * w * h) << "the fade's last step did not show the scene";
        // The renderer's caches and its straight drawing may round an edge pixel apart.
        for (int i = 0; i < 40; ++i) {
            if (i % 13 == 0) {
                platform::Renderer full(w, h);
                full.renderFull(host.stage(), {});
                auto d = rendertest::compareSurfaces(renderer.surface(), full.surface());
                EXPECT_LE(d.over, 4) << "frame " << i << " differs from a full render at " << d.x
                                     << "," << d.y << " by " << d.maxDiff;
            }
            host.frame();
            renderer.render(host.stage(), {});
        }
    }
}

// The way out of a place is built ahead too: a while after the place has come, the map is
// made and given to the renderer to rasterise, so that the press on the exit ten seconds
// later shows that map, blitting most of it, and its frame shows what a full render shows.
// (The castle's busy frames leave the warm-up little: it takes it more than three seconds.)
TEST_F(WorldMap, TheMapAPlaceLeadsBackToIsBuiltAheadAndItsFirstFrameBlitsMostOfIt) {
    openWorld("WorldMap", false, game::TutorialManager::TUTORIAL_DONE);
    int w = int(host.stage().stageWidth()), h = int(host.stage().stageHeight());
    platform::Renderer renderer(w, h);
    for (const char* place : {"PlaceHouse", "PlaceCastle", "PlaceSalon", "PlacePetshop"}) {
        SCOPED_TRACE(place);
        map()->loadScene(place);
        for (int i = 0; i < 300; ++i) {
            host.frame();
            renderer.render(host.stage(), {});
        }
        platform::DisplayObjectPtr ahead;
        for (const auto& weak : host.stage().prepared())
            if (auto object = weak.lock(); object && object->className() == "WorldMap")
                ahead = object;
        ASSERT_TRUE(ahead) << "the map was not built ahead";
        auto exit = child(WorldMapGameState::BTN_EXIT);
        ASSERT_TRUE(exit);
        platform::Rect b = exit->getBounds(nullptr);
        platform::Point at{b.x + b.width / 2, b.y + b.height / 2};
        host.pointerDown(at);
        host.frame();
        host.pointerUp(at);
        const platform::RenderStats& stats = renderer.render(host.stage(), {});
        ASSERT_TRUE(sceneShown("WorldMap"));
        EXPECT_EQ(map()->scene, ahead) << "the exit built another map";
        EXPECT_LT(stats.rasterisedPixels, 0.6 * w * h) << "the map's first frame drew it";
        platform::Renderer full(w, h);
        full.renderFull(host.stage(), {});
        auto d = rendertest::compareSurfaces(renderer.surface(), full.surface());
        EXPECT_LE(d.maxDiff, 3) << "the first frame differs from a full render at " << d.x << ","
                                << d.y;
    }
}

// The friend a game spot calls is two whole dressings of an outlined character: made a
// while after the place has come, unseen, so that the press's frame only shows her; called
// before that, she is made over the two frames after the press. Either way the press's own
// frame builds no character, and she stands in the game's spot soon after.
class WorldMapFriend : public WorldFixture {
protected:
    void pressCakeAfter(uint32_t waited) {
        WorldMapGameState::gameStateFactories[WorldMapGameState::GAME_CAKE] = [] {
            return std::make_shared<TestGameState>();
        };
        openWorld("PlaceCastle", false, game::TutorialManager::TUTORIAL_DONE);
        runFor(waited);
        auto friendSpot = std::dynamic_pointer_cast<platform::Container>(child("C_game_bolos"));
        ASSERT_TRUE(friendSpot);
        platform::Rect b = child("game_bolos")->getBounds(nullptr);
        platform::Point at{b.x + b.width / 2, b.y + b.height / 2};
        size_t before = testsupport::treeSize(host.stage());
        host.pointerDown(at);
        host.frame();
        host.pointerUp(at);
        EXPECT_LT(testsupport::treeSize(host.stage()), before + 30) << "built in the press frame";
        ASSERT_TRUE(framesUntil(
            [&] { return friendSpot->numChildren() == 1 && friendSpot->getChildAt(0)->visible(); },
            3))
            << "she never came";
        auto shown = friendSpot->getChildAt(0);
        EXPECT_TRUE(playerData().get("client").get("avatar").isObject());
        frames(30);
        EXPECT_GT(testsupport::treeSize(*shown), 30u) << "she is dressed";
    }
};

TEST_F(WorldMapFriend, MadeAheadSheIsOnlyShownInThePressFrame) {
    pressCakeAfter(2000);
}

TEST_F(WorldMapFriend, CalledAtOnceSheIsMadeOverTheFramesAfterThePress) {
    pressCakeAfter(0);
}

TEST_F(WorldMap, TheMascotButtonPlaysOnceFromItsRestFrame) {
    openWorld("PlaceHouse", false, game::TutorialManager::TUTORIAL_DONE);
    auto zulio = std::dynamic_pointer_cast<platform::Clip>(child("zulio"));
    ASSERT_TRUE(zulio);
    EXPECT_EQ(zulio->currentFrame(), 1);
    tap("zulio");
    EXPECT_TRUE(zulio->isPlaying());
    int frame = zulio->currentFrame();
    tap("zulio"); // while it plays: ignored, it does not start again
    EXPECT_GT(zulio->currentFrame(), frame);
    ASSERT_TRUE(
        framesUntil([&] { return zulio->currentFrame() == 1 && !zulio->isPlaying(); }, 120));
}

// A walk into a place rasterises the place over the walk's frames: its first frame blits
// what was built ahead (the scene, its spots at rest, its mascot) and shows what a full
// render shows.
TEST_F(WorldMap, AWalkIntoAPlaceRasterisesItAheadAndItsFirstFrameShowsItWhole) {
    openWorld("WorldMap", false, game::TutorialManager::TUTORIAL_DONE);
    int w = int(host.stage().stageWidth()), h = int(host.stage().stageHeight());
    platform::Renderer renderer(w, h);
    for (const char* place : {"PlaceHouse", "PlaceCastle", "PlaceSalon", "PlacePetshop"}) {
        SCOPED_TRACE(place);
        map()->loadScene(WorldMapGameState::PLACE_WORLD_MAP);
        // Three seconds: what stays the same on the map and around it is cached.
        for (int i = 0; i < 90; ++i) {
            host.frame();
            renderer.render(host.stage(), {});
        }
        auto spot = child(place);
        ASSERT_TRUE(spot);
        platform::Rect b = spot->getBounds(nullptr);
        platform::Point at{b.x + b.width / 2, b.y + b.height / 2};
        host.pointerDown(at);
        host.frame();
        host.pointerUp(at);
        renderer.render(host.stage(), {});
        double rasterised = -1;
        for (int i = 0; i < 60 && rasterised < 0; ++i) {
            host.frame();
            const platform::RenderStats& stats = renderer.render(host.stage(), {});
            if (sceneShown(place)) rasterised = stats.rasterisedPixels;
        }
        ASSERT_GE(rasterised, 0) << "the walk never arrived";
        EXPECT_LT(rasterised, 0.1 * w * h) << "the place's first frame draws what it could blit";
        platform::Renderer full(w, h);
        full.renderFull(host.stage(), {});
        auto d = rendertest::compareSurfaces(renderer.surface(), full.surface());
        EXPECT_LE(d.maxDiff, 3) << "the first frame differs from a full render at " << d.x << ","
                                << d.y;
    }
}

// The child's character and the mascot of the scene a walk leads to are dressed ahead, a
// frame each, while the walk (into a place) or the stay (before the exit to the map) goes
// on: the frame the scene comes in makes next to no display objects, and she stands there
// dressed.
TEST_F(WorldMap, TheCastOfTheNextSceneIsDressedAheadAndItsFirstFrameMakesNoCharacter) {
    openWorld("WorldMap", false, game::TutorialManager::TUTORIAL_DONE);
    auto sceneComes = [&](const std::string& name, const std::string& press) {
        auto spot = child(press);
        ASSERT_TRUE(spot);
        platform::Rect b = spot->getBounds(nullptr);
        platform::Point at{b.x + b.width / 2, b.y + b.height / 2};
        uint64_t before = platform::DisplayObject::madeSoFar();
        host.pointerDown(at); // the exit shows the map at once, a place a second later
        host.frame();
        host.pointerUp(at);
        uint64_t made = platform::DisplayObject::madeSoFar() - before;
        for (int i = 0; i < 60 && !sceneShown(name); ++i) {
            before = platform::DisplayObject::madeSoFar();
            host.frame();
            made = platform::DisplayObject::madeSoFar() - before;
        }
        ASSERT_TRUE(sceneShown(name));
        EXPECT_LT(made, 30u) << "its first frame made the cast";
        auto spotOfHers = std::dynamic_pointer_cast<platform::Container>(
            child(game::worldmap::CHARACTER_DEFAULT));
        ASSERT_TRUE(spotOfHers);
        EXPECT_GT(testsupport::treeSize(*spotOfHers), 30u) << "she is not dressed";
    };
    for (const char* place : {"PlaceHouse", "PlaceCastle", "PlaceSalon", "PlacePetshop"}) {
        SCOPED_TRACE(place);
        map()->loadScene(WorldMapGameState::PLACE_WORLD_MAP);
        runFor(3000);
        sceneComes(place, place);
        runFor(3000); // the map is built ahead 1.5 s after the place has come
        sceneComes(WorldMapGameState::PLACE_WORLD_MAP, WorldMapGameState::BTN_EXIT);
    }
}

// The map the intro ends in is built, dressed and rasterised while the intro plays: the
// frame it comes in makes next to no display objects.
TEST_F(WorldMap, TheMapTheIntroEndsInIsBuiltWhileItPlays) {
    openWorld("WorldMap", true, game::TutorialManager::TUTORIAL_DONE);
    ASSERT_TRUE(sceneShown("WorldAnimation"));
    uint64_t made = 0;
    for (int i = 0; i < 900 && !sceneShown("WorldMap"); ++i) {
        uint64_t before = platform::DisplayObject::madeSoFar();
        host.frame();
        made = platform::DisplayObject::madeSoFar() - before;
    }
    ASSERT_TRUE(sceneShown("WorldMap"));
    EXPECT_LT(made, 30u) << "the map's first frame built it";
    auto spot =
        std::dynamic_pointer_cast<platform::Container>(child(game::worldmap::CHARACTER_DEFAULT));
    ASSERT_TRUE(spot);
    EXPECT_GT(testsupport::treeSize(*spot), 30u) << "she is not dressed";
}
