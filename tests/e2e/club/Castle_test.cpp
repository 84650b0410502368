// The castle's two games played through the built program, as a child would: the cake
// factory (a cake that matches the wish, one with a wrong topping, one all wrong; the lever
// while an arm works and in the first two seconds) and the memory game (level 0 finished
// fast, a third card during the pause, then the next levels). Both games draw at random,
// and a run with the same seed from the same storage folder draws the same: a first run
// reads what was drawn (the wish from the trace, the cards from a dump), a second plays it.
#include "ClubRun.h"
#include "platform/dyn/Value.h"
#include "platform/geom/Point.h"
#include "platform/sql/Database.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

using namespace testsupport;
using namespace clubrun;
using platform::Value;
namespace fs = std::filesystem;

namespace {

// A storage folder with a member who has an avatar and has finished the tutorial.
void makeMember(const std::string& dir, const std::string& storage) {
    ASSERT_EQ(play(dir, "startup.txt", storage).code, 0);
    platform::Database db(storage + "/pirulanda.db");
    db.exec("INSERT INTO useravatar (user_id, avatar_id, color) VALUES (1, 9, '0xFABFAC'), "
            "(1, 21, '0xffbb17'), (1, 15, '0x3a7bd5'), (1, 16, NULL), (1, 25, NULL)");
    db.exec("DELETE FROM usertutorial");
    db.exec("INSERT INTO usertutorial (user_id, tutorial_stage) VALUES (1, 3)");
}

// Runs a script made of one of this folder's scripts and more lines, from a copy of the
// member's storage folder, in a folder of its own.
struct ScriptRun {
    std::string dir, storage;
    RunResult result;
};

// The screenshots of a run are copied to $PIRULANDA_SHOTS/<name>-<file> when it is set, for
// a look at the games (the test's own folder goes away when it passes).
void keepShots(const ScriptRun& run, const std::string& name) {
    const char* shots = std::getenv("PIRULANDA_SHOTS");
    if (!shots || !*shots) return;
    fs::create_directories(shots);
    for (const auto& e : fs::directory_iterator(run.dir))
        if (e.path().extension() == ".png")
            fs::copy_file(e.path(), fs::path(shots) / (name + "-" + e.path().filename().string()),
                          fs::copy_options::overwrite_existing);
}

ScriptRun playFrom(const std::string& base, const std::string& member, const std::string& name,
                   const std::string& start, const std::string& more) {
    ScriptRun run{base + "/" + name, base + "/" + name + "/storage", {}};
    fs::create_directories(run.dir);
    fs::copy(member, run.storage, fs::copy_options::recursive);
    writeFile(run.dir + "/script.txt", readFile(SCRIPTS + start) + more);
    run.result =
        runProgram(run.dir, "--headless --seed 7 --script '" + run.dir +
                                "/script.txt' --trace trace.jsonl --storage '" + run.storage + "'");
    keepShots(run, name);
    return run;
}

std::vector<Value> minigame(const std::string& dir, const std::string& phase) {
    std::vector<Value> out;
    for (const Value& e : events(dir, "minigame"))
        if (e.get("phase").text() == phase) out.push_back(e);
    return out;
}

int64_t stored(const std::string& storage, const char* column) {
    return rows(storage, std::string("SELECT ") + column + " FROM user WHERE user_id = 1")
        .at(0)
        .get(column)
        .asInt();
}

// Whether a visible object of that name stands with its centre below `y` (the conveyor's
// cake, not the wish in the balloon).
bool shownBelow(const std::string& dumpFile, const std::string& name, double y) {
    Value objects = Value::parseJson(readFile(dumpFile)).get("objects");
    for (size_t i = 0; i < objects.size(); ++i) {
        Value b = objects.at(i).get("bounds");
        if (objects.at(i).get("name").text() == name &&
            b.get("y").asNumber() + b.get("height").asNumber() / 2 > y)
            return true;
    }
    return false;
}

// Times (ms after `from`) of the sounds of that name and of the log lines with that text.
std::vector<int64_t> timesOf(const std::string& dir, const std::string& ev, const char* member,
                             const std::string& value, int64_t from) {
    std::vector<int64_t> out;
    for (const Value& e : events(dir, ev)) {
        bool played = ev != "sound" || e.get("action").text() == "play";
        if (played && e.get(member).text() == value && e.get("t").asInt() >= from)
            out.push_back(e.get("t").asInt() - from);
    }
    return out;
}

// ---- the cake factory ----

// The first points win a shoe: its window is closed, and the reveal is looked at once it
// has ended.
// The shoe these stars win is told after the last star and the count-up.
const std::string SEE_RESULT =
    "until window within 10000\nwait 300\ntap @btnOk\nwait 1500\nscreenshot result.png\n";
const std::string SEE_RESULT_NO_SHOE = "wait 5200\nscreenshot result.png\n";

class CastleCake : public testing::Test {
protected:
    void SetUp() override {
        member = folder.str() + "/member";
        makeMember(folder.str(), member);
        // What the friend wishes for this seed and this storage.
        ScriptRun look = playFrom(folder.str(), member, "look", "castle_cake.txt", "quit\n");
        ASSERT_EQ(look.result.code, 0) << look.result.err;
        auto start = minigame(look.dir, "start");
        ASSERT_EQ(start.size(), 1u);
        wish = start[0].get("wish");
        ASSERT_TRUE(wish.get("flavor").isText()) << wish.toJson();
    }

