// A damaged saved game at start-up: set aside under a dated name, exactly as it was, for an
// adult to look at; the last good copy of the previous start comes back, or a new game
// when there is none; the title tells the child which, and play goes on.
#include "ClubRun.h"
#include "StartingFolders.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace testsupport;
using namespace clubrun;
using platform::Value;

namespace {

std::vector<std::string> setAside(const std::string& storage) {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(storage))
        if (entry.path().filename().string().rfind("pirulanda.db.danificado-", 0) == 0)
            out.push_back(entry.path().string());
    return out;
}

} // namespace

TEST(ClubBrokenSave, WithoutAGoodCopyANewGameStartsAndTheChildIsTold) {
    testsupport::TempFolder folder("club_broken");
    std::string dir = folder.str();
    std::string storage = dir + "/storage";
    prepareBrokenSave(dir, storage);

    RunResult r = play(dir, "broken_save.txt", storage);
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<Value> windows = events(dir, "window");
    ASSERT_GE(windows.size(), 1u);
    EXPECT_EQ(windows[0].get("class").text(), "WindowMessageError");
    EXPECT_NE(windows[0].get("text").text().find("jogo novo"), std::string::npos);
    // A new member: play leads to avatar creation.
    EXPECT_EQ(Value::parseJson(readFile(dir + "/pressed.json")).get("state").text(),
              "AvatarGameState");
    std::vector<std::string> aside = setAside(storage);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), BROKEN_SAVE);
}

TEST(ClubBrokenSave, TheLastGoodCopyComesBackWithThePreviousStartsProgress) {
    testsupport::TempFolder folder("club_recovered");
    std::string dir = folder.str();
    std::string storage = dir + "/storage";
    // A first start, whose run then earns 33 stars; a second start loads and keeps them,
    // its run earns one more; then the file is emptied.
    ASSERT_EQ(play(dir, "startup.txt", storage).code, 0);
    {
        platform::Database db(storage + "/pirulanda.db");
        db.exec("UPDATE user SET user_stars = 33 WHERE user_id = 1;");
    }
    ASSERT_EQ(play(dir, "startup.txt", storage).code, 0); // keeps 33 as the good copy
    {
        platform::Database db(storage + "/pirulanda.db");
        db.exec("UPDATE user SET user_stars = 34 WHERE user_id = 1;");
    }
    writeFile(storage + "/pirulanda.db", "");
    std::filesystem::remove(storage + "/pirulanda.db-wal");

    RunResult r = play(dir, "broken_save.txt", storage);
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<Value> windows = events(dir, "window");
    ASSERT_GE(windows.size(), 1u);
    EXPECT_EQ(windows[0].get("class").text(), "WindowMessage");
    EXPECT_EQ(windows[0].get("title").text(), "Jogo recuperado");
    Value player = rows(storage, "SELECT user_stars FROM user").at(0);
    EXPECT_EQ(player.get("user_stars").asInt(), 33);
    ASSERT_EQ(setAside(storage).size(), 1u);
    // Told and closed: nothing is owed any more.
    EXPECT_FALSE(std::filesystem::exists(storage + "/pirulanda.recuperado"));
}

TEST(ClubBrokenSave, AMessageNotClosedIsToldAgainAtTheNextStart) {
    testsupport::TempFolder folder("club_owed");
    std::string dir = folder.str();
    std::string storage = dir + "/storage";
    ASSERT_EQ(play(dir, "startup.txt", storage).code, 0); // keeps the good copy
    writeFile(storage + "/pirulanda.db", "");
    std::filesystem::remove(storage + "/pirulanda.db-wal");
    // The recovering start ends on its title, the message never closed.
    ASSERT_EQ(play(dir, "startup.txt", storage).code, 0);
    RunResult r = play(dir, "broken_save.txt", storage);
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<Value> windows = events(dir, "window");
    ASSERT_GE(windows.size(), 1u);
    EXPECT_EQ(windows[0].get("title").text(), "Jogo recuperado");
}
