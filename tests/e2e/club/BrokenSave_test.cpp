// A broken saved game (the working database is not a database): the club opens its title,
// play tells the child that the game cannot be opened instead of entering an empty club,
// and the broken file is left exactly as it was, for an adult to look at.
#include "ClubRun.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace testsupport;
using namespace clubrun;
using platform::Value;

TEST(ClubBrokenSave, PlayShowsAnErrorAndTheFileIsLeftAlone) {
    testsupport::TempFolder folder("club_broken");
    std::string dir = folder.str();
    std::string storage = dir + "/storage";
    std::filesystem::create_directories(storage);
    const std::string garbage = "this is not a database, but it was someone's saved game";
    writeFile(storage + "/pirulanda.db", garbage);

    RunResult r = play(dir, "broken_save.txt", storage);
    ASSERT_EQ(r.code, 0) << r.err;
    bool loadFailed = false;
    for (const Value& e : events(dir, "service"))
        loadFailed = loadFailed ||
                     (e.get("name").text() == "loadCharacter" && e.get("status").text() == "error");
    EXPECT_TRUE(loadFailed);
    std::vector<Value> windows = events(dir, "window");
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].get("class").text(), "WindowMessageError");
    EXPECT_EQ(windows[0].get("title").text(), "Ops!");
    EXPECT_EQ(Value::parseJson(readFile(dir + "/pressed.json")).get("state").text(),
              "LoginGameState");
    EXPECT_EQ(readFile(storage + "/pirulanda.db"), garbage);
}