    // The lines that choose the four values, a step after the other: the first menu opens
    // 2.5 s after the start, each next one 2.7 s after a choice.
    static std::string choose(const std::vector<std::string>& values, const std::string& between,
                              bool winsShoe) {
        static const char* menus[] = {"flavor", "form", "topping", "ornaments"};
        std::string script = "wait 2800\n";
        for (size_t i = 0; i < 4; ++i) {
            script += "tap @" + std::string(menus[i]) + "." + values[i] + "\n";
            if (i == 0) script += between;
            if (i < 3) script += "wait 3200\n";
        }
        return script + "until minigame CakeMount within 10000\n" +
               (winsShoe ? SEE_RESULT : SEE_RESULT_NO_SHOE);
    }
    std::vector<std::string> wished() const {
        return {wish.get("flavor").text(), wish.get("form").text(), wish.get("topping").text(),
                wish.get("ornament").text()};
    }
    static std::string other(const std::vector<const char*>& list, const std::string& not_) {
        for (const char* value : list)
            if (value != not_) return value;
        return "";
    }

    TempFolder folder{"castle_cake"};
    std::string member;
    Value wish;
};

TEST_F(CastleCake, ACakeThatMatchesTheWishEarnsFiveStarsAndTheListShowsFourRightMarks) {
    std::vector<std::string> v = wished();
    // The cake takes its flavour as raw dough at step 1 and its form only when the arm of
    // step 2 works: dumps between.
    std::string script =
        "wait 2800\ntap @flavor." + v[0] +
        "\nwait 3100\ndump after1.json\nscreenshot step2.png\ntap @form." + v[1] +
        "\nwait 150\ndump before2.json\nwait 500\ndump during2.json\n"
        "screenshot arm.png\nwait 2450\ntap @topping." +
        v[2] + "\nwait 3200\nscreenshot step4.png\ntap @ornaments." + v[3] +
        "\nuntil minigame CakeMount within 10000\n" + SEE_RESULT +
        "tap @saveAlbum\nwait 500\ntap @btnYes\nuntil service SaveAlbum within 5000\n"
        "wait 2500\ntap @back\nuntil scene PlaceCastle within 5000\nquit\n";
    ScriptRun run = playFrom(folder.str(), member, "right", "castle_cake.txt", script);
    ASSERT_EQ(run.result.code, 0) << run.result.err;
    EXPECT_TRUE(events(run.dir, "error").empty()) << run.result.err;

    auto result = minigame(run.dir, "result");
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].get("stars").asInt(), 5);
    EXPECT_EQ(result[0].get("wrong").toJson(), "[]");
    // Four right marks at 1.8, 2.6, 3.4 and 4.2 s, each with "EffectSucess" 0.4 s later;
    // the verdict's "EffectSucess" at 1.8 s.
    int64_t opened = result[0].get("t").asInt();
    std::vector<int64_t> marks;
    for (int n = 1; n <= 4; ++n) {
        auto t = timesOf(run.dir, "log", "text",
                         "CompareGameState: item " + std::to_string(n) + " certo", opened);
        ASSERT_EQ(t.size(), 1u) << n;
        marks.push_back(t[0]);
    }
    const int64_t expected[] = {1800, 2600, 3400, 4200};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_GE(marks[i], expected[i]);
        EXPECT_LT(marks[i], expected[i] + 34);
    }
    auto success = timesOf(run.dir, "sound", "name", "EffectSucess", opened);
    ASSERT_EQ(success.size(), 5u);
    for (size_t i = 0; i < 4; ++i) {
        int64_t after = expected[i] + 400;
        EXPECT_TRUE(std::any_of(success.begin(), success.end(), [&](int64_t t) {
            return t >= after && t < after + 34;
        })) << after;
    }
    EXPECT_TRUE(timesOf(run.dir, "sound", "name", "EffectFail", opened).empty());

    // The shoe these 25 points win is told after the last star and the HUD's count-up: in
    // the trace, the five stars' sounds and every tick of the count come before the unlock
    // window, which says its own words and is the only window until it is answered.
    auto unlocks = timesOf(run.dir, "window", "class", "WindowUnlock", opened);
    ASSERT_EQ(unlocks.size(), 1u);
    for (int n = 1; n <= 5; ++n) {
        auto star = timesOf(run.dir, "sound", "name", "EffectGiveStar" + std::to_string(n), opened);
        ASSERT_EQ(star.size(), 1u) << n;
        EXPECT_LT(star[0], unlocks[0]) << "star " << n;
    }
    // The count-up of five stars ticks once a number (the photo's count-down ticks later).
    auto ticks = timesOf(run.dir, "sound", "name", "EffectHudStar", opened);
    ASSERT_GE(ticks.size(), 5u);
    EXPECT_LT(ticks[4], unlocks[0]);
    // The marks of the list have come in too.
    EXPECT_LT(marks.back() + 400, unlocks[0] + 1);
    auto windows = events(run.dir, "window");
    auto unlock = std::find_if(windows.begin(), windows.end(), [](const Value& w) {
        return w.get("class").text() == "WindowUnlock";
    });
    ASSERT_NE(unlock, windows.end());
    EXPECT_EQ(unlock->get("text").text(), "Parabéns, você liberou um sapatinho novo!");
    // `back` of the result window returns to the castle, and the game has ended.
    EXPECT_EQ(minigame(run.dir, "end").size(), 1u);

    // The raw dough of the chosen flavour after step 1; the form once the arm works.
    const double belt = 300; // the conveyor's cake stands below, the wish above
    EXPECT_TRUE(shownBelow(run.dir + "/after1.json", "Pasta" + v[0], belt));
    EXPECT_TRUE(shownBelow(run.dir + "/before2.json", "Pasta" + v[0], belt));
    EXPECT_FALSE(shownBelow(run.dir + "/before2.json", "Template" + v[1], belt));
    EXPECT_TRUE(shownBelow(run.dir + "/during2.json", "Template" + v[1], belt));
    EXPECT_FALSE(shownBelow(run.dir + "/during2.json", "Pasta" + v[0], belt));

    // The photo of the child's cake, for 5 stars, in the album of the cake factory.
    Value photos = rows(run.storage, "SELECT userPhotos_game FROM userphotos WHERE user_id = 1");
    ASSERT_EQ(photos.size(), 1u);
    EXPECT_EQ(photos.at(0).get("userPhotos_game").text(), "CakeMount");

    // 5 stars and 25 points, saved at once (less the photo's 5); the next start shows them.
    EXPECT_EQ(stored(run.storage, "user_stars"), 10);
    EXPECT_EQ(stored(run.storage, "user_points"), 25);
    RunResult again = play(run.dir, "castle_restart.txt", run.storage);
    ASSERT_EQ(again.code, 0) << again.err;
    Value dump = Value::parseJson(readFile(run.dir + "/map.json"));
    EXPECT_EQ(dump.get("playerData").get("userData").get("user_stars").asInt(), 10);
    EXPECT_EQ(dump.get("playerData").get("userData").get("user_points").asInt(), 25);
}

