// The album screen through the built program, after a child's first day: the avatar's free
// photo is shown, enlarged and deleted after the question (its file and row gone, the
// empty notice shown); with nine photos the arrows turn the two pages, and deleting the
// only photo of the second page brings the first page back.
#include "ClubRun.h"
#include "StartingFolders.h"
#include "platform/dyn/Value.h"
#include "platform/sql/Database.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace testsupport;
using namespace clubrun;
using platform::Value;
namespace fs = std::filesystem;

namespace {

int64_t photoRows(const std::string& storage) {
    return rows(storage, "SELECT count(*) AS n FROM userphotos").at(0).get("n").asInt();
}

std::vector<std::string> photosShown(const std::string& dumpFile) {
    std::vector<std::string> out;
    for (const std::string& name : visibleNames(dumpFile))
        if (name.rfind("photo", 0) == 0 && name != "photoHolder" && name != "photoSnap")
            out.push_back(name);
    return out;
}

TEST(ClubAlbum, TheFreePhotoIsShownEnlargedAndDeletedWithItsFileAndRow) {
    TempFolder folder("club_album");
    std::string dir = folder.str(), storage = dir + "/storage";
    prepareFirstDay(dir, storage);
    ASSERT_EQ(photoFiles(storage).size(), 1u);
    ASSERT_EQ(photoRows(storage), 1);

    RunResult r = play(dir, "album_empty.txt", storage);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(events(dir, "error").empty()) << r.err;
    EXPECT_EQ(photosShown(dir + "/one.json"), (std::vector<std::string>{"photo1"}));
    EXPECT_FALSE(contains(visibleNames(dir + "/one.json"), "message"));
    std::vector<Value> windows = events(dir, "window");
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].get("text").text(), "Deseja realmente excluir essa imagem?");
    EXPECT_EQ(windows[0].get("title").text(), "Álbum");
    EXPECT_TRUE(contains(visibleNames(dir + "/empty.json"), "message"));
    EXPECT_TRUE(photosShown(dir + "/empty.json").empty());
    EXPECT_EQ(photoRows(storage), 0);
    EXPECT_TRUE(photoFiles(storage).empty());
    std::vector<Value> scenes = events(dir, "scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back().get("name").text(), "PlaceHouse");
}

TEST(ClubAlbum, NinePhotosTurnInTwoPagesAndALastPhotoGoneBringsThePageBack) {
    TempFolder folder("club_album_pages");
    std::string dir = folder.str(), storage = dir + "/storage";
    prepareNinePhotos(dir, storage);
    RunResult r = play(dir, "album.txt", storage);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(events(dir, "error").empty()) << r.err;

    EXPECT_EQ(photosShown(dir + "/page1.json").size(), 8u);
    EXPECT_TRUE(contains(visibleNames(dir + "/page1.json"), "next"));
    EXPECT_FALSE(contains(visibleNames(dir + "/page1.json"), "prev"));
    EXPECT_EQ(photosShown(dir + "/page2.json"), (std::vector<std::string>{"photo1"}));
    EXPECT_TRUE(contains(visibleNames(dir + "/page2.json"), "prev"));
    EXPECT_FALSE(contains(visibleNames(dir + "/page2.json"), "next"));
    // The second page's only photo deleted: the first page again, without arrows.
    EXPECT_EQ(photosShown(dir + "/deleted.json").size(), 8u);
    EXPECT_FALSE(contains(visibleNames(dir + "/deleted.json"), "next"));
    EXPECT_FALSE(contains(visibleNames(dir + "/deleted.json"), "prev"));
    EXPECT_EQ(photoRows(storage), 8);
    EXPECT_EQ(photoFiles(storage).size(), 8u);
}

} // namespace
