// Five rules every game of the club keeps, checked over every game from its spot, as a
// child reaches it after her first day (each failure names the object or the step):
//   - its screen is built a piece a frame under the loading picture, which takes every
//     press until the screen is whole: no frame of the opening brings more than a piece's
//     worth of objects or outlines more than one character, and none is outlined twice;
//   - whatever a child drags lies within reach once let go: in the play area, under no HUD,
//     wherever it was dropped (on the stars strip, past each edge of the stage);
//   - a walk or a timer ends with its scene or its state: leaving a place during a walk
//     into a game, the map during a walk to a place, or a game during its entrance or its
//     star reveal, brings no late screen, sound or save;
//   - a game's clock stands still while a shared window is open or the program is away;
//   - a shared window never closes another: windows wait their turn, each is seen whole,
//     and a prize won at the result waits for the result's last star.
#include "support/ClubFixture.h"

#include "engine/components/ComponentOwner.h"
#include "engine/gamecore/GameCore.h"
#include "engine/managers/gamestatemanager/transitions/BaseTransition.h"
#include "game/Character/CharacterView.h"
#include "game/MainGameStates/LoadingTransition.h"
#include "game/MainGameStates/MinigameGameState.h"
#include "game/Manager/PirulandaPersistenceManager.h"
#include "game/Manager/SaveFailure.h"
#include "game/PirulandaUtil/HUDWindow.h"
#include "game/PirulandaUtil/Windows.h"
#include "platform/automation/ControlAudit.h"
#include "platform/automation/ReachAudit.h"
#include "platform/automation/TextAudit.h"

using namespace clubtest;

namespace {

struct GameSpot {
    const char* place;
    const char* spot;
    const char* game;
    bool withFriend; // a friend comes first: the walk lasts 2 s
    bool stars;      // the result reveals stars
};

const GameSpot GAMES[] = {
    {"PlaceHouse", "game_visual", "Dressup", false, false},
    {"PlaceHouse", "game_album", "album", false, false},
    {"PlaceHouse", "game_beleza", "makeup", false, false},
    {"PlaceHouse", "game_arte", "manicure", false, false},
    {"PlaceSalon", "game_maquiagem", "makeup", true, true},
    {"PlaceSalon", "game_manicure", "manicure", true, true},
    {"PlaceCastle", "game_bolos", "CakeMount", true, true},
    {"PlaceCastle", "game_lembrancas", "memory", false, true},
    {"PlacePetshop", "game_puzzle", "puzzleGame", false, true},
    {"PlacePetshop", "game_bath", "bathGame", false, false},
};

class EveryGame : public ClubFixture {
protected:
    void settle() { frames(90); }

    void toScene(const std::string& name) {
        ASSERT_TRUE(framesUntil([&] { return lastScene() == name; }, 1500))
            << "the scene " << name << " never came";
        settle();
    }

    // A new child past her first day: avatar made, the welcome read, every place seen.
    void pastTheFirstDay() {
        startToTitle();
        settle();
        tap("submit_login");
        ASSERT_TRUE(framesUntil([&] { return sawState("AvatarGameState", "activate"); }, 1500));
        settle();
        tap("avatarFinalizar");
        toScene("WorldMap");
        tap("btnOk");
        settle();
        for (const char* place : {"PlaceHouse", "PlaceSalon", "PlaceCastle", "PlacePetshop"}) {
            tap(place);
            toScene(place);
            tap("exit_scene");
            toScene("WorldMap");
        }
    }

    std::shared_ptr<game::MinigameGameState> openGame(const GameSpot& g) {
        tap(g.place);
        toScene(g.place);
        size_t before = eventsOf("minigame").size();
        tap(g.spot);
        EXPECT_TRUE(framesUntil([&] { return eventsOf("minigame").size() > before; }, 1500))
            << g.game << " never started";
        settle();
        auto state = std::dynamic_pointer_cast<game::MinigameGameState>(manager()->activeState());
        EXPECT_TRUE(state) << g.game;
        if (state && state->getGameId() == "puzzleGame") {
            tap("timeBar"); // the puzzle's time and pieces come at the press
            frames(10);
        }
        return state;
    }
    void leaveGame(const GameSpot& g) {
        tap("back");
        toScene(g.place);
        tap("exit_scene");
        toScene("WorldMap");
    }

    // The trace from event `from` on, one line each, for a failure message.
    std::string eventsSince(size_t from) const {
        std::string out;
        for (size_t i = from; i < events.size(); ++i)
            out += "  " + events[i].kind + " " + events[i].members.toJson() + "\n";
        return out;
    }
    // Whether anything but the frames' own log lines came after event `from`.
    bool quietSince(size_t from) const {
        for (size_t i = from; i < events.size(); ++i)
            if (events[i].kind != "log") return false;
        return true;
    }

