// A member who already has an avatar plays into the world through the built program: the
// intro, the map with the welcome message, the House and back, and the tutorial stage
// saved in the working database. The screenshots are kept for a look.
#include "ClubRun.h"
#include "StartingFolders.h"
#include "platform/dyn/Value.h"
#include "platform/sql/Database.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace testsupport;
using platform::Value;

using namespace clubrun;

TEST(ClubWorld, AMemberWithAnAvatarWalksToTheHouseAndBackAndTheTutorialAdvances) {
    testsupport::TempFolder folder("club_world");
    std::string dir = folder.str();
    std::string storage = dir + "/storage";
    prepareMemberWithAvatar(dir, storage);

    RunResult r = play(dir, "world.txt", storage);
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<std::string> scenes;
    for (const Value& e : events(dir, "scene"))
        scenes.push_back(e.get("name").text());
    EXPECT_EQ(scenes,
              (std::vector<std::string>{"WorldAnimation", "WorldMap", "PlaceHouse", "WorldMap"}));
    EXPECT_TRUE(events(dir, "error").empty()) << r.err;

    EXPECT_TRUE(contains(visibleNames(dir + "/map.json"), "WinBemVindo"));
    std::vector<std::string> back = visibleNames(dir + "/back.json");
    EXPECT_FALSE(contains(back, "WinBemVindo")) << "the welcome message came back after the visit";
    EXPECT_TRUE(contains(back, "salonTutorialBox"));
    Value dump = Value::parseJson(readFile(dir + "/back.json"));
    EXPECT_EQ(dump.get("state").text(), "WorldMapGameState");
    EXPECT_EQ(dump.get("playerData").get("myTutorial").get("tutorial_stage").toJson(), "1");

    platform::Database db(storage + "/pirulanda.db", platform::Database::OpenMode::ReadOnly);
    Value row = db.prepare("SELECT tutorial_stage FROM usertutorial WHERE user_id = 1").one();
    EXPECT_EQ(row.get("tutorial_stage").toJson(), "1");
    for (const char* shot : {"intro.png", "map.png", "box.png", "house.png", "back.png"})
        EXPECT_TRUE(std::filesystem::exists(dir + "/" + shot)) << shot;
}

// Back to the map during a walk into a game, in the House and in the Salon (while the
// friend comes): no game opens, neither then nor in the Castle the child goes on to.
TEST(ClubWorld, LeavingAPlaceDuringAWalkIntoAGameOpensNoGame) {
    testsupport::TempFolder folder("club_walk_left");
    std::string dir = folder.str();
    std::string storage = dir + "/storage";
    prepareMemberPastTutorial(dir, storage);
    RunResult r = play(dir, "walk_left.txt", storage);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(events(dir, "error").empty()) << r.err;
    std::vector<std::string> scenes;
    for (const Value& e : events(dir, "scene"))
        scenes.push_back(e.get("name").text());
    EXPECT_EQ(scenes,
              (std::vector<std::string>{"WorldAnimation", "WorldMap", "PlaceHouse", "WorldMap",
                                        "PlaceSalon", "WorldMap", "PlaceCastle"}));
    for (const Value& e : events(dir, "state"))
        EXPECT_TRUE(e.get("name").text() == "LoginGameState" ||
                    e.get("name").text() == "WorldMapGameState")
            << e.get("name").text() << " opened";
    EXPECT_TRUE(events(dir, "minigame").empty());
    Value castle = Value::parseJson(readFile(dir + "/castle.json"));
    EXPECT_EQ(castle.get("state").text(), "WorldMapGameState");
    // The friend called for the Salon's manicure went with the walk.
    EXPECT_FALSE(castle.get("playerData").has("client"));
}
