// The HUD on the running club: the only writer of stars and points, the count-up
// durations |1 - 1/d|, one tick per new star number, the star animation's loop, the
// display rules ("1.003") and the reset after a change of state.
#include "support/TitleFixture.h"

#include "game/Manager/PirulandaPersistenceManager.h"
#include "game/PirulandaUtil/Windows.h"

#include "game/Manager/PlayerData.h"
#include "game/PirulandaUtil/HUDWindow.h"
#include "platform/sql/Database.h"

#include <cmath>
#include <limits>
#include <set>

using game::HUDWindow;
using game::PlayerData;

namespace windows_test {

using clubtest::TitleFixture;

namespace {

class Hud : public TitleFixture {
protected:
    void SetUp() override {
        TitleFixture::SetUp();
        if (HasFatalFailure()) return;
        // The HUD has to be initialised before the manager is asked for it.
        manager()->initHud();
        hud = manager()->hud();
        ASSERT_TRUE(hud);
        // Drops what was traced during start-up, so that `ticks()` counts from here. Tests clear
        // the list again after setting a starting value.
        sounds.clear();
    }
    int64_t stored(const char* member) const {
        // Reads the shared player record and not the HUD's own total, so it shows whether a change
        // was written through.
        return PlayerData::record().get(PlayerData::USER_DATA).get(member).asInt();
    }
    // Points won, then saved as every game saves its result: a shoe they earn is stored
    // with them, and only then is the child told of it.
    void winPoints(int32_t points) {
        hud->addPoints(points);
        std::dynamic_pointer_cast<game::PirulandaPersistenceManager>(
            engine::GameCore::getInstance()->getPersistenceManager())
            ->saveScore();
    }
    std::string starText() const { return hud->getTextStars()->text(); }
    std::string pointsText() const { return hud->getTextPoints()->text(); }
    int ticks() const { return played("EffectHudStar"); }
    // Frames until the shown value equals the target (at most `limit`).
    template <class Shown> int framesUntil(Shown shown, double target, int limit = 120) {
        // Gives 0 if the target is already shown, and `limit` if it is never reached, so a stuck
        // count fails on its frame number and does not hang. The comparison is exact: a count-up
        // must land on its target.
        int n = 0;
        while (shown() != target && n < limit) {
            host.frame();
            ++n;
        }
        return n;
    }