TEST_F(CastleCake, WrongItemsCostAStarEachAndTheLeverWhileAnArmWorksChangesNothing) {
    std::vector<std::string> v = wished();
    struct Case {
        const char* what;
        std::vector<std::string> cake;
        std::string between; // after the first choice
        int stars;
        std::string wrong;
    } cases[] = {
        {"a wrong topping",
         {v[0], v[1], other({"Black", "Blue", "Green"}, v[2]), v[3]},
         "wait 300\ntap @alavanca\n",
         4,
         "[3]"},
        {"all wrong",
         {other({"Chocolate", "Cream"}, v[0]), other({"Heart", "Star"}, v[1]),
          other({"Black", "Blue"}, v[2]), other({"Candle", "Cherry"}, v[3])},
         "",
         1,
         "[1,2,3,4]"},
    };
    for (const Case& c : cases) {
        // Four stars are 20 points, the first shoe. After the last case, `next` makes a new
        // cake for a new friend.
        std::string script = choose(c.cake, c.between, c.stars >= 4) +
                             (c.stars == 1 ? "tap @next\nwait 3000\ndump next.json\n" : "") +
                             "quit\n";
        // The lever line waits 300 ms: the rest of the script is that much later.
        ScriptRun run = playFrom(folder.str(), member, c.stars == 4 ? "topping" : "allwrong",
                                 "castle_cake.txt", script);
        ASSERT_EQ(run.result.code, 0) << c.what << ": " << run.result.err;
        auto result = minigame(run.dir, "result");
        ASSERT_EQ(result.size(), 1u) << c.what;
        EXPECT_EQ(result[0].get("stars").asInt(), c.stars) << c.what;
        EXPECT_EQ(result[0].get("wrong").toJson(), c.wrong) << c.what;
        EXPECT_EQ(stored(run.storage, "user_stars"), 10 + c.stars) << c.what;
        EXPECT_EQ(stored(run.storage, "user_points"), 5 * c.stars) << c.what;
        int64_t start = minigame(run.dir, "start")[0].get("t").asInt();
        int64_t opened = result[0].get("t").asInt();
        auto fails = timesOf(run.dir, "sound", "name", "EffectFail", start);
        if (c.stars == 1) {
            auto starts = minigame(run.dir, "start");
            ASSERT_EQ(starts.size(), 2u) << "next did not start a new cake";
            EXPECT_TRUE(starts[1].get("wish").isObject());
            EXPECT_EQ(Value::parseJson(readFile(run.dir + "/next.json")).get("state").text(),
                      "CakeMountGameState");
        }
        if (!c.between.empty()) {
            // The lever while the arm works: "EffectFail" and nothing else (the cake goes on).
            ASSERT_FALSE(fails.empty()) << c.what;
            EXPECT_LT(fails[0], opened - start) << c.what;
        }
    }
}

