// A child who taps, drags and slides anywhere for ten minutes: a member past the
// tutorial plays headless from scripts of random presses, drags and moves (each from a
// fixed seed, so a failure replays exactly). The club never raises an error, every
// service answers, the games are reached and left, and the saved game stays whole with
// its totals never below zero.
#include "ClubRun.h"
#include "support/RunProgram.h"
#include "support/Sanitizers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>

using namespace clubrun;
using platform::Value;

namespace {

// About ten minutes of play: 1200 gestures with pauses of 30 to 900 ms between them (400,
// about three minutes, under the sanitizers).
constexpr int GESTURES = testsupport::lengthFor(1200, 400);
std::string randomPlay(unsigned seed) {
    std::mt19937 random(seed);
    auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    std::string script = "until sound MusicHouse within 20000\nwait 500\ntap @submit_login\n"
                         "wait 4000\n";
    for (int i = 0; i < GESTURES; ++i) {
        int kind = between(0, 99);
        std::string at = std::to_string(between(5, 1083)) + " " + std::to_string(between(5, 675));
        if (kind < 75) {
            script += "tap " + at + "\n";
        } else if (kind < 92) {
            script += "drag " + at + " " + std::to_string(between(5, 1083)) + " " +
                      std::to_string(between(5, 675)) + " " + std::to_string(between(100, 800)) +
                      "\n";
        } else {
            script += "move " + at + "\n";
        }
        script += "wait " + std::to_string(between(30, 900)) + "\n";
    }
    return script + "quit\n";
}

} // namespace

TEST(ClubRandomPlay, TenMinutesOfRandomTapsNeverBreakTheClubOrItsSave) {
    std::set<std::string> gamesReached;
    for (unsigned seed : {3u, 9u, 12u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        testsupport::TempFolder folder("club_random_play");
        std::string dir = folder.str(), storage = dir + "/storage";
        prepareMemberPastTutorial(dir, storage);
        {
            platform::Database db(storage + "/pirulanda.db");
            db.exec("UPDATE user SET user_stars = 200"); // enough to buy and photograph
        }
        std::ofstream(dir + "/random.txt") << randomPlay(seed);
        testsupport::RunResult r = testsupport::runProgramAt(
            PIRULANDA_BINARY, dir,
            "--headless --seed " + std::to_string(seed) + " --script '" + dir +
                "/random.txt' --trace trace.jsonl --storage '" + storage + "'");
        ASSERT_EQ(r.code, 0) << r.err;

        EXPECT_TRUE(events(dir, "error").empty()) << events(dir, "error").front().toJson();
        for (const Value& reply : events(dir, "service"))
            EXPECT_EQ(reply.get("status").text(), "success") << reply.toJson();
        for (const Value& game : events(dir, "minigame"))
            if (game.get("phase").text() == "start") gamesReached.insert(game.get("name").text());

        platform::Database db(storage + "/pirulanda.db", platform::Database::OpenMode::ReadOnly);
        EXPECT_EQ(db.prepare("PRAGMA integrity_check").one().get("integrity_check").text(), "ok");
        Value user = db.prepare("SELECT user_stars, user_points FROM user").one();
        EXPECT_GE(user.get("user_stars").asInt(), 0);
        EXPECT_GE(user.get("user_points").asInt(), 0);
    }
    // The gestures reach beyond the map: several of the club's games were played (five
    // with these seeds today; fewer than three would mean the walk no longer plays). The
    // shorter play under the sanitizers reaches fewer.
    EXPECT_GE(gamesReached.size(), testsupport::lengthFor(3u, 1u))
        << "games reached: " << gamesReached.size();
}
