// The mini-game base on the running club: the result window's star clamp, the award
// through the HUD and the immediate score save, the star reveal with its sounds and the
// HUD count-up after the last star, a result without stars, "back" and "next", the
// dimmed backdrop and the one live scheduler.
#include "support/MinigameFixture.h"

#include "engine/components/SchedulerComponent.h"
#include "engine/components/ViewComponent.h"
#include "game/Dabase/SyncDatabase.h"
#include "game/contracts/WindowsContract.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/Renderer.h"

#include <cmath>

namespace minigametest {
namespace {

namespace result = game::windows::result;

using Minigame = MinigameFixture;

TEST_F(Minigame, StarsAreClampedAwardedThroughTheHudAndSavedAtOnce) {
    startGame();
    struct Case {
        double given;
        int32_t stars;
    } cases[] = {{3, 3}, {0, 1}, {-1, 1}, {7, 5}, {1, 1}, {5, 5}};
    for (const Case& c : cases) {
        int64_t stars = stored("user_stars"), points = stored("user_points");
        events.clear();
        auto window = gameState->endMiniGame(c.given);
        ASSERT_TRUE(window);
        EXPECT_EQ(gameState->getStars(), c.stars) << c.given;
        EXPECT_EQ(gameState->viewer()->currentFrame(), c.stars) << c.given;
        EXPECT_FALSE(gameState->viewer()->isPlaying());
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->findChild(result::SAVE_ALBUM)->visible());
        EXPECT_EQ(stored("user_stars"), stars + c.stars) << c.given;
        EXPECT_EQ(stored("user_points"), points + 5 * c.stars) << c.given;
        EXPECT_EQ(hud->stars(), stars + c.stars);
        EXPECT_EQ(countPlayed("EffectVictory"), 1);
        // Committed in the frame after the result's: the row then holds the new totals.
        frames(2);
        EXPECT_EQ(serviceCalls("getScoreSave"), 1) << c.given;
        platform::Value row = userRow();
        EXPECT_EQ(row.get("user_stars").asInt(), stars + c.stars) << c.given;
        EXPECT_EQ(row.get("user_points").asInt(), points + 5 * c.stars) << c.given;
    }
}

// The result's frame draws the window; the score is committed in the next one, before
// its first star comes up.
TEST_F(Minigame, TheScoreIsCommittedTheFrameAfterTheWindowShowsBeforeAnyStar) {
    startGame();
    int64_t stars = userRow().get("user_stars").asInt();
    auto window = gameState->endMiniGame(3);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(serviceCalls("getScoreSave"), 0) << "saved in the window's frame";
    frames(1); // the result's own frame
    EXPECT_EQ(serviceCalls("getScoreSave"), 0) << "saved in the window's frame";
    frames(1);
    EXPECT_EQ(serviceCalls("getScoreSave"), 1);
    EXPECT_EQ(userRow().get("user_stars").asInt(), stars + 3);
    EXPECT_EQ(gameState->revealCount(), 0) << "a star came up before the save";
    ASSERT_TRUE(framesUntil([&] { return gameState->revealCount() == 3; }, 200));
    EXPECT_EQ(serviceCalls("getScoreSave"), 1) << "saved twice";
    dismissUnlock();
}

// The first points of a fresh player reach the first rung of the shoe ladder. The score
// and the shoe it unlocks are stored in one transaction, and the unlock window says only
// what was stored: when the save fails there is one "Ops!" and no shoe, in the window,
// the database or the player's data (the rung is awarded again by a later save).
TEST_F(Minigame, TheShoeAResultEarnsIsStoredWithItsScoreOrNotAtAll) {
    for (bool savesFail : {false, true}) {
        SCOPED_TRACE(savesFail ? "saves fail" : "saves are stored");
        startGame();
        game::SyncDatabase::database().exec(
            "DELETE FROM userachievements; UPDATE user SET user_points = 0;");
        hud->setPoints(0, false, true);
        game::PlayerData::record().set(game::PlayerData::MY_ACHIEVEMENTS, platform::Value::list());
        if (savesFail)
            game::SyncDatabase::database().exec("CREATE TRIGGER refuse_score BEFORE UPDATE ON user "
                                                "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END;");
        events.clear();
        gameState->endMiniGame(5);
        // The windows wait for the reveal's last star and the HUD's count-up.
        frames(150);
        EXPECT_EQ(serviceCalls("getScoreSave"), 1);
        EXPECT_EQ(serviceCalls("saveShoeAchievement"), 0) << "one transaction, not two";
        int unlocks = 0, failures = 0;
        for (const auto& w : eventsOf("window")) {
            unlocks += w.get("class").text() == game::windows::shared::UNLOCK;
            failures += w.get("title").text() == "Ops!";
        }
        EXPECT_EQ(unlocks, savesFail ? 0 : 1);
        EXPECT_EQ(failures, savesFail ? 1 : 0);
        platform::Database db((std::filesystem::path(storage) / "pirulanda.db").string(),
                              platform::Database::OpenMode::ReadOnly);
        platform::Value row = db.prepare("SELECT (SELECT count(*) FROM userachievements) AS "
                                         "shoes, user_points FROM user WHERE user_id = 1")
                                  .one();
        EXPECT_EQ(row.get("shoes").asInt(), savesFail ? 0 : 1);
        EXPECT_EQ(row.get("user_points").asInt(), savesFail ? 0 : 25);
        EXPECT_EQ(game::PlayerData::record().get(game::PlayerData::MY_ACHIEVEMENTS).size(),
                  savesFail ? 0u : 1u);
        db.close();
        if (savesFail) game::SyncDatabase::database().exec("DROP TRIGGER refuse_score;");
        keepShared();
        game::Windows::close();
        gameState.reset();
    }
}

// The shoe a result wins waits for the reveal; meanwhile its window is made and given to
// the renderer, so that the frame it opens in, over the whole screen, blits it (made as
// it opened, it rasterised 1.8 screens there) and shows what a full render shows.
TEST_F(Minigame, TheShoeWonIsMadeDuringTheRevealAndOpensInAFrameThatBlitsIt) {
    startGame();
    game::SyncDatabase::database().exec(
        "DELETE FROM userachievements; UPDATE user SET user_points = 0;");
    hud->setPoints(0, false, true);
    game::PlayerData::record().set(game::PlayerData::MY_ACHIEVEMENTS, platform::Value::list());
    int w = int(host.stage().stageWidth()), h = int(host.stage().stageHeight());
    platform::Renderer renderer(w, h);
    for (int i = 0; i < 60; ++i) {
        host.frame();
        renderer.render(host.stage(), {});
    }
    gameState->endMiniGame(5);
    double rasterised = -1;
    for (int i = 0; i < 300 && rasterised < 0; ++i) {
        host.frame();
        const platform::RenderStats& stats = renderer.render(host.stage(), {});
        if (game::Windows::window()) rasterised = stats.rasterisedPixels;
    }
    ASSERT_GE(rasterised, 0) << "the shoe's window never opened";
    EXPECT_EQ(eventsOf("window").back().get("class").text(), game::windows::shared::UNLOCK);
    EXPECT_LT(rasterised, 0.5 * w * h) << "the unlock is drawn as it opens";
    platform::Renderer full(w, h);
    full.renderFull(host.stage(), {});
    auto d = rendertest::compareSurfaces(renderer.surface(), full.surface());
    EXPECT_LE(d.maxDiff, 3) << "the opening differs from a full render at " << d.x << "," << d.y;
    dismissUnlock();
}

TEST_F(Minigame, AWindowOpenAsTheResultOpensStaysOverIt) {
    startGame();
    game::Windows::showMessage(gameState.get(), "Uma dica");
    auto window = game::Windows::window();
    gameState->endMiniGame(2);
    frames(2);
    auto ok = window->findChild(game::windows::shared::BUTTON_OK);
    ASSERT_TRUE(ok);
    auto target = host.stage().pointerTargetAt(ok->getBounds(nullptr).center());
    bool onTheWindow = false;
    for (const platform::DisplayObject* o = target.get(); o; o = o->parent())
        onTheWindow = onTheWindow || o == window->getContent().get();
    EXPECT_TRUE(onTheWindow) << (target ? target->name() : "nothing");
    answerShared(game::windows::shared::BUTTON_OK);
}

TEST_F(Minigame, StarsComeUpWithTheirSoundsThenTheHudCountsUp) {
    startGame();
    double shownBefore = hud->shownStars().value;
    gameState->endMiniGame(3);
    // Nothing counts up on the HUD while the stars come up.
    std::vector<std::string> starSounds;
    ASSERT_TRUE(framesUntil(
        [&] {
            EXPECT_EQ(hud->shownStars().value, shownBefore)
                << "the HUD counted before the last star";
            return gameState->revealCount() == 3;
        },
        200));
    for (const auto& s : soundsPlayed())
        if (s.rfind("EffectGiveStar", 0) == 0) starSounds.push_back(s);
    EXPECT_EQ(starSounds,
              (std::vector<std::string>{"EffectGiveStar1", "EffectGiveStar2", "EffectGiveStar3"}));

    // Then the count-up runs to the total and the HUD's star sound is heard.
    ASSERT_TRUE(framesUntil([&] { return hud->shownStars().value == hud->stars(); }, 120));
    ASSERT_TRUE(framesUntil([&] { return hud->shownPoints().value == hud->points(); }, 120));
    EXPECT_GE(countPlayed("EffectHudStar"), 1);
    // The labels of the missing stars are never reached.
    frames(90);
    EXPECT_EQ(countPlayed("EffectGiveStar4"), 0);
    EXPECT_EQ(gameState->revealCount(), 3);
    EXPECT_EQ(gameState->getStarLabels().size(), 2u);
}

TEST_F(Minigame, WithoutAStarCountNothingIsAwardedOrSaved) {
    startGame();
    int64_t stars = stored("user_stars"), points = stored("user_points");
    auto picture = std::make_shared<platform::Sprite>();
    // NaN stands for "no star count" and is not the same as 0, which would be raised to one star
    // and awarded.
    auto window = gameState->endMiniGame(std::nan(""), picture);
    for (const char* hidden : {result::STAR_BACKGROUND, result::STARS_LINE, result::STAR_VIEWER,
                               result::EXPECTED_FRAME_LIST, result::PINK_BACK, result::SAVE_ALBUM})
        EXPECT_FALSE(window->findChild(hidden)->visible()) << hidden;
    // The picture passed as second argument becomes a child of the frame holder, which takes the
    // place of the hidden star parts.
    EXPECT_EQ(picture->parent(), window->findChild(result::SHOW_FRAME).get());
    // The award and save happen at once when there are stars, but the reveal is spread over
    // frames; waiting shows that nothing arrives late either.
    frames(60);
    EXPECT_EQ(stored("user_stars"), stars);
    EXPECT_EQ(stored("user_points"), points);
    EXPECT_EQ(serviceCalls("getScoreSave"), 0);
    EXPECT_EQ(countPlayed("EffectGiveStar1"), 0);
    EXPECT_EQ(countPlayed("EffectVictory"), 1);
}

TEST_F(Minigame, BackReturnsToThePlaceOfTheGame) {
    struct Case {
        const char* place;
        bool animation;
    } cases[] = {{game::MinigameGameState::PLACE_SALON, false},
                 {game::MinigameGameState::PLACE_WORLD, true}};
    for (const Case& c : cases) {
        startGame();
        gameState->setArea(c.place);
        gameState->loadAnimation = c.animation;
        auto window = gameState->endMiniGame(2);
        frames(2); // the score committed, the unlock asked for
        dismissUnlock();
        mapRequests.clear();
        events.clear();
        press(*window, result::BUTTON_BACK);
        ASSERT_EQ(mapRequests.size(), 1u) << c.place;
        EXPECT_EQ(mapRequests[0].place, c.place);
        EXPECT_EQ(mapRequests[0].animation, c.animation);
        // The button's confirm and endState's own.
        EXPECT_EQ(countPlayed("EffectConfirm"), 2);
        EXPECT_TRUE(host.pointerVisible());
        frames(30);
    }
}

TEST_F(Minigame, NextAsksTheGameToStartAgainOnlyWhenItListens) {
    struct Case {
        bool offersRestart;
        int restarts;
    } cases[] = {{true, 1}, {false, 0}};
    for (const Case& c : cases) {
        startGame(c.offersRestart);
        auto window = gameState->endMiniGame(4);
        frames(2); // the score committed, the unlock asked for
        dismissUnlock();
        press(*window, result::BUTTON_NEXT);
        EXPECT_EQ(gameState->restarts, c.restarts);
        EXPECT_EQ(countPlayed("EffectConfirm"), 1);
        EXPECT_TRUE(mapRequests.empty());
        EXPECT_EQ(manager()->activeState(), gameState) << "next alone changes no state";
    }
}

// The result window's layout is made a second into the play and given to the renderer to
// rasterise, so that the frame the result opens in only shows it; a result called before
// that, and the round after "next", still get their window, and the next round's is made
// ahead again.
TEST_F(Minigame, TheResultWindowIsMadeAheadOfTheResultAndShownByIt) {
    startGame(true);
    auto ahead = [this]() -> platform::DisplayObjectPtr {
        for (const auto& weak : host.stage().prepared())
            if (auto object = weak.lock(); object && object->className() == result::CLASS)
                return object;
        return nullptr;
    };
    EXPECT_FALSE(ahead()) << "made before the play had begun";
    frames(31);
    auto layout = ahead();
    ASSERT_TRUE(layout) << "not made a second into the play";
    auto window = gameState->endMiniGame(4);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->view->getFirstContent(), layout);
    EXPECT_TRUE(window->isVisible());
    dismissUnlock();
    press(*window, result::BUTTON_NEXT);
    auto again = gameState->endMiniGame(2); // at once: made in its own frame
    ASSERT_TRUE(again);
    EXPECT_NE(again->view->getFirstContent(), layout);
    EXPECT_TRUE(again->isVisible());
    frames(31);
    EXPECT_TRUE(ahead()) << "the round after is not made ahead";
}

