// The avatar creation played headless through the built program: a first-run child
// presses play, builds a look on the avatar screen and finishes; the look and the free
// photo are stored, and a second start goes from the title to the world map with it.
#include "ClubRun.h"
#include "platform/dyn/Value.h"
#include "platform/render/BitmapData.h"
#include "platform/sql/Database.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

using namespace testsupport;
using platform::Value;

using namespace clubrun;

namespace {

size_t countOf(const std::vector<Value>& trace, const std::string& ev, const std::string& name,
               const std::string& status = "") {
    return size_t(std::count_if(trace.begin(), trace.end(), [&](const Value& e) {
        return e.get("ev").text() == ev && e.get("name").text() == name &&
               (status.empty() || e.get("status").text() == status);
    }));
}

size_t logCount(const std::vector<Value>& trace, const std::string& part) {
    return size_t(std::count_if(trace.begin(), trace.end(), [&](const Value& e) {
        return e.get("ev").text() == "log" && e.get("text").text().find(part) != std::string::npos;
    }));
}

TEST(ClubAvatar, AFirstRunChildBuildsAnAvatarAndASecondStartGoesToTheMapWithIt) {
    testsupport::TempFolder folder("club_avatar");
    std::string dir = folder.str();
    std::string storage = dir + "/storage";
    RunResult r = play(dir, "avatar.txt", storage);
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<Value> trace = traceOf(dir);
    EXPECT_EQ(countOf(trace, "error", ""), 0u) << r.err;
    EXPECT_EQ(logCount(trace, "pedido do estado AvatarGameState"), 1u);

    // The screen as it opened: the starting look, the strips under their masks.
    Value start = Value::parseJson(readFile(dir + "/start.json"));
    EXPECT_EQ(start.get("state").text(), "AvatarGameState");
    std::vector<std::string> names;
    Value objects = start.get("objects");
    for (size_t i = 0; i < objects.size(); ++i)
        names.push_back(objects.at(i).get("name").text());
    for (const char* shown : {"WindowAvatar", "avatarFinalizar", "thumbPele5", "thumbCabelo10",
                              "thumbOlhos3", "proxCabelo", "avatarNome"})
        EXPECT_NE(std::find(names.begin(), names.end(), shown), names.end()) << shown;
    for (const char* hidden : {"back", "pallete", "antCabelo", "proxOlhos"})
        EXPECT_EQ(std::find(names.begin(), names.end(), hidden), names.end()) << hidden;

    // Finishing: one save, one free photo, the map asked for with its opening.
    EXPECT_EQ(countOf(trace, "service", "saveAvatar", "success"), 1u);
    EXPECT_EQ(countOf(trace, "service", "SaveAlbum", "success"), 1u);
    EXPECT_EQ(logCount(trace, "pedido do estado WorldMapGameState (WorldMap)"), 1u);
    Value finished = Value::parseJson(readFile(dir + "/finished.json"));
    EXPECT_EQ(finished.get("playerData").get("myAvatar").get("hair").get("avatar_alias").text(),
              "B_penteado");

    // What the taps chose: skin 4, hairstyle 2 in palette colour 6, eyes 3 in colour 3, nose 4.
    EXPECT_EQ(
        rows(storage,
             "SELECT avatar_id, color FROM useravatar WHERE user_id = 1 ORDER BY userAvatar_id")
            .toJson(),
        R"([{"avatar_id":9,"color":"0xCF9E81"},{"avatar_id":21,"color":"0x371a14"},)"
        R"({"avatar_id":20,"color":"0x5dce52"},{"avatar_id":18,"color":null},{"avatar_id":28,"color":null}])");
    Value photos = rows(
        storage, "SELECT userPhotos_game AS game, userPhotos_fileName AS file FROM userphotos");
    ASSERT_EQ(photos.size(), 1u);
    EXPECT_EQ(photos.at(0).get("game").text(), "AvatarGame");
    std::string photo = storage + "/uploads/AvatarGame/1/" + photos.at(0).get("file").text();
    ASSERT_TRUE(std::filesystem::exists(photo));
    auto picture = platform::BitmapData::loadPng(photo);
    ASSERT_TRUE(picture);
    EXPECT_GT(picture->width(), 100) << "the whole character";
    EXPECT_EQ(rows(storage, "SELECT user_stars FROM user WHERE user_id = 1")
                  .at(0)
                  .get("user_stars")
                  .toJson(),
              "10")
        << "the first photo is free";

    // A second start: play leads from the title to the world map with the saved look.
    testsupport::TempFolder folder2("club_avatar_again");
    std::string dir2 = folder2.str();
    r = play(dir2, "avatar_again.txt", storage);
    ASSERT_EQ(r.code, 0) << r.err;
    trace = traceOf(dir2);
    EXPECT_EQ(countOf(trace, "error", ""), 0u) << r.err;
    EXPECT_EQ(logCount(trace, "pedido do estado AvatarGameState"), 0u);
    EXPECT_EQ(logCount(trace, "pedido do estado WorldMapGameState (WorldMap"), 1u);
    Value title = Value::parseJson(readFile(dir2 + "/title.json"));
    Value look = title.get("playerData").get("myAvatar");
    EXPECT_EQ(look.get("skin").get("color").text(), "0xCF9E81");
    EXPECT_EQ(look.get("hair").get("avatar_alias").text(), "B_penteado");
    EXPECT_EQ(look.get("eyes").get("color").text(), "0x5dce52");
    EXPECT_EQ(look.get("nose").get("avatar_alias").text(), "D_nariz");
}

} // namespace