    // Drags the object from a point on it to `to` in steps, and lets go there.
    void dragTo(const platform::DisplayObjectPtr& object, platform::Point to) {
        platform::Rect b = object->getBounds(nullptr);
        platform::Point from = b.center();
        for (double f : {0.5, 0.3, 0.7, 0.4, 0.6}) {
            platform::Point p{b.x + b.width * f, b.y + b.height * f};
            auto target = host.stage().pointerTargetAt(p);
            bool onIt = false;
            for (const platform::DisplayObject* o = target.get(); o; o = o->parent())
                onIt = onIt || o == object.get();
            if (onIt) {
                from = p;
                break;
            }
        }
        host.pointerMove(from);
        host.pointerDown(from);
        host.frame();
        for (int step = 1; step <= 6; ++step) {
            host.pointerMove(
                {from.x + (to.x - from.x) * step / 6, from.y + (to.y - from.y) * step / 6});
            host.frame();
        }
        host.pointerUp(to);
        frames(3);
    }
};

bool within(const platform::DisplayObject* object, const platform::DisplayObject* ancestor) {
    for (; object; object = object->parent())
        if (object == ancestor) return true;
    return false;
}

// The outlines each character of the state has rendered.
std::map<const game::CharacterView*, uint64_t> outlines(const engine::ComponentOwner& state) {
    std::map<const game::CharacterView*, uint64_t> out;
    for (const auto& [alias, component] : state.components())
        if (auto view = std::dynamic_pointer_cast<game::CharacterView>(component))
            out[view.get()] = view->outlineRenderCount();
    return out;
}

TEST_F(EveryGame, ItsOpeningIsBuiltAPieceAFrameUnderTheLoadingPicture) {
    // What a frame of an opening may pay for, counted rather than timed: 700 new display
    // objects come to about 2 ms on this machine, a character's outline to about 5 ms; a
    // whole screen in one frame makes up to 1,000 objects and outlines two characters.
    constexpr uint64_t MOST_MADE_A_FRAME = 700;
    pastTheFirstDay();
    for (const GameSpot& g : GAMES) {
        tap(g.place);
        toScene(g.place);
        auto place = manager()->activeState();
        tap(g.spot);
        // The walk and the friend belong to the place: the opening starts with the switch.
        uint64_t made = 0;
        for (int walk = 0; walk < 150 && manager()->activeState() == place; ++walk) {
            made = platform::DisplayObject::madeSoFar();
            host.frame();
        }
        auto state = manager()->activeState();
        ASSERT_NE(state, place) << g.game << " never came";
        auto transition =
            std::dynamic_pointer_cast<game::LoadingTransition>(manager()->transition());
        ASSERT_TRUE(transition && transition->bgLoading) << g.game;
        int buildingFrames = 0;
        std::map<const game::CharacterView*, uint64_t> outlined;
        // Frame 0 is the switch's, already run.
        for (int frame = 0; frame < 300 && (frame == 0 || transition->isTransitioning()); ++frame) {
            auto before = outlines(*state);
            if (frame > 0) {
                made = platform::DisplayObject::madeSoFar();
                host.frame();
            }
            made = platform::DisplayObject::madeSoFar() - made;
            EXPECT_LE(made, MOST_MADE_A_FRAME)
                << g.game << ": frame " << frame << " of the opening made " << made << " objects";
            int renders = 0;
            for (const auto& [view, count] : outlines(*state)) {
                renders += int(count - before[view]);
                outlined[view] = count;
            }
            EXPECT_LE(renders, 1) << g.game << ": frame " << frame << " outlined " << renders
                                  << " characters";
            buildingFrames += state->isBuilding();
            // Until the entry begins the loading picture lies over everything and takes the
            // presses: none reaches a screen still being built.
            if (transition->transitionState != engine::BaseTransition::TRANS_WAITING) continue;
            for (platform::Point at :
                 {platform::Point{544, 340}, {100, 100}, {988, 100}, {100, 580}, {988, 580}}) {
                EXPECT_TRUE(
                    within(host.stage().pointerTargetAt(at).get(), transition->bgLoading.get()))
                    << g.game << ": a press at " << at.x << "," << at.y << " in frame " << frame
                    << " misses the loading picture";
            }
        }
        ASSERT_FALSE(transition->isTransitioning()) << g.game << ": the entry never ended";
        EXPECT_FALSE(state->isBuilding()) << g.game;
        // The album's few pages are made at once; every game leaves pieces of its build for
        // the frames after its ready.
        if (g.game != std::string("album")) {
            EXPECT_GT(buildingFrames, 0) << g.game << " was built in one frame";
        }
        for (const auto& [view, count] : outlined)
            EXPECT_LE(count, 1u) << g.game << ": a character was outlined " << count << " times";
        leaveGame(g);
    }
}

TEST_F(EveryGame, WhateverIsDraggedIsLetGoWithinReach) {
    pastTheFirstDay();
    const double W = 1088, H = 680;
    int dragged = 0;
    for (const GameSpot& g : GAMES) {
        auto state = openGame(g);
        ASSERT_TRUE(state);
        auto audit = [&](const std::string& when) {
            auto faults =
                platform::ReachAudit::audit(host.stage(), state->draggables(), state->playArea());
            EXPECT_TRUE(faults.empty()) << g.place << " " << g.game << ", " << when << ":\n"
                                        << platform::ControlAudit::describe(faults);
        };
        audit("as dealt");
        auto stars = manager()->hud()->getTextStars();
        platform::Point strip = stars->getBounds(nullptr).center();
        const platform::Point drops[] = {strip,        {-40, H / 2},    {W + 40, H / 2},
                                         {W / 2, -40}, {W / 2, H + 40}, {W - 2, H - 2}};
        auto things = state->draggables();
        for (size_t i = 0; i < things.size(); ++i) {
            // The first goes everywhere, each other one to one place in turn.
            if (i == 0) {
                for (platform::Point at : drops)
                    dragTo(things[i], at);
            } else {
                dragTo(things[i], drops[i % std::size(drops)]);
            }
            ++dragged;
        }
        audit("after the drops");
        leaveGame(g);
    }
    EXPECT_GT(dragged, 10) << "the puzzle's pieces were not dragged";
}

TEST_F(EveryGame, LeavingDuringAWalkOrAnAnimationBringsNothingLate) {
    pastTheFirstDay();
    // Every game spot, left by exit_scene at the walk's start, in its middle and (with a
    // friend) while the friend comes.
    for (const GameSpot& g : GAMES) {
        std::vector<int> delays = {1, 15};
        if (g.withFriend) delays.push_back(40);
        for (int delay : delays) {
            tap(g.place);
            toScene(g.place);
            size_t states = eventsOf("state").size();
            tap(g.spot);
            frames(delay);
            tap("exit_scene");
            ASSERT_EQ(lastScene(), "WorldMap") << g.spot << " after " << delay << " frames";
            size_t from = events.size();
            frames(75); // past the longest walk, 2 s from the press
            EXPECT_TRUE(quietSince(from))
                << g.place << " " << g.spot << " left after " << delay << " frames:\n"
                << eventsSince(from);
            EXPECT_EQ(eventsOf("state").size(), states) << g.spot;
        }
    }
    // The map left for another state while the character walks to a place.
    {
        tap("PlaceHouse");
        frames(10);
        size_t left = events.size();
        manager()->requestWorldMapState("PlaceCastle", false);
        ASSERT_TRUE(framesUntil([&] { return lastScene() == "PlaceCastle"; }, 1500));
        size_t from = events.size();
        frames(120);
        EXPECT_TRUE(quietSince(from)) << "the map left during a walk:\n" << eventsSince(from);
        for (size_t i = left; i < events.size(); ++i)
            EXPECT_FALSE(events[i].kind == "scene" &&
                         events[i].members.get("name").text() == "PlaceHouse")
                << "the walk the map was left in went on";
        tap("exit_scene");
        toScene("WorldMap");
    }
    // Every game left during its entrance, and the games with stars again during their
    // star reveal. The child has
    // won her first two pairs of shoes already, so that no reward of the points ladder
    // falls due among these reveals.
    for (int32_t points : {30, 230}) { // one pair a step of the ladder
        // The shoe a score reaches is stored with the score, and shown once it is.
        manager()->hud()->addPoints(points);
        std::dynamic_pointer_cast<game::PirulandaPersistenceManager>(
            engine::GameCore::getInstance()->getPersistenceManager())
            ->saveScore();
        ASSERT_TRUE(framesUntil([] { return bool(game::Windows::window()); }, 90));
        tap("btnOk");
        frames(10);
    }
    for (const GameSpot& g : GAMES) {
        for (bool reveal : {false, true}) {
            if (reveal && !g.stars) continue;
            auto state = openGame(g);
            ASSERT_TRUE(state);
            if (reveal) {
                state->endMiniGame(2);
                frames(12);
            } else {
                frames(1);
            }
            size_t scenes = eventsOf("scene").size();
            size_t tapped = events.size();
            if (reveal) {
                auto back = state->getResultWindow()->findChild("back");
                ASSERT_TRUE(back) << g.game;
                tapAtCentre(*back);
            } else {
                tap("back");
            }
            ASSERT_TRUE(framesUntil([&] { return eventsOf("scene").size() > scenes; }, 1500))
                << g.game << ": back never led to " << g.place << "\n"
                << eventsSince(tapped);
            settle();
            size_t from = events.size();
            frames(120);
            EXPECT_TRUE(quietSince(from))
                << g.game << " left during its " << (reveal ? "star reveal" : "entrance") << ":\n"
                << eventsSince(from);
            tap("exit_scene");
            toScene("WorldMap");
        }
    }
}

TEST_F(EveryGame, ItsClockStandsStillUnderAWindowAndInTheBackground) {
    pastTheFirstDay();
    int clocks = 0;
    for (const GameSpot& g : GAMES) {
        auto state = openGame(g);
        ASSERT_TRUE(state);
        game::PlayClock& clock = state->playClock();
        if (clock.started()) {
            ++clocks;
            frames(15);
            uint32_t before = clock.elapsed();
            game::Windows::showMessage(state.get(), "Uma dica");
            frames(90);
            EXPECT_EQ(clock.elapsed(), before) << g.game << ": the clock ran under a window";
            tap("btnOk");
            uint32_t shut = clock.elapsed();
            host.setActive(false);
            frames(90);
            EXPECT_EQ(clock.elapsed(), shut) << g.game << ": the clock ran in the background";
            host.setActive(true);
            frames(30);
            EXPECT_GE(clock.elapsed(), shut + 900) << g.game << ": the clock stopped for good";
        }
        leaveGame(g);
    }
    // The bath keeps no time; its rinse stands still as the clocks do (its own test).
    EXPECT_EQ(clocks, 2) << "the memory game and the puzzle keep time";
}

TEST_F(EveryGame, ItsWindowsWaitTheirTurn) {
    using game::Windows;
    pastTheFirstDay();
    const platform::Value shoe =
        platform::Value::object({{"achievement_id", 99}, {"achievement_desc", "C_sapato"}});
    auto classesSince = [&](size_t from) {
        std::vector<std::string> out;
        auto opened = eventsOf("window");
        for (size_t i = from; i < opened.size(); ++i)
            out.push_back(opened[i].get("class").text());
        return out;
    };
    // Answers the open window, once it is seen whole.
    auto answer = [&](const std::string& where) {
        ASSERT_TRUE(Windows::window()) << where;
        auto cut = platform::TextAudit::audit(host.stage());
        EXPECT_TRUE(cut.empty()) << where << ":\n" << platform::TextAudit::describe(cut);
        tap("btnOk");
        frames(2);
    };
    for (const GameSpot& g : GAMES) {
        auto state = openGame(g);
        ASSERT_TRUE(state);
        // A hint, a prize and a save that failed, asked for at once.
        size_t from = eventsOf("window").size();
        Windows::showMessage(state.get(), "Uma dica para brincar melhor.");
        Windows::showShoes(state.get(), shoe);
        Windows::showMessage(state.get(), game::SaveFailure::MESSAGE, nullptr, true,
                             game::SaveFailure::TITLE);
        EXPECT_EQ(Windows::waiting(), 2u) << g.game;
        for (int n = 0; n < 3; ++n)
            answer(std::string(g.game) + ", window " + std::to_string(n + 1));
        EXPECT_FALSE(Windows::window()) << g.game;
        EXPECT_EQ(classesSince(from),
                  (std::vector<std::string>{"WindowMessage", "WindowUnlock", "WindowMessageError"}))
            << g.game;

        if (g.stars) {
            // A prize won as the result opens is told after its last star and count-up.
            size_t sounds = eventsOf("sound").size();
            state->endMiniGame(3);
            Windows::showShoes(state.get(), shoe);
            auto thirdStar = [&] {
                auto all = eventsOf("sound");
                for (size_t i = sounds; i < all.size(); ++i)
                    if (all[i].get("name").text() == "EffectGiveStar3") return true;
                return false;
            };
            ASSERT_TRUE(framesUntil([&] { return bool(Windows::window()); }, 300)) << g.game;
            EXPECT_TRUE(thirdStar()) << g.game << ": the prize came before the last star";
            EXPECT_FALSE(manager()->hud()->isCounting()) << g.game;
            // The ladder's own prize for these points may come first: each in turn.
            while (Windows::window())
                answer(std::string(g.game) + ", the prizes after the stars");
            size_t scenes = eventsOf("scene").size();
            auto back = state->getResultWindow()->findChild("back");
            ASSERT_TRUE(back) << g.game;
            tapAtCentre(*back);
            ASSERT_TRUE(framesUntil([&] { return eventsOf("scene").size() > scenes; }, 1500))
                << g.game;
            settle();
            tap("exit_scene");
            toScene("WorldMap");
            continue;
        }
        leaveGame(g);
    }
}

} // namespace