    std::shared_ptr<HUDWindow> hud;
};

TEST(HudRules, CountUpSecondsAndDisplay) {
    // Rises stay under one second, however large, while falls take longer than one: a fall of 5
    // lasts 1 + 1/5 = 1.2 s and a fall of 1 lasts 2 s. No change gives 0, a case the division
    // could not handle.
    struct Case {
        double d, seconds;
    } durations[] = {{1, 0}, {2, 0.5}, {10, 0.9}, {100, 0.99}, {-1, 2}, {-5, 1.2}, {0, 0}};
    for (const Case& c : durations)
        EXPECT_NEAR(HUDWindow::countUpSeconds(c.d), c.seconds, 1e-12) << c.d;

    // Fractions are cut off and not rounded, so 999.99 is still "999". Groups after the first keep
    // their zeros, as in "1.003".
    struct Shown {
        double value;
        const char* text;
    } shown[] = {{0, "0"},        {7.9, "7"},      {999.99, "999"},
                 {1250, "1.250"}, {1003, "1.003"}, {1234567, "1.234.567"}};
    for (const Shown& s : shown)
        EXPECT_EQ(HUDWindow::formatShown(s.value), s.text) << s.value;
}

TEST_F(Hud, StartsWithThePlayersTotalsOnDisplay) {
    EXPECT_EQ(hud->stars(), stored("user_stars"));
    EXPECT_EQ(hud->points(), stored("user_points"));
    EXPECT_EQ(starText(), HUDWindow::formatShown(double(hud->stars())));
    EXPECT_FALSE(hud->getAnim()->visible());
    EXPECT_FALSE(hud->getAnim()->cacheAsBitmap());
    EXPECT_TRUE(hud->getTextStars()->cacheAsBitmap());
}

TEST_F(Hud, TotalsBeyondThirtyTwoBitsAreKeptWhole) {
    // Writes the record behind the HUD's back; `updateHudValues` then has to read it. The star
    // total is the largest unsigned 32-bit number, so adding 3 crosses that border.
    PlayerData::record().get(PlayerData::USER_DATA).set("user_stars", int64_t(4294967295));
    PlayerData::record().get(PlayerData::USER_DATA).set("user_points", int64_t(1) << 40);
    hud->updateHudValues();
    EXPECT_EQ(hud->stars(), 4294967295);
    EXPECT_EQ(starText(), "4.294.967.295");
    EXPECT_EQ(pointsText(), "1.099.511.627.776");
    // A change of them, and the save it leads to, keeps them whole.
    hud->addStars(3, false);
    EXPECT_EQ(hud->stars(), 4294967298);
    EXPECT_EQ(stored("user_stars"), 4294967298);
    EXPECT_EQ(stored("user_points"), (int64_t(1) << 40) + 15);
    // At the very largest a total stops instead of wrapping round.
    hud->setStars(std::numeric_limits<int64_t>::max(), false, false);
    hud->addStars(3, false);
    EXPECT_EQ(hud->stars(), std::numeric_limits<int64_t>::max());
}

TEST_F(Hud, CountUpsTakeTheirDurations) {
    struct Case {
        int from, to;
        double seconds;
    } cases[] = {{10, 11, 0}, {10, 12, 0.5}, {10, 20, 0.9}, {10, 9, 2}, {10, 5, 1.2}};
    for (const Case& c : cases) {
        // Puts the starting value on display at once, so the count-up measured below begins there.
        hud->setStars(c.from, false);
        hud->setStars(c.to);
        int n = framesUntil([&] { return hud->shownStars().value; }, c.to);
        // A rise of 10 takes 0.9 s, which is 27 frames at 30 a second. The tolerance allows one
        // frame either way.
        EXPECT_NEAR(n, c.seconds * 30, 1.01) << c.from << " -> " << c.to;
        EXPECT_EQ(starText(), std::to_string(c.to));
        EXPECT_EQ(stored("user_stars"), c.to);
    }
}

TEST_F(Hud, From998To1003EndsShowing1003After800msWithATickPerNumber) {
    hud->setStars(998, false);
    sounds.clear();
    std::vector<std::string> shown; // after each frame, repeats collapsed
    // A rise of 5 lasts 1 - 1/5 = 0.8 s, or 24 frames. The text must therefore still be short of
    // the target at frame 22 and have reached it by frame 25.
    hud->setStars(1003);
    for (int frame = 1; frame <= 30; ++frame) {
        host.frame();
        if (shown.empty() || shown.back() != starText()) shown.push_back(starText());
        if (frame == 22) {
            EXPECT_NE(starText(), "1.003") << "too early";
        }
        if (frame == 25) {
            EXPECT_EQ(starText(), "1.003");
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"998", "999", "1.000", "1.001", "1.002", "1.003"}));
    // One tick for each of 999 to 1003. The starting 998 makes none here, as its sound came before
    // the list was cleared.
    EXPECT_EQ(ticks(), 5);
}

TEST_F(Hud, TheStarAnimationShowsAndLoopsWhileCounting) {
    hud->setStars(0, false);
    hud->setStars(100);
    EXPECT_TRUE(hud->getAnim()->visible());
    std::set<int> seen;
    // Runs until the count lands on exactly 100, about 30 frames for 0.99 s.
    while (hud->shownStars().value != 100) {
        host.frame();
        seen.insert(hud->getAnim()->currentFrame());
    }
    // The set is sorted, so its last element is the highest frame that was shown.
    EXPECT_LE(*seen.rbegin(), 8);
    EXPECT_TRUE(seen.count(3)) << "never looped back";
}

TEST_F(Hud, AddingStarsAddsFivePointsEach) {
    int stars = hud->stars(), points = hud->points();
    hud->addStars(3);
    EXPECT_EQ(hud->stars(), stars + 3);
    EXPECT_EQ(hud->points(), points + 15);
    // The record already holds the new totals while the display is still counting towards them.
    EXPECT_EQ(stored("user_stars"), stars + 3);
    EXPECT_EQ(stored("user_points"), points + 15);
    // Long enough for both count-ups: 3 stars need 20 frames and 15 points need 28.
    frames(40);
    EXPECT_EQ(starText(), std::to_string(stars + 3));
    EXPECT_EQ(pointsText(), std::to_string(points + 15));
    // Only the stars tick; the 15 points counted up in the same time add no sound.
    EXPECT_EQ(ticks(), 3);
}

TEST_F(Hud, SpendingStarsLowersThemAndLeavesPoints) {
    hud->setStars(10, false);
    int points = hud->points();
    // The five points per star apply to stars won. A negative amount lowers the stars alone.
    hud->addStars(-5);
    EXPECT_EQ(hud->points(), points);
    EXPECT_EQ(stored("user_stars"), 5);
    int n = framesUntil([&] { return hud->shownStars().value; }, 5);
    EXPECT_NEAR(n, 36, 1.01); // 1.2 s
    EXPECT_EQ(starText(), "5");
    EXPECT_EQ(pointsText(), std::to_string(points));
}

TEST_F(Hud, WithoutUpdatingTheDisplayALaterPlayCountsFromTheOldValue) {
    hud->setStars(10, false);
    hud->setPoints(50, false);
    sounds.clear();
    // False here holds back the display and not the change: totals and record move to 12 and 60,
    // while the texts stay at 10 and 50. With `setStars` above, false skips the count-up but still
    // shows the value.
    hud->addStars(2, false);
    EXPECT_EQ(hud->stars(), 12);
    EXPECT_EQ(hud->points(), 60);
    EXPECT_EQ(stored("user_stars"), 12);
    EXPECT_EQ(stored("user_points"), 60);
    frames(30);
    EXPECT_EQ(starText(), "10");
    EXPECT_EQ(pointsText(), "50");
    EXPECT_EQ(ticks(), 0);

    hud->playStars();
    hud->playPoints();
    int n = framesUntil([&] { return hud->shownStars().value; }, 12);
    EXPECT_NEAR(n, 15, 1.01); // a rise of 2: 0.5 s
    EXPECT_EQ(ticks(), 2);
    // The points rise by 10, which takes 27 frames. Some 15 have already passed, so 30 more are
    // plenty.
    frames(30);
    EXPECT_EQ(pointsText(), "60");
}

TEST_F(Hud, UpdateHudValuesShowsTheStoredTotalsAtOnce) {
    hud->setStars(10, false);
    hud->setStars(40); // counting
    // Three frames into a rise from 10 to 40 the display is still on its way, so the update has to
    // end a running count and not merely refresh a resting one.
    frames(3);
    sounds.clear();
    PlayerData::record().get(PlayerData::USER_DATA).set("user_points", 777);
    hud->updateHudValues();
    EXPECT_EQ(starText(), "40");
    EXPECT_EQ(pointsText(), "777");
    EXPECT_EQ(hud->points(), 777);
    EXPECT_FALSE(hud->getAnim()->visible());
    // Jumping over many numbers changes the text once and so ticks once, unlike a count-up that
    // shows them in turn.
    EXPECT_EQ(ticks(), 1); // the star text changed
    frames(40);
    EXPECT_EQ(starText(), "40");

    sounds.clear();
    hud->updateHudValues();
    EXPECT_EQ(ticks(), 0); // nothing changed
}

TEST_F(Hud, ACountUpReplacesTheOneRunning) {
    hud->setStars(0, false);
    hud->setStars(100);
    frames(5);
    hud->setStars(20);
    // The first count would have needed about 30 frames. Waiting 60 gives it time to finish, so if
    // it were still running it would leave 100 on display instead of 20.
    frames(60);
    EXPECT_EQ(hud->shownStars().value, 20);
    EXPECT_EQ(starText(), "20");
}

TEST_F(Hud, ARiseThatReachesARungOpensTheShoeWindowOncePerCall) {
    hud->setPoints(15, false);
    windows.clear();
    winPoints(4); // 19: below the first rung (20)
    EXPECT_TRUE(windows.empty());
    winPoints(1); // 20 exactly
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]["class"].asText(), "WindowUnlock");
    // A jump over two rungs awards one per change of points, in the ladder's order; each
    // unlock waits for the one before it to be answered.
    winPoints(480); // 500: D_sapato (250) now, E_sapato (500) at the next change
    EXPECT_EQ(game::Windows::waiting(), 1u);
    // A change of zero still walks the ladder, which is how the second rung passed by the jump
    // gets its award. The next call finds nothing left, so the queue stays at two.
    winPoints(0);
    EXPECT_EQ(game::Windows::waiting(), 2u);
    winPoints(0);
    EXPECT_EQ(game::Windows::waiting(), 2u);
    ASSERT_EQ(windows.size(), 1u);
    for (size_t answered = 1; answered <= 2; ++answered) {
        // Answering the open window brings up the next one from the queue, so the trace grows by
        // one window per tap.
        tapOn(game::Windows::window()->findChild("btnOk"));
        ASSERT_EQ(windows.size(), answered + 1);
        EXPECT_EQ(windows.back()["class"].asText(), "WindowUnlock");
    }
    // The rungs at 20, 250 and 500 points.
    EXPECT_EQ(PlayerData::record().get(PlayerData::MY_ACHIEVEMENTS).size(), 3u);
}

