// The puzzle played headless through the built program. A first run walks into the
// Petshop, starts the puzzle and dumps the dealt pieces; the same run is then replayed
// (same seed, same steps, so the same deal) and goes on with pointer steps computed from
// that dump: one piece let go 5 units right of its place stays loose, is taken again and
// snaps 4 units off; every other piece is taken home; the result shows 5 stars and "play
// again" starts level 2.
#include "ClubRun.h"
#include "platform/dyn/Value.h"
#include "platform/sql/Database.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

using namespace testsupport;
using platform::Value;

using namespace clubrun;

namespace {

struct Box {
    double x, y, w, h;
    double cx() const { return x + w / 2; }
    double cy() const { return y + h / 2; }
};

std::map<std::string, Box> boundsOf(const std::string& dumpFile) {
    std::map<std::string, Box> out;
    Value objects = Value::parseJson(readFile(dumpFile)).get("objects");
    for (size_t i = 0; i < objects.size(); ++i) {
        Value o = objects.at(i);
        Value b = o.get("bounds");
        // The first (topmost) object of a name is the one a script reaches by name.
        out.emplace(o.get("name").text(),
                    Box{b.get("x").asNumber(), b.get("y").asNumber(), b.get("width").asNumber(),
                        b.get("height").asNumber()});
    }
    return out;
}

// The loose pieces from the top of the heaps down, as the dump lists them.
std::vector<int> loosePiecesTopDown(const std::string& dumpFile) {
    std::vector<int> out;
    Value objects = Value::parseJson(readFile(dumpFile)).get("objects");
    for (size_t i = 0; i < objects.size(); ++i) {
        std::string name = objects.at(i).get("name").text();
        if (name.size() > 1 && name[0] == 'p' &&
            std::isdigit(static_cast<unsigned char>(name[1]))) {
            int n = std::stoi(name.substr(1));
            if (n > 2) out.push_back(n);
        }
    }
    return out;
}

std::string at(double x, double y) {
    return std::to_string(long(std::lround(x))) + " " + std::to_string(long(std::lround(y)));
}

size_t count(const std::vector<Value>& trace, const std::string& ev, const std::string& name) {
    return size_t(std::count_if(trace.begin(), trace.end(), [&](const Value& e) {
        return e.get("ev").text() == ev && e.get("name").text() == name;
    }));
}

size_t logs(const std::vector<Value>& trace, const std::string& part) {
    return size_t(std::count_if(trace.begin(), trace.end(), [&](const Value& e) {
        return e.get("ev").text() == "log" && e.get("text").text().find(part) != std::string::npos;
    }));
}

} // namespace

