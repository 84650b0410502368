// The photo album services and the achievement prize: files under uploads/game/player,
// components that could leave their folder refused without touching anything, and the
// prize's owned-or-on-sale rule.
#include "ServiceFixture.h"

#include "game/Dabase/SyncDatabase.h"
#include "game/Manager/LocalAlbumService.h"
#include "game/Manager/PirulandaConnectManager.h"
#include "platform/fs/FileSystem.h"
#include "platform/render/BitmapData.h"

#include <algorithm>
#include <string>
#include <vector>

using platform::FileSystem;
using platform::Value;
using services_test::ServiceFixture;

// Each test body starts with player 1 in place, because SetUp has already run loadCharacter for
// that player.
class AlbumTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        firstRun();
    }
    // Calls loadService directly because call() has no parameter for a picture. The bitmap is
    // always 8 by 6, which the tests rely on when they read the file back, and the number of
    // callbacks is not checked here.
    Value save(const Value& info) {
        auto photo = std::make_shared<platform::BitmapData>(8, 6, true, 0xFF3366CC);
        Value reply;
        game::PirulandaConnectManager::loadService(
            "SaveAlbum", "", Value::object({{"info", info}}), [&](const Value& r) { reply = r; },
            {}, photo);
        return reply;
    }
};

TEST_F(AlbumTest, SaveListAndDelete) {
    // An album without photos gives an empty list, and the envelope leaves data out for that, so
    // the test asks for the key's absence and not for a size of 0.
    EXPECT_FALSE(call("loadAlbum", Value::object({{"user", 1}})).has("data")); // empty album

    Value reply = save(Value::object({{"game", "makeup"}, {"user", 1}}));
    ASSERT_EQ(reply.get("status").asText(), "success") << reply.toJson();
    std::string url = reply.get("data").asText();
    ASSERT_EQ(url.rfind("file://", 0), 0u);
    auto folder = storage / "uploads" / "makeup" / "1";
    std::vector<std::string> files = FileSystem::list(folder);
    // This must be an ASSERT: files[0] is read from here on, and it has to be the first photo's
    // name, so the listing is taken before the second save.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(url, FileSystem::url(folder / files[0]));
    auto picture = platform::BitmapData::loadPng((folder / files[0]).string());
    EXPECT_EQ(picture->width(), 8);

    Value second = save(Value::object({{"game", "makeup"}, {"user", 1}}));
    ASSERT_EQ(second.get("status").asText(), "success");
    EXPECT_NE(second.get("data").asText(), url); // two photos of one instant keep their own files

    Value album = call("loadAlbum", Value::object({{"user", 1}})).get("data");
    ASSERT_EQ(album.size(), 2u);
    // Row 0 is the photo saved first, as the comparison with its url and files[0] shows.
    Value row = album.at(0);
    // The name column holds the URL with one space on each side, while userPhotos_fileName holds
    // the bare file name, the form that deleteImage is given below.
    EXPECT_EQ(row.get("userPhotos_name").asText(), " " + url + " ");
    EXPECT_EQ(row.get("userPhotos_TS").asInt(), 1);
    EXPECT_EQ(row.get("userPhotos_game").asText(), "makeup");
    EXPECT_EQ(row.get("userPhotos_fileName").asText(), files[0]);

    // The request names the photo twice: fileId points to the row, while id, game and fileName
    // together give the file's place, here uploads/makeup/1/files[0].
    Value gone = call("deleteImage", Value::object({{"id", 1},
                                                    {"fileId", row.get("userPhotos_id")},
                                                    {"fileName", files[0]},
                                                    {"game", "makeup"}}));
    EXPECT_EQ(gone.get("message").asText(), "Completo");
    EXPECT_FALSE(FileSystem::exists(folder / files[0]));
    // Two photos were saved and one deleted, so exactly one row must be left: the delete goes by
    // the photo, not by the player or the game.
    EXPECT_EQ(call("loadAlbum", Value::object({{"user", 1}})).get("data").size(), 1u);
}