TEST_F(CastleCake, TheLeverInTheFirstTwoSecondsStartsAgainFromTheRawDough) {
    std::vector<std::string> v = wished();
    // Pulled at 1 s: "EffectSucess", the first menu 0.5 s + one conveyor move later, which
    // is before the first step would have come without it (2.5 s).
    std::string script = "wait 1000\ntap @alavanca\nwait 100\ndump lever.json\nwait 1150\n"
                         "screenshot menu1.png\ntap @flavor." +
                         v[0] + "\nwait 3200\ntap @form." + v[1] + "\nwait 3200\ntap @topping." +
                         v[2] + "\nwait 3200\ntap @ornaments." + v[3] +
                         "\nuntil minigame CakeMount within 10000\nquit\n";
    ScriptRun run = playFrom(folder.str(), member, "lever", "castle_cake.txt", script);
    ASSERT_EQ(run.result.code, 0) << run.result.err;
    int64_t start = minigame(run.dir, "start")[0].get("t").asInt();
    auto lever = timesOf(run.dir, "sound", "name", "EffectSucess", start);
    ASSERT_FALSE(lever.empty());
    EXPECT_LT(lever[0], 1200) << "the lever's sound";
    EXPECT_TRUE(contains(visibleNames(run.dir + "/lever.json"), "PastaRegular"));
    auto result = minigame(run.dir, "result");
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].get("stars").asInt(), 5);
}