TEST(ClubPuzzle, ALevelOnePuzzleIsPutTogetherForFiveStarsAndPlayAgainStartsLevelTwo) {
    testsupport::TempFolder folder("club_puzzle");
    std::string dir = folder.str();
    std::string storage = dir + "/storage";
    prepareMemberPastTutorial(dir, storage);
    std::filesystem::copy(storage, dir + "/fresh", std::filesystem::copy_options::recursive);

    RunResult r = play(dir, "puzzle_deal.txt", storage);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(events(dir, "error").empty()) << r.err;
    std::vector<std::string> start = visibleNames(dir + "/start.json");
    EXPECT_TRUE(contains(start, "PuzzleStart"));
    EXPECT_FALSE(contains(start, "p3")) << "pieces before the press on the time bar";
    std::vector<int> loose = loosePiecesTopDown(dir + "/dealt.json");
    EXPECT_EQ(loose.size(), 13u);
    EXPECT_TRUE(contains(visibleNames(dir + "/dealt.json"), "progressBar"));

    // The replay: the same steps, then the pieces.
    std::map<std::string, Box> b = boundsOf(dir + "/dealt.json");
    std::string script = readFile(SCRIPTS + "puzzle_deal.txt");
    // A piece of the top row (its place lies on the board's top edge) is let go 5 units
    // right of its place, coming from further right so that no step passes closer.
    int tested = 0;
    for (int n : loose)
        if (n <= 5) {
            tested = n;
            break;
        }
    ASSERT_NE(tested, 0);
    size_t done = 0;
    for (int n : loose) {
        std::string p = "p" + std::to_string(n), slot = "slot" + std::to_string(n);
        double px = std::lround(b[p].cx()), py = std::lround(b[p].cy());
        double dx = std::lround(b[slot].cx() - b[p].cx()),
               dy = std::lround(b[slot].cy() - b[p].cy());
        if (n == tested) {
            script += "press " + at(px, py) + "\nwait 100\n";
            script += "move " + at(px + dx + 80, py + dy) + "\nwait 100\n";
            script += "move " + at(px + dx + 5, py + dy) + "\nwait 100\n";
            script += "release " + at(px + dx + 5, py + dy) + "\nwait 300\n";
            script += "dump loose.json\n";
            // Taken again where it lies, and brought 4 units right and below its place.
            script += "press " + at(px + dx + 5, py + dy) + "\nwait 100\n";
            script += "move " + at(px + dx + 4, py + dy + 4) + "\nwait 100\n";
            script += "release " + at(px + dx + 4, py + dy + 4) + "\nwait 300\n";
        } else {
            script += "drag " + at(px, py) + " " + at(px + dx, py + dy) + " 300\nwait 200\n";
        }
        if (++done == 7) script += "screenshot half.png\n";
    }
    // The first points of this member win a pair of shoes: its window comes first.
    script += "until sound EffectVictory within 3000\nwait 6000\ndump result.json\n"
              "tap @btnOk\nwait 1000\nscreenshot result.png\ntap @next\n"
              "until state PuzzleGameState within 10000\nwait 3000\ndump level2.json\n";
    writeFile(dir + "/play.txt", script);
    std::filesystem::remove_all(storage);
    std::filesystem::copy(dir + "/fresh", storage, std::filesystem::copy_options::recursive);
    r = runProgram(dir, "--headless --seed 7 --script play.txt --trace trace.jsonl --storage '" +
                            storage + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<Value> trace = traceOf(dir);
    EXPECT_TRUE(events(dir, "error").empty()) << r.err;

    // Let go 5 units off, the piece stayed where it was dropped.
    std::map<std::string, Box> l = boundsOf(dir + "/loose.json");
    std::string p = "p" + std::to_string(tested), slot = "slot" + std::to_string(tested);
    EXPECT_DOUBLE_EQ(l[p].x, l[slot].x + 5);
    EXPECT_DOUBLE_EQ(l[p].y, l[slot].y);

    // Every piece snapped (one success sound each), the result opened with 5 stars.
    EXPECT_EQ(count(trace, "sound", "EffectSucess"), 13u);
    EXPECT_EQ(count(trace, "sound", "EffectVictory"), 1u);
    EXPECT_EQ(logs(trace, "[PuzzleGameState] fim em"), 1u);
    EXPECT_EQ(logs(trace, "5 estrelas"), 1u);
    std::vector<std::string> phases;
    for (const Value& e : events(dir, "minigame")) {
        EXPECT_EQ(e.get("name").text(), "puzzleGame");
        phases.push_back(e.get("phase").text());
        if (phases.back() == "result") {
            EXPECT_EQ(e.get("stars").asInt(), 5);
        }
    }
    EXPECT_EQ(phases, (std::vector<std::string>{"start", "result", "end", "start"}));
    Value result = Value::parseJson(readFile(dir + "/result.json"));
    EXPECT_EQ(result.get("playerData").get("userData").get("user_stars").asInt(), 10 + 5);
    EXPECT_TRUE(contains(visibleNames(dir + "/result.json"), "PuzzleResult"));
    Value row = rows(storage, "SELECT user_stars, user_points FROM user WHERE user_id = 1").at(0);
    EXPECT_EQ(row.get("user_stars").asInt(), 15);
    EXPECT_EQ(row.get("user_points").asInt(), 25);
    // "Play again": the next level, a new puzzle on its start screen.
    EXPECT_EQ(logs(trace, "[PuzzleGameState] nível 2: 15 peças"), 1u);
    EXPECT_EQ(Value::parseJson(readFile(dir + "/level2.json")).get("state").text(),
              "PuzzleGameState");
    EXPECT_TRUE(contains(visibleNames(dir + "/level2.json"), "PuzzleStart"));
    for (const char* shot : {"start.png", "dealt.png", "half.png", "result.png"})
        EXPECT_TRUE(std::filesystem::exists(dir + "/" + shot)) << shot;
}

// A piece let go on the HUD's stars strip and past each edge of the stage comes back each
// time wholly onto the window's card, below the time bar and clear of the HUD, and the
// puzzle still ends with its stars.
TEST(ClubPuzzle, APieceDroppedOnTheStarsOrOffEachEdgeComesBackAndThePuzzleEnds) {
    testsupport::TempFolder folder("club_puzzle_drops");
    std::string dir = folder.str();
    std::string storage = dir + "/storage";
    prepareMemberPastTutorial(dir, storage);
    RunResult r = play(dir, "puzzle_drops.txt", storage);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(events(dir, "error").empty()) << r.err;
    for (const char* dump :
         {"on_stars.json", "off_left.json", "off_right.json", "off_top.json", "off_bottom.json"}) {
        std::map<std::string, Box> b = boundsOf(dir + "/" + dump);
        const Box &piece = b["p3"], &card = b["card"], &stars = b["qtdStars"];
        const Box& timeBar = b["timeBar"];
        EXPECT_GE(piece.x, card.x) << dump;
        EXPECT_LE(piece.x + piece.w, card.x + card.w) << dump;
        EXPECT_GE(piece.y, timeBar.y + timeBar.h) << dump << ": under the time bar";
        EXPECT_LE(piece.y + piece.h, card.y + card.h) << dump;
        EXPECT_GE(piece.y, stars.y + stars.h) << dump << ": under the HUD's stars";
    }
    std::vector<Value> trace = traceOf(dir);
    EXPECT_EQ(count(trace, "sound", "EffectSucess"), 13u);
    int results = 0;
    for (const Value& e : events(dir, "minigame"))
        if (e.get("phase").text() == "result") {
            ++results;
            EXPECT_EQ(e.get("stars").asInt(), 5);
        }
    EXPECT_EQ(results, 1);
}