TEST_F(Hud, TheLadderIsWalkedInTableOrderNotInOrderOfPoints) {
    // Every rung up to 1250 points is already held: a jump from 1400 to 1800 passes both
    // I_sapato (1500) and J_sapato (1750), and J comes first in the ladder's table.
    platform::Value all = PlayerData::record().get(PlayerData::ALL_ACHIEVEMENTS);
    platform::Value mine = platform::Value::list();
    for (size_t i = 0; i < all.size(); ++i) {
        platform::Value a = all.at(i);
        if (a["achievement_title"].asText() == "AchievementPoints" &&
            a["achievement_stars"].asInt() <= 1250)
            mine.push(a);
    }
    // Replaces the held list, so the only rungs the coming jump can win are those above 1250.
    PlayerData::record().set(PlayerData::MY_ACHIEVEMENTS, mine);
    hud->setPoints(1400, false);
    windows.clear();
    auto prizes = [] {
        std::vector<std::string> out;
        platform::Value held = PlayerData::record().get(PlayerData::MY_ACHIEVEMENTS);
        for (size_t i = 0; i < held.size(); ++i)
            out.push_back(held.at(i)["achievement_desc"].asText());
        return out;
    };
    winPoints(400);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]["class"].asText(), "WindowUnlock");
    // A new achievement is added at the end of the held list, so `back()` is the latest prize.
    EXPECT_EQ(prizes().back(), "J_sapato");
    winPoints(0);
    EXPECT_EQ(prizes().back(), "I_sapato");
    winPoints(0);
    EXPECT_EQ(game::Windows::waiting(), 1u) << "nothing more to win";
    tapOn(game::Windows::window()->findChild("btnOk"));
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[1]["class"].asText(), "WindowUnlock");
    // The prizes are written: one achievement row each, and the shoes in the wardrobe.
    platform::Database db(storage + "/pirulanda.db", platform::Database::OpenMode::ReadOnly);
    // Expects a query that returns its count under the name `n`.
    auto count = [&](const char* sql) { return db.prepare(sql).one().get("n").asInt(); };
    EXPECT_EQ(
        count("SELECT COUNT(*) AS n FROM userachievements WHERE user_id = 1 AND achievement_id IN "
              "(SELECT achievement_id FROM achievements WHERE achievement_desc IN ('I_sapato', "
              "'J_sapato'))"),
        2);
    EXPECT_EQ(
        count("SELECT COUNT(*) AS n FROM useritens JOIN item USING (item_id) WHERE user_id = 1 AND "
              "item_alias IN ('I_sapato', 'J_sapato')"),
        2);
}

TEST_F(Hud, FadeInBringsTheHudToTheFrontFromTransparent) {
    hud->fadeIn();
    EXPECT_TRUE(hud->isVisible());
    // Transparent at once, before any frame has run, so the HUD cannot flash up at full opacity.
    EXPECT_EQ(hud->getContent()->alpha(), 0);
    // Half a second in, the fade must be near its middle; by frame 35 it must have ended at
    // exactly 1.
    frames(15);
    EXPECT_GT(hud->getContent()->alpha(), 0.3);
    EXPECT_LT(hud->getContent()->alpha(), 0.7);
    frames(20);
    EXPECT_EQ(hud->getContent()->alpha(), 1);
}

} // namespace
} // namespace windows_test
