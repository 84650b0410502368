// A child's whole first day through the built program, in one run: the avatar built and
// saved with its free photo, the intro, the welcome message with the House highlighted, a
// visit to the House, and the tutorial stage advanced and saved; then a second start goes
// from the title straight into the world with the saved look.
#include "ClubRun.h"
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

TEST(ClubFirstDay, AvatarThenWorldThenHouseAndTheTutorialAdvances) {
    testsupport::TempFolder folder("club_first_day");
    std::string dir = folder.str();
    std::string storage = dir + "/storage";
    RunResult r = play(dir, "first_day.txt", storage, 11);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(events(dir, "error").empty()) << r.err;

    std::vector<std::string> scenes;
    for (const Value& e : events(dir, "scene"))
        scenes.push_back(e.get("name").text());
    EXPECT_EQ(scenes,
              (std::vector<std::string>{"WorldAnimation", "WorldMap", "PlaceHouse", "WorldMap"}));

    // The welcome message stood over the map, with the House highlighted.
    Value welcome = Value::parseJson(readFile(dir + "/welcome.json"));
    bool sawWelcome = false;
    for (size_t i = 0; i < welcome.get("objects").size(); ++i)
        sawWelcome = sawWelcome || welcome.get("objects").at(i).get("name").text() == "WinBemVindo";
    EXPECT_TRUE(sawWelcome);

    platform::Database db(storage + "/pirulanda.db", platform::Database::OpenMode::ReadOnly);
    // The avatar: five parts, the chosen ones among them.
    Value parts = db.prepare("SELECT avatar_id, color FROM useravatar WHERE user_id = 1").all();
    EXPECT_EQ(parts.size(), 5u);
    // The free photo: a row and its file, and the stars untouched.
    Value photo = db.prepare("SELECT * FROM userphotos WHERE user_id = 1").one();
    ASSERT_TRUE(photo.isObject()) << "no photo row";
    bool file = false;
    for (const auto& e : std::filesystem::recursive_directory_iterator(storage + "/uploads"))
        file = file || e.path().extension() == ".png";
    EXPECT_TRUE(file);
    EXPECT_EQ(
        db.prepare("SELECT user_stars FROM user WHERE user_id = 1").one().get("user_stars").asInt(),
        10);
    // The tutorial moved on after the House.
    EXPECT_EQ(db.prepare("SELECT tutorial_stage FROM usertutorial WHERE user_id = 1")
                  .one()
                  .get("tutorial_stage")
                  .toJson(),
              "1");

    // The second start: straight into the world with the saved look.
    RunResult again = play(dir, "avatar_again.txt", storage, 11);
    ASSERT_EQ(again.code, 0) << again.err;
    Value played = Value::parseJson(readFile(dir + "/played.json"));
    EXPECT_NE(played.get("state").text(), "AvatarGameState");
    EXPECT_EQ(played.get("playerData").get("myAvatar").size(), 5u)
        << played.get("playerData").toJson();
}