// Scripts watch a game through these: one start with the wish, one line per result, one end.
TEST_F(Minigame, TheTraceTellsTheStartWithTheWishEachResultAndTheEnd) {
    platform::Value wish = platform::Value::object(
        {{"flavor", "Chocolate"}, {"form", "Heart"}, {"topping", "Cream"}, {"ornament", "Star"}});
    events.clear();
    startGame(false, wish, true);
    auto minigame = [&] { return eventsOf("minigame"); };
    ASSERT_EQ(minigame().size(), 1u) << "two activations, one start";
    EXPECT_EQ(minigame()[0].toJson(),
              platform::Value::object({{"name", "testGame"}, {"phase", "start"}, {"wish", wish}})
                  .toJson());

    struct Case {
        double given;
        std::vector<int32_t> wrong;
        const char* traced; // the members after name and phase
    } cases[] = {
        {7, {2, 4}, R"("stars":5,"wrong":[2,4])"},
        {-3, {}, R"("stars":1,"wrong":[])"},
        {std::nan(""), {1}, R"("wrong":[1])"},
    };
    for (const Case& c : cases) {
        events.clear();
        if (!c.wrong.empty()) gameState->setMinigameWrong(c.wrong);
        gameState->endMiniGame(c.given);
        auto traced = eventsOf("minigame");
        dismissUnlock();
        ASSERT_EQ(traced.size(), 1u) << c.traced;
        EXPECT_EQ(traced[0].toJson(),
                  std::string(R"({"name":"testGame","phase":"result",)") + c.traced + "}");
    }
    // The list is used once: the next result without one has none.
    events.clear();
    gameState->endMiniGame(2);
    auto traced = eventsOf("minigame");
    dismissUnlock();
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0].get("wrong").toJson(), "[]");

    // Leaving ends it once; the next game starts its own, without a wish.
    events.clear();
    startGame(false, {}, true);
    std::vector<std::string> phases;
    for (const auto& e : eventsOf("minigame"))
        phases.push_back(e.get("phase").text());
    EXPECT_EQ(phases, (std::vector<std::string>{"end", "start"}));
    EXPECT_FALSE(eventsOf("minigame").back().has("wish"));
}

