// The server answers every service of the catalogue with the ServiceResponse the device's
// own services give for the same input: one player's day played step by step on both, the
// device's SQLite file in this process and the server over HTTP, each reply compared. Only
// what must differ is set aside: the rows' own ids (each database counts its own) and the
// photo's location (a file on each machine).
#include "server/ServerClient.h"

#include "game/Dabase/SyncDatabase.h"
#include "game/Manager/PirulandaLocalConnectManager.h"
#include "platform/render/BitmapData.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <set>

using platform::Value;
using servertest::Answer;
using servertest::Client;

namespace {

// The device's answer: the local dispatcher, as a screen's call reaches it.
Value local(const std::string& service, const Value& data,
            std::shared_ptr<const platform::BitmapData> picture = nullptr) {
    Value reply;
    // The callback writes into the local reply by reference, so this relies on the dispatcher
    // calling it before setService returns. If the call never came, a default Value would be
    // returned and compared.
    game::PirulandaLocalConnectManager::setService(game::ServiceCall{service, "", data, picture},
                                                   [&reply](const Value& r) { reply = r; });
    return reply;
}

// Row ids and the photo's location, which each side counts and places on its own.
Value comparable(const Value& value) {
    // A key belongs here only if the two sides may rightly differ in it; whatever is listed is no
    // longer checked for its value.
    static const std::set<std::string> OWN = {"userItens_id",    "userAvatar_id",
                                              "userPhotos_id",   "userAchievements_id",
                                              "userPhotos_name", "userPhotos_fileName"};
    // Elements are copied in their order and nothing is sorted, so the sequence of the rows is
    // still part of what is compared.
    if (value.isList()) {
        Value out = Value::list();
        for (size_t i = 0; i < value.size(); ++i)
            out.push(comparable(value.at(i)));
        return out;
    }
    // Text, numbers and null end the recursion and are compared as they are.
    if (!value.isObject()) return value;
    Value out = Value::object();
    // An own value is replaced, not dropped, so a key present on one side alone still counts as a
    // difference. For example {"userItens_id": 7, "item_id": 40} becomes {"userItens_id": "(own)",
    // "item_id": 40}.
    for (const std::string& key : value.keys())
        out.set(key, OWN.count(key) ? Value("(own)") : comparable(value.get(key)));
    return out;
}

// Gives every test a fresh device folder and a newly registered account. The account's user id
// goes into the data sent to both sides, and a test's steps build on the state earlier ones left
// in each database.
class ServerParity : public ::testing::Test {
protected:
    // The folders are set before a test makes its first local call, so the device's data goes to
    // the temporary folder and not to the working directory.
    void SetUp() override {
        game::SyncDatabase::setFolders(PIRULANDA_APP_DIR, storage.path());
        child.registerFresh("paridade");
    }
    // setFolders is static and outlives the fixture, so the folders are put back here, while
    // storage still exists; otherwise later tests in this process would be left pointing at this
    // test's folder.
    void TearDown() override { game::SyncDatabase::setFolders(".", "."); }

    // Both sides' replies to one step; the server's over the form, as the club sends it.
    std::pair<Value, Value> both(const std::string& path, const std::string& service,
                                 const Value& data) {
        // Each side runs the step exactly once, since a save changes the state that the following
        // steps see.
        Value device = local(service, data);
        // The id is new for every call, even when the data repeats. With a reused id the second
        // purchase of item 40 would get the stored first reply instead of the service's "already
        // bought" answer.
        Answer answer = child.call(path, service, data, servertest::unique("r"));
        // A non-fatal check, as gtest's ASSERT macros cannot be used in a function that returns a
        // value.
        EXPECT_EQ(answer.status, 200) << service << ": " << answer.body;
        return {device, answer.reply};
    }
    // The comparison uses the masked copies, but a failure prints both replies unmasked.
    void same(const std::string& path, const std::string& service, const Value& data) {
        auto [device, server] = both(path, service, data);
        EXPECT_EQ(comparable(server), comparable(device))
            << service << "\n device: " << device.toJson() << "\n server: " << server.toJson();
    }