// ---- the memory game ----

struct Deal {
    std::map<std::string, std::vector<platform::Point>> pairs; // key -> the two cards' centres
    std::set<double> rows;
    size_t cards = 0;
};

Deal dealOf(const std::string& dumpFile) {
    Deal deal;
    Value objects = Value::parseJson(readFile(dumpFile)).get("objects");
    for (size_t i = 0; i < objects.size(); ++i) {
        Value o = objects.at(i);
        if (o.get("class").text() != "Card") continue;
        Value b = o.get("bounds");
        platform::Point centre{b.get("x").asNumber() + b.get("width").asNumber() / 2,
                               b.get("y").asNumber() + b.get("height").asNumber() / 2};
        deal.pairs[o.get("name").text()].push_back(centre);
        deal.rows.insert(std::round(centre.y));
        ++deal.cards;
    }
    return deal;
}

std::string tapAt(const platform::Point& p) {
    return "tap " + std::to_string(int(std::lround(p.x))) + " " +
           std::to_string(int(std::lround(p.y))) + "\n";
}

// Turns every pair, the first with a third card tapped during the pause, and waits for the
// result.
std::string playDeal(const Deal& deal) {
    // The cards take presses once the screen's transition has ended.
    std::string script = "wait 1000\n";
    bool first = true;
    for (const auto& [key, cards] : deal.pairs) {
        script += tapAt(cards[0]) + "wait 300\n" + tapAt(cards[1]);
        if (first) {
            // Another card during the pause: ignored.
            for (const auto& [otherKey, others] : deal.pairs)
                if (otherKey != key) {
                    script += "wait 300\n" + tapAt(others[0]);
                    break;
                }
            first = false;
        }
        script += "wait 1500\n";
        if (deal.pairs.size() > 1 && script.find("screenshot pairs.png") == std::string::npos)
            script += "screenshot pairs.png\n";
    }
    return script + "until minigame memory within 5000\nwait 4000\n";
}