// A run killed between a photo's file and its row leaves the file: the next start removes
// it, and nothing that is not one of the service's own photos.
TEST_F(AlbumTest, PhotoFilesWithoutTheirRowAreRemovedAtStart) {
    ASSERT_EQ(save(Value::object({{"game", "makeup"}, {"user", 1}})).get("status").asText(),
              "success");
    auto folder = storage / "uploads" / "makeup" / "1";
    // The name of the one photo that has both file and row is noted before the strays are added,
    // since the service chooses that name itself.
    std::vector<std::string> kept = FileSystem::list(folder);
    ASSERT_EQ(kept.size(), 1u);
    FileSystem::writeText(folder / "1767225604133.png", "an orphan"); // no row
    // This folder belongs to another game and another player, and no row mentions it, so the sweep
    // has to walk the folders on disk and cannot start from the rows.
    FileSystem::makeFolders(storage / "uploads" / "Dressup" / "2");
    FileSystem::writeText(storage / "uploads" / "Dressup" / "2" / "5.png",
                          "another player's orphan");
    FileSystem::writeText(folder / "notes.txt", "not a photo of ours");
    FileSystem::writeText(folder / "foto.png", "not named by the service");
    FileSystem::writeText(folder / ".png", "no name before the ending");
    FileSystem::writeText(folder / "12.png.bak", "another ending");
    // The two are 1767225604133.png and 5.png: digits followed by exactly .png, with no row. The
    // other four strays each break that pattern, and the saved photo has its row.
    EXPECT_EQ(game::LocalAlbumService::removeOrphanPhotos(), 2u);
    std::vector<std::string> left = {".png", kept[0], "12.png.bak", "foto.png", "notes.txt"};
    // The saved photo's name differs from run to run, so its place among the others is not known
    // in advance. The expected names are sorted to match the order in which the folder is listed.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(FileSystem::list(folder), left);
    EXPECT_TRUE(FileSystem::list(storage / "uploads" / "Dressup" / "2").empty());
}

// The file is removed behind the service's back. The delete must still succeed, or the player
// would keep an album entry that could never be cleared.
TEST_F(AlbumTest, DeletingAPhotoWhoseFileIsGoneStillDeletesItsRow) {
    save(Value::object({{"game", "Dressup"}, {"user", 1}}));
    Value row = call("loadAlbum", Value::object({{"user", 1}})).get("data").at(0);
    FileSystem::remove(storage / "uploads" / "Dressup" / "1" /
                       row.get("userPhotos_fileName").asText());
    Value reply = call("deleteImage", Value::object({{"id", 1},
                                                     {"fileId", row.get("userPhotos_id")},
                                                     {"fileName", row.get("userPhotos_fileName")},
                                                     {"game", "Dressup"}}));
    EXPECT_EQ(reply.get("status").asText(), "success");
    EXPECT_EQ(count("SELECT count(*) FROM userphotos"), 0);
}

TEST_F(AlbumTest, ComponentsThatCouldLeaveTheirFolderAreRefused) {
    // A file outside uploads that a bad component would reach.
    FileSystem::writeText(storage / "victim.png", "keep");
    // Each case spoils one component and leaves the others acceptable, so an error can be put down
    // to that one. For the file with separator, uploads/makeup/1/../../../victim.png climbs three
    // folders and lands on storage/victim.png.
    struct Case {
        const char* what;
        Value game, user, fileName;
    } cases[] = {
        {"game with separator", "../..", 1, "victim.png"},
        {"game dot-dot", "..", 1, "victim.png"},
        {"user dot-dot", "makeup", "..", "victim.png"},
        {"absolute game", "/tmp", 1, "victim.png"},
        {"file with separator", "makeup", 1, "../../../victim.png"},
        {"file dot-dot", "makeup", 1, ".."},
        {"empty game", "", 1, "a.png"},
        {"empty file", "makeup", 1, ""},
        {"missing user", "makeup", Value(), "a.png"},
        {"backslash", "make\\up", 1, "a.png"},
    };
    for (const Case& c : cases) {
        Value del =
            call("deleteImage",
                 Value::object(
                     {{"id", c.user}, {"fileId", 1}, {"fileName", c.fileName}, {"game", c.game}}));
        EXPECT_EQ(del.get("status").asText(), "error") << c.what;
        // The upload names its own file: only the game and the player come from the record.
        bool badFile = std::string(c.what).find("file") != std::string::npos;
        // The label steers the test: a case whose text contains "file" skips the upload. That
        // holds for three of the ten cases, so seven go on to save(). A new case about the file
        // name needs that word in its label, and other cases must avoid it.
        if (badFile) continue;
        Value up = save(Value::object({{"game", c.game}, {"user", c.user}}));
        EXPECT_EQ(up.get("status").asText(), "error") << c.what;
    }
    // An error reply alone would not prove that nothing happened first, so the outside file and
    // the table are looked at as well.
    EXPECT_EQ(FileSystem::readText(storage / "victim.png"), "keep");
    EXPECT_EQ(count("SELECT count(*) FROM userphotos"), 0);
    EXPECT_FALSE(FileSystem::exists(storage / "tmp"));
}