TEST_F(Minigame, BackdropMusicAndOneScheduler) {
    startGame();
    auto backdrop = gameState->getBackdrop();
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(backdrop->getDisplayLevel(), 0);
    EXPECT_TRUE(backdrop->isVisible());
    auto holder = std::dynamic_pointer_cast<platform::Container>(backdrop->getFirstContent());
    ASSERT_TRUE(holder);
    ASSERT_EQ(holder->numChildren(), 2);
    auto art = holder->getChildAt(0);
    EXPECT_EQ(art->name(), "SprPlaceSalon");
    // The dimmer covers exactly the art's bounds.
    platform::Rect a = art->getBounds(holder.get()),
                   d = holder->getChildAt(1)->getBounds(holder.get());
    EXPECT_NEAR(a.x, d.x, 1e-6);
    EXPECT_NEAR(a.y, d.y, 1e-6);
    EXPECT_NEAR(a.width, d.width, 1e-6);
    EXPECT_NEAR(a.height, d.height, 1e-6);

    EXPECT_EQ(gameState->activations, 2);
    EXPECT_EQ(gameState->getComponentsByClass<engine::SchedulerComponent>().size(), 1u);
    EXPECT_EQ(gameState->getScheduler(),
              gameState->getComponentByClass<engine::SchedulerComponent>());
    EXPECT_EQ(game::MainGameStateManager::globalSoundTrack() != nullptr, true);
}

} // namespace
} // namespace minigametest