    testsupport::TempFolder storage{"parity"};
    Client child;
};

// The order of the steps is part of the test: item 40 is bought before it is bought again and
// equipped, and the two loads at the end compare what all the saves before them left behind.
TEST_F(ServerParity, EveryServiceOfTheCatalogueAnswersAsTheDevice) {
    const Value user(child.user);
    auto with = [&](std::initializer_list<std::pair<std::string, Value>> members) {
        Value record = Value::object({{"user", user}});
        for (const auto& [key, value] : members)
            record.set(key, value);
        return record;
    };
    Value colors = Value::list();
    Value textures = Value::list();
    // Even positions get 0x4383e4 and odd ones 0xff5fa2, while the texture is named at 0, 3, 6 and
    // 9, so a side that shifted or reordered the lists would not go unnoticed if it echoed them.
    for (int i = 0; i < 10; ++i) {
        colors.push(i % 2 ? "0xff5fa2" : "0x4383e4");
        textures.push(i % 3 ? "" : "Decoracao1");
    }

    // The path matters to the server alone; the local dispatcher is given just the service name
    // and the data.
    struct Step {
        const char* path;
        const char* service;
        Value data;
    } steps[] = {
        {"login/loadCharacter.php", "loadCharacter", with({})},
        {"equipments/getList.php", "loadItens", with({})},
        {"equipments/buyItem.php", "buyItem", with({{"item", 40}})},
        {"equipments/buyItem.php", "buyItem", with({{"item", 40}})}, // already bought
        {"equipments/buyItem.php", "buyItem", with({{"item", 16}})}, // too few stars
        {"equipments/equipSet.php", "saveEquip",
         with({{"acc", 1},
               {"CAcc", "0xff5fa2"},
               {"shi", 11},
               {"CShi", "0xB5D6E6"},
               {"pan", 21},
               {"CPan", "0x9bc53d"},
               {"sho", 40},
               {"CSho", "0x5bc0eb"}})},
        {"avatar/equipSet.php", "saveAvatar",
         with({{"eSkin", 9},
               {"cSkin", "0xFAD5CB"},
               {"eHair", 13},
               {"cHair", "0xffbb17"},
               {"eEyes", 10},
               {"cEyes", "0x6fcaec"},
               {"eNose", 11},
               {"eMouth", 12}})},
        {"save/saveScore.php", "getScoreSave", with({{"points", 25}, {"stars", 9}})},
        {"save/saveScore.php", "getScoreSave",
         with({{"points", 45},
               {"stars", 13},
               {"achievements",
                Value::list({Value::object({{"prize", "C_sapato"}, {"achievement", 3}})})}})},
        {"achievement/completeAchievement.php", "saveShoeAchievement",
         with({{"prize", "D_sapato"}, {"achievement", 4}})},
        {"achievement/completeAchievement.php", "completeAchievement",
         with({{"prize", "Z_nada"}, {"achievement", 5}})},
        {"save/saveTutorial.php", "tutorialSave", with({{"stage", 3}})},
        {"save/saveMakeup.php", "getMakeupSave",
         with({{"base", "0xFAD5CB"},
               {"lipstick", "0xff5fa2"},
               {"shadow", "0x9b5de5"},
               {"mask", Value()},
               {"shadowGlitter", "0xffd23f"},
               {"strand", "0x231f1c"},
               {"liner", "0x231f1c"}})},
        {"save/saveNails.php", "getManicureSave",
         with({{"colors", colors}, {"textures", textures}})},
        {"save/saveZulio.php", "saveZulio", with({{"data", "oi"}})},
        {"manicure/getList.php", "getManicureData", Value::object()},
        {"album/getAlbum.php", "loadAlbum", with({})},
        {"login/update.php", "update", with({})},
        {"save/saveAge.php", "saveAgeAchievement", with({})},
        {"equipments/getList.php", "loadItens", with({})},
        {"login/loadCharacter.php", "loadCharacter", with({})},
    };
    // A step that differs is reported and the day goes on, so one early difference can cause
    // others further down.
    for (const Step& step : steps)
        same(step.path, step.service, step.data);
}

TEST_F(ServerParity, APhotoIsKeptListedAndDeletedAsOnTheDevice) {
    // One picture feeds both sides: the device takes the bitmap itself, the server its PNG
    // encoding.
    auto picture = std::make_shared<platform::BitmapData>(40, 30, false, 0xffff5fa2);
    std::vector<uint8_t> png = picture->encodePng();
    // Built from the iterator range, so zero bytes inside the PNG are kept and the download can be
    // compared byte for byte.
    std::string bytes(png.begin(), png.end());
    Value info = Value::object({{"game", "makeup"}, {"user", child.user}});

    Value device = local("SaveAlbum", Value::object({{"info", info}}), picture);
    // The body is the bare image, so the game, the user and the request id travel in the query.
    Answer saved =
        child.postBytes("album/uploadImage.php?game=makeup&user=" + std::to_string(child.user) +
                            "&request_id=" + servertest::unique("foto"),
                        bytes);
    ASSERT_EQ(saved.status, 200) << saved.body;
    EXPECT_EQ(saved.reply.get("status").asText(), device.get("status").asText());
    EXPECT_EQ(saved.reply.get("message").asText(), device.get("message").asText());
    // The data is checked just for being text, because comparable masks by key name and would
    // leave this value unmasked.
    EXPECT_TRUE(saved.reply.get("data").isText());

    Value listDevice = local("loadAlbum", Value::object({{"user", child.user}}));
    Answer listServer =
        child.call("album/getAlbum.php", "loadAlbum", Value::object({{"user", child.user}}));
    // Fatal, because the lines below read row 0 of this list.
    ASSERT_EQ(listServer.reply.get("data").size(), 1u) << listServer.body;
    EXPECT_EQ(comparable(listServer.reply), comparable(listDevice)) << listServer.body << "\n"
                                                                    << listDevice.toJson();

    // The file itself, for another device of the account, and for nobody else.
    std::string file = "uploads/makeup/" + std::to_string(child.user) + "/" +
                       listServer.reply.get("data").at(0).get("userPhotos_fileName").asText();
    Answer got = child.get(file);
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, bytes);
    // A valid session of another account is refused with 403, even though the path names an
    // existing photo.
    Client stranger;
    stranger.registerFresh("estranho");
    EXPECT_EQ(stranger.get(file).status, 403);
    // The path starts in the stranger's own folder, and %2F decodes to a slash, giving ../../x.
    // The expected answer is 404, as for a file that does not exist.
    EXPECT_EQ(
        stranger.get("uploads/makeup/" + std::to_string(stranger.user) + "/..%2F..%2Fx").status,
        404);
    // This client never registered, so it has no session and gets 401 rather than 403.
    EXPECT_EQ(Client().get(file).status, 401);

    // Each side deletes its own row of the photo.
    auto remove = [&](const Value& row) {
        // This service takes the player under "id" and the photo's row under "fileId", unlike the
        // other calls here, which use "user".
        return Value::object({{"id", child.user},
                              {"fileId", row.get("userPhotos_id")},
                              {"fileName", row.get("userPhotos_fileName")},
                              {"game", "makeup"}});
    };
    Value deletedDevice = local("deleteImage", remove(listDevice.get("data").at(0)));
    Answer deletedServer =
        child.call("album/deleteImage.php", "deleteImage",
                   remove(listServer.reply.get("data").at(0)), servertest::unique("apaga"));
    // Compared without masking, so the two replies have to be identical as they stand.
    EXPECT_EQ(deletedServer.reply, deletedDevice);
    Answer after =
        child.call("album/getAlbum.php", "loadAlbum", Value::object({{"user", child.user}}));
    EXPECT_EQ(after.reply, local("loadAlbum", Value::object({{"user", child.user}})));
    // An empty album is answered without a "data" key, not with an empty list.
    EXPECT_FALSE(after.reply.has("data"));
}

} // namespace