TEST(CastleMemory, LevelZeroFinishedFastEarnsFiveStarsAndNextDealsTheNextLevels) {
    TempFolder folder("castle_memory");
    std::string member = folder.str() + "/member";
    makeMember(folder.str(), member);
    const std::string look = "wait 1000\ndump deal.json\nscreenshot deal.png\nquit\n";

    ScriptRun first = playFrom(folder.str(), member, "level0", "castle_memory.txt", look);
    ASSERT_EQ(first.result.code, 0) << first.result.err;
    Deal deal0 = dealOf(first.dir + "/deal.json");
    EXPECT_EQ(deal0.cards, 8u);
    EXPECT_EQ(deal0.rows.size(), 2u) << "two rows of four";
    ASSERT_EQ(deal0.pairs.size(), 4u);
    for (const auto& [key, cards] : deal0.pairs)
        EXPECT_EQ(cards.size(), 2u) << key;

    // Level 0 played, then next: level 1 deals 8 cards again.
    // The first points win a shoe: its window is closed first.
    std::string play0 =
        playDeal(deal0) + "tap @btnOk\nwait 500\nscreenshot result.png\ntap @next\n";
    const std::string nextGame = "until minigame memory within 10000\nwait 1500\n";
    ScriptRun second =
        playFrom(folder.str(), member, "level1", "castle_memory.txt", play0 + nextGame + look);
    ASSERT_EQ(second.result.code, 0) << second.result.err;
    EXPECT_TRUE(events(second.dir, "error").empty());
    auto results = minigame(second.dir, "result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].get("stars").asInt(), 5);
    // Every pair was found at its first try: the third card was not taken.
    int64_t start = minigame(second.dir, "start")[0].get("t").asInt();
    EXPECT_TRUE(timesOf(second.dir, "sound", "name", "EffectFail", start).empty());
    EXPECT_EQ(timesOf(second.dir, "sound", "name", "EffectSucess", start).size(), 4u);
    Deal deal1 = dealOf(second.dir + "/deal.json");
    EXPECT_EQ(deal1.cards, 8u);
    EXPECT_EQ(deal1.rows.size(), 2u);
    EXPECT_EQ(stored(second.storage, "user_stars"), 15);
    EXPECT_EQ(stored(second.storage, "user_points"), 25);

    // Levels 0 and 1 played: level 2 deals 12 cards in two rows of six.
    ScriptRun third =
        playFrom(folder.str(), member, "level2", "castle_memory.txt",
                 play0 + nextGame + playDeal(deal1) + "tap @next\n" + nextGame + look);
    ASSERT_EQ(third.result.code, 0) << third.result.err;
    Deal deal2 = dealOf(third.dir + "/deal.json");
    EXPECT_EQ(deal2.cards, 12u);
    EXPECT_EQ(deal2.rows.size(), 2u);
    EXPECT_EQ(minigame(third.dir, "result").size(), 2u);

    // The game's own `back` returns to the castle.
    ScriptRun leave = playFrom(folder.str(), member, "leave", "castle_memory.txt",
                               "wait 1000\ntap @back\nuntil scene PlaceCastle within 5000\nquit\n");
    ASSERT_EQ(leave.result.code, 0) << leave.result.err;
    EXPECT_EQ(minigame(leave.dir, "end").size(), 1u);
    EXPECT_TRUE(minigame(leave.dir, "result").empty());
}

// A child on the Castle's stage of the tutorial reads the memory game's two hints for half
// a minute each, then finds every pair at once: the reading cost no star.
TEST(CastleMemory, ReadingTheTutorialsHintsCostsNoStar) {
    TempFolder folder("castle_memory_hints");
    std::string member = folder.str() + "/member";
    makeMember(folder.str(), member);
    {
        platform::Database db(member + "/pirulanda.db");
        db.exec("UPDATE usertutorial SET tutorial_stage = 2");
    }
    ScriptRun look = playFrom(folder.str(), member, "look", "castle_memory.txt",
                              "wait 1500\ndump deal.json\nquit\n");
    ASSERT_EQ(look.result.code, 0) << look.result.err;
    Deal deal = dealOf(look.dir + "/deal.json");
    ASSERT_EQ(deal.pairs.size(), 4u);
    const std::string hints = "wait 30000\ntap @btnOk\nwait 30000\ntap @btnOk\n";
    ScriptRun played =
        playFrom(folder.str(), member, "played", "castle_memory.txt", hints + playDeal(deal));
    ASSERT_EQ(played.result.code, 0) << played.result.err;
    size_t hintsShown = 0;
    for (const Value& w : events(played.dir, "window"))
        hintsShown += w.get("title").text() == "Tutorial";
    EXPECT_EQ(hintsShown, 2u) << "the two hints";
    auto results = minigame(played.dir, "result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].get("stars").asInt(), 5);
}

} // namespace
