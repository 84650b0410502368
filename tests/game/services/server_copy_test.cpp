// The server's state of the player taken into the device's database at an online start.
#include "ServiceFixture.h"

#include "game/Dabase/SyncDatabase.h"
#include "game/Manager/ServerCopy.h"
#include "platform/Errors.h"
#include "platform/fs/FileSystem.h"
#include "platform/render/BitmapData.h"

using game::ServerCopy;
using platform::Value;
using services_test::ServiceFixture;

namespace {

// Hands ServerCopy::take an invented account and checks that player 1's rows on the device become
// that account's, or that nothing changes when a part is refused. The helpers build the three
// inputs: the character record, the item list and the bytes of a photo. Results are read with SQL
// counts, in the album folder on disk, and through the loadAlbum and loadCharacter services. Here
// myManicure is none on purpose, so that a manicure already saved on the device has to disappear.
Value serverCharacter() {
    return Value::object(
        {{"user",
          Value::object(
              {{"user_name", "Ana"}, {"user_points", 350}, {"user_stars", 61}, {"user_age", 7}})},
         {"myAvatar",
          Value::object({{"skin", Value::object({{"avatar_id", 9}, {"color", "0xFABFAC"}})},
                         {"hair", Value::object({{"avatar_id", 21}, {"color", "0xffbb17"}})}})},
         {"myMakeup", Value::object({{"base", "0x112233"}})},
         {"myManicure", Value()},
         {"myTutorial", Value::object({{"tutorial_stage", 6}})},
         {"myAchievement", Value::list({Value::object({{"achievement_id", 1}})})}});
}

// Four items give three rows, two of them bought and one worn: OWN marks a bought item, while a
// none in equiped means the player has no row for it.
Value serverItens() {
    return Value::list({
        Value::object({{"item_id", 10}, {"equiped", 1}, {"color", "0xffa6ff"}, {"action", "OWN"}}),
        Value::object({{"item_id", 12}, {"equiped", 0}, {"color", "0x123456"}, {"action", "OWN"}}),
        // A row of the player, not bought (an item the ladder opened for sale).
        Value::object({{"item_id", 40}, {"equiped", 0}, {"color", Value()}, {"action", "BUY"}}),
        // Never touched: no row.
        Value::object(
            {{"item_id", 41}, {"equiped", Value()}, {"color", Value()}, {"action", "BUY"}}),
    });
}

// Encodes a real 4 by 4 picture, so the photo handed over has the bytes of a proper PNG.
std::vector<uint8_t> png() {
    return platform::BitmapData(4, 4, false, 0xFF00FF).encodePng();
}

} // namespace

// The first run in SetUp gives the device its own state for player 1, which the copy then has to
// replace or leave alone.
class ServerCopyTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        firstRun();
    }
};

TEST_F(ServerCopyTest, TheAccountsStateReplacesTheDevicesRowsOfThePlayer) {
    // Local saves come first so that there is something to replace: tutorial stage 2 must become
    // 6, and the manicure row must go.
    call("tutorialSave", Value::object({{"user", 1}, {"stage", 2}}));
    call("getManicureSave", Value::object({{"user", 1}, {"nails", "x"}}));
    // The name is a server address with a space at each end, in the folder of player 501. On the
    // device the same picture belongs to player 1, so the address has to be rebuilt.
    Value photo = Value::object({{"userPhotos_id", 7031},
                                 {"userPhotos_TS", 1},
                                 {"userPhotos_name", " http://s/model/uploads/makeup/501/9.png "},
                                 {"userPhotos_game", "makeup"},
                                 {"userPhotos_fileName", "9.png"}});
    ServerCopy::take(1, serverCharacter(), serverItens(), {{photo, png()}});

    EXPECT_EQ(count("SELECT user_stars FROM user WHERE user_id = 1"), 61);
    EXPECT_EQ(count("SELECT user_points FROM user WHERE user_id = 1"), 350);
    // The account lists a skin and a hair and no other part, so two avatar rows remain whatever
    // the first run had stored.
    EXPECT_EQ(count("SELECT count(*) FROM useravatar WHERE user_id = 1"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM useritens WHERE user_id = 1"), 3);
    EXPECT_EQ(count("SELECT count(*) FROM useritens WHERE user_id = 1 AND buyed = 1"), 2);
    EXPECT_EQ(count("SELECT equiped FROM useritens WHERE item_id = 10"), 1);
    EXPECT_EQ(count("SELECT tutorial_stage FROM usertutorial WHERE user_id = 1"), 6);
    EXPECT_EQ(count("SELECT count(*) FROM usertutorial"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM usermanicure"), 0); // the account has none
    EXPECT_EQ(count("SELECT count(*) FROM usermakeup"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM userachievements WHERE user_id = 1"), 1);

    // The photo is the device's own file now, in the player's folder of the album.
    std::filesystem::path file = storage / "uploads" / "makeup" / "1" / "9.png";
    EXPECT_TRUE(std::filesystem::exists(file));
    Value album = call("loadAlbum", Value::object({{"user", 1}})).get("data");
    ASSERT_EQ(album.size(), 1u);
    EXPECT_EQ(album.at(0).get("userPhotos_id").asInt(), 7031); // the server's, for a deletion
    // The stored name now points to the local file and still has the space at each end.
    EXPECT_EQ(album.at(0).get("userPhotos_name").asText(),
              " " + platform::FileSystem::url(file) + " ");

    // What the player load gives now is what the account holds.
    Value loaded = call("loadCharacter", Value::object({{"user", "1"}})).get("data");
    // The user is sent as the text "1" here, and the load still finds the copied player.
    EXPECT_EQ(loaded.get("user").get("user_stars").asInt(), 61);
    EXPECT_EQ(loaded.get("myMakeup").get("base").asText(), "0x112233");
}

// Each case spoils one part of an otherwise good copy: the photo's file name in the first two, the
// missing user record in the third.
TEST_F(ServerCopyTest, ARefusedPartChangesNothingAtAll) {
    // Taken before the cases run. Every refused copy must leave these two figures as they are, so
    // they hold for the whole loop.
    int64_t stars = count("SELECT user_stars FROM user WHERE user_id = 1");
    int64_t clothes = count("SELECT count(*) FROM useritens WHERE user_id = 1");
    struct Case {
        const char* what;
        Value character;
        std::string fileName;
    } cases[] = {
        {"a photo name that leads out of its folder", serverCharacter(), "../../pirulanda.db"},
        {"a photo name with a separator", serverCharacter(), "a/b.png"},
        {"no player", Value::object({{"myTutorial", Value::object()}}), "1.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Value photo =
            Value::object({{"userPhotos_game", "makeup"}, {"userPhotos_fileName", c.fileName}});
        EXPECT_THROW(ServerCopy::take(1, c.character, serverItens(), {{photo, png()}}),
                     platform::Error);
        // The error must not leave a transaction open, or later statements would run inside it.
        EXPECT_FALSE(game::SyncDatabase::is_trans());
        // The first two cases carry a good character with 61 stars, so a copy that kept its
        // earlier parts would show that figure here.
        EXPECT_EQ(count("SELECT user_stars FROM user WHERE user_id = 1"), stars);
        EXPECT_EQ(count("SELECT count(*) FROM useritens WHERE user_id = 1"), clothes);
    }
    EXPECT_TRUE(std::filesystem::exists(storage / "pirulanda.db"));
}