TEST_F(AlbumTest, AFileThatCannotBeWrittenInsertsNoRow) {
    // A file where the player's folder should be: the folder cannot be made.
    FileSystem::makeFolders(storage / "uploads" / "makeup");
    // A plain file named 1 takes the place of player 1's folder, which makes the write fail
    // without any need for special permissions.
    FileSystem::writeText(storage / "uploads" / "makeup" / "1", "not a folder");
    Value reply = save(Value::object({{"game", "makeup"}, {"user", 1}}));
    EXPECT_EQ(reply.get("status").asText(), "error");
    // The row must depend on the file having been written; inserted regardless, it would show the
    // player a photo that does not exist.
    EXPECT_EQ(count("SELECT count(*) FROM userphotos"), 0);
}

// The record is the same one that saves well in the other tests. It goes through call(), which
// passes no picture, so the missing bitmap is the one thing that can cause the error.
TEST_F(AlbumTest, APhotoWithoutPictureIsAnError) {
    Value reply = call("SaveAlbum",
                       Value::object({{"info", Value::object({{"game", "makeup"}, {"user", 1}})}}));
    EXPECT_EQ(reply.get("status").asText(), "error");
    EXPECT_EQ(count("SELECT count(*) FROM userphotos"), 0);
}

// Inherits the player set up by AlbumTest and gives the prize tests a suite name of their own.
class AchievementTest : public AlbumTest {};

// A free prize becomes the player's at once (OWN), while a priced one is only put on sale (BUY).
// C_sapato and G_coroa take the first way, F_sapato the second, and both service ids are covered.
TEST_F(AchievementTest, PrizesFreeOwnedPricedOnSale) {
    struct Case {
        const char* id;
        const char* prize;
        int achievement;
        const char* action;
    } cases[] = {{"saveShoeAchievement", "C_sapato", 3, "OWN"},
                 {"saveShoeAchievement", "F_sapato", 6, "BUY"},
                 {"completeAchievement", "G_coroa", 2, "OWN"}};
    for (const Case& c : cases) {
        Value reply = call(
            c.id, Value::object({{"user", 1}, {"prize", c.prize}, {"achievement", c.achievement}}));
        EXPECT_EQ(reply.get("status").asText(), "success") << c.prize;
        EXPECT_EQ(reply.get("message").asText(), "Sucesso") << c.prize;
    }
    // The items are read after all three prizes were given, so a later prize that disturbed an
    // earlier one would show up here too.
    Value itens = call("loadItens", Value::object({{"user", 1}})).get("data").get("itens");
    for (const Case& c : cases) {
        bool found = false;
        // The loop does not stop at the first match, so if an alias were listed twice, both
        // entries would need the expected action.
        for (size_t i = 0; i < itens.size(); ++i) {
            if (itens.at(i).get("item_alias").asText() != c.prize) continue;
            found = true;
            EXPECT_EQ(itens.at(i).get("action").asText(), c.action) << c.prize;
        }
        EXPECT_TRUE(found) << c.prize; // the hidden crown is listed once received
    }
    // Loading the character again returns the stored achievements in the order they were saved.
    // The first is C_sapato, and its achievement_desc holds the prize's alias.
    Value mine = firstRun().get("myAchievement");
    ASSERT_EQ(mine.size(), 3u);
    EXPECT_EQ(mine.at(0).get("achievement_desc").asText(), "C_sapato");
    EXPECT_EQ(mine.at(0).get("user_id").asInt(), 1);
}

// A new player already owns A_sapato, so the row count is taken before the call and must be the
// same after it, while the achievement itself is still recorded.
TEST_F(AchievementTest, APrizeAlreadyOwnedOnlyAddsTheAchievement) {
    int64_t rows = count("SELECT count(*) FROM useritens");
    call("saveShoeAchievement",
         Value::object({{"user", 1}, {"prize", "A_sapato"}, {"achievement", 3}}));
    EXPECT_EQ(count("SELECT count(*) FROM useritens"), rows);
    EXPECT_EQ(count("SELECT count(*) FROM userachievements"), 1);
}

TEST_F(AchievementTest, AMissingPrizeWritesNothing) {
    Value reply = call("saveShoeAchievement",
                       Value::object({{"user", 1}, {"prize", "Z_sapato"}, {"achievement", 3}}));
    EXPECT_EQ(reply.get("status").asText(), "error");
    EXPECT_EQ(reply.get("message").asText(), "Item inexistente na base: Z_sapato");
    // SyncDatabase's own answer and the connection's state are checked separately, since the two
    // could disagree. A transaction left open by the failed prize would spill into later work on
    // this connection.
    EXPECT_FALSE(game::SyncDatabase::is_trans());
    EXPECT_FALSE(game::SyncDatabase::database().inTransaction());
    EXPECT_EQ(count("SELECT count(*) FROM userachievements"), 0);
}
