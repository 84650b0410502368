// The club online against the real server and PostgreSQL that the CTest fixture started
// (scripts/club-server): the club runs in the test's process, one storage folder a device.
// Two devices of one account agree after a restart; a wrong password is refused in the
// window; a server killed in the middle of a purchase spree and a game result, then
// started again, holds every journalled save exactly once.
#include "server/ServerClient.h"
#include "support/OnlineFixture.h"
#include "support/TempFolder.h"

#include "game/Manager/PirulandaConnectManager.h"
#include "game/Manager/PlayerData.h"
#include "platform/fs/FileSystem.h"
#include "platform/render/BitmapData.h"
#include "platform/sql/PgConnection.h"

#include <set>

using game::AccountWindow;
using game::ClubSync;
using platform::Value;

namespace {

Value call(const std::string& id, const Value& data) {
    Value reply;
    game::PirulandaConnectManager::loadService(id, "", data, [&](const Value& r) { reply = r; });
    return reply;
}

// A count in the server's database.
int64_t serverCount(const std::string& sql) {
    platform::PgConnection db(servertest::fixtureDatabase());
    Value rows = db.statement(sql).all();
    return rows.at(0).get(rows.at(0).keys().at(0)).asInt();
}

} // namespace

class ClubOnServer : public clubtest::OnlineFixture {
protected:
    // A new account made in the window of the device's first start.
    void createAccount(const std::string& login) {
        ASSERT_TRUE(until([&] { return accountWindow() != nullptr; }));
        tap("btnCreate");
        fillTwo(login, "segredo-" + login);
        type("Ana");
        key(platform::Keyboard::ENTER);
        key(platform::Keyboard::ENTER); // no e-mail: the form is sent
        ASSERT_TRUE(until([&] { return ClubSync::ready(); })) << "no session";
        ASSERT_EQ(scalar("SELECT count(*) FROM club_session WHERE session_token IS NOT NULL"), 1);
    }
    void logIn(const std::string& login, const std::string& password) {
        ASSERT_TRUE(until([&] { return accountWindow() != nullptr; }));
        fillTwo(login, password);
    }
    void sendAll() {
        ASSERT_TRUE(until([&] { return journalled() == 0; }, 60)) << journalled() << " waiting";
    }
    int64_t serverUser() const {
        return database()
            .prepare("SELECT session_user FROM club_session")
            .one()
            .get("session_user")
            .asInt();
    }
    Value item(int n) const {
        return database()
            .prepare("SELECT item_id, item_price FROM item WHERE item_price > 0 AND "
                     "item_starter = 0 AND item_state = 'V' ORDER BY item_price, item_id LIMIT 1 "
                     "OFFSET " +
                     std::to_string(n))
            .one();
    }
    testsupport::TempFolder deviceA{"deviceA"}, deviceB{"deviceB"};
};

TEST_F(ClubOnServer, TwoDevicesOfOneAccountSeeTheSameProgressAfterARestart) {
    std::string login = servertest::unique("ana");
    startDevice(deviceA.str(), servertest::fixtureAddress());
    createAccount(login);
    // A's first day: the avatar, the tutorial's first stage, a game's stars.
    ASSERT_EQ(call("saveAvatar", Value::object({{"user", 1},
                                                {"eSkin", 9},
                                                {"cSkin", "0xFABFAC"},
                                                {"eHair", 21},
                                                {"cHair", "0xffbb17"},
                                                {"eEyes", 15},
                                                {"cEyes", "0x3a7bd5"},
                                                {"eNose", 16},
                                                {"eMouth", 25}}))
                  .get("status")
                  .asText(),
              "success");
    call("tutorialSave", Value::object({{"user", 1}, {"stage", 1}}));
    call("getScoreSave", Value::object({{"user", 1}, {"stars", 30}, {"points", 100}}));
    // And a photo for the album.
    Value photo;
    game::PirulandaConnectManager::loadService(
        "SaveAlbum", "album/uploadImage.php",
        Value::object({{"info", Value::object({{"game", "makeup"}, {"user", 1}})}}),
        [&](const Value& r) { photo = r; }, std::nullopt,
        std::make_shared<platform::BitmapData>(40, 30, false, 0xFF3366AAu));
    ASSERT_EQ(photo.get("status").asText(), "success") << photo.toJson();
    sendAll();

    // B: the same account; a game and a purchase.
    startDevice(deviceB.str(), servertest::fixtureAddress());
    logIn(login, "segredo-" + login);
    ASSERT_TRUE(until([&] { return ClubSync::ready(); }));
    EXPECT_EQ(scalar("SELECT user_stars FROM user WHERE user_id = 1"), 30);
    EXPECT_EQ(scalar("SELECT count(*) FROM useravatar WHERE user_id = 1"), 5);
    // The photo taken on A is in B's album, its picture on B's disk.
    Value rows = database()
                     .prepare("SELECT userPhotos_game, userPhotos_fileName FROM userphotos "
                              "WHERE user_id = 1")
                     .all();
    ASSERT_EQ(rows.size(), 1u);
    std::filesystem::path picture = std::filesystem::path(storage) / "uploads" / "makeup" / "1" /
                                    rows.at(0).get("userPhotos_fileName").asText();
    ASSERT_TRUE(std::filesystem::exists(picture));
    EXPECT_EQ(platform::BitmapData::decodePng(platform::FileSystem::readBytes(picture))->width(),
              40);
    Value bought = item(0);
    int64_t price = bought.get("item_price").asInt();
    ASSERT_LE(price, 55);
    call("getScoreSave", Value::object({{"user", 1}, {"stars", 55}, {"points", 225}}));
    ASSERT_EQ(call("buyItem", Value::object({{"user", 1}, {"item", bought.get("item_id")}}))
                  .get("status")
                  .asText(),
              "success");
    call("getScoreSave", Value::object({{"user", 1}, {"stars", 55 - price}, {"points", 225}}));
    sendAll();

    // A again: what B did is there.
    startDevice(deviceA.str(), servertest::fixtureAddress());
    ASSERT_TRUE(until([&] { return ClubSync::ready(); }));
    EXPECT_FALSE(said(AccountWindow::LOGIN_PROMPT)); // the session was kept
    EXPECT_EQ(scalar("SELECT user_stars FROM user WHERE user_id = 1"), 55 - price);
    EXPECT_EQ(scalar("SELECT user_points FROM user WHERE user_id = 1"), 225);
    EXPECT_EQ(scalar("SELECT buyed FROM useritens WHERE user_id = 1 AND item_id = " +
                     bought.get("item_id").asText()),
              1);
    EXPECT_EQ(scalar("SELECT tutorial_stage FROM usertutorial WHERE user_id = 1"), 1);
    EXPECT_EQ(game::PlayerData::record().get("userData").get("user_stars").asInt(), 55 - price);
}

TEST_F(ClubOnServer, AWrongPasswordIsRefusedInTheWindow) {
    servertest::Client ana;
    ana.registerFresh("ana");
    startDevice(deviceA.str(), servertest::fixtureAddress());
    logIn(ana.login, "nao-e-esta");
    ASSERT_TRUE(until([&] { return said("Nome ou senha incorretos."); }));
    EXPECT_EQ(accountWindow()->step(), AccountWindow::Step::Login);
    EXPECT_EQ(scalar("SELECT count(*) FROM club_session"), 0);
    // The right one goes in.
    tap("field2");
    type("segredo-" + ana.login);
    key(platform::Keyboard::ENTER);
    ASSERT_TRUE(until([&] { return ClubSync::ready(); }));
    EXPECT_EQ(serverUser(), ana.user);
}

TEST_F(ClubOnServer, AServerKilledDuringAPurchaseSpreeKeepsEverySaveExactlyOnce) {
    servertest::OwnServer own;
    std::string login = servertest::unique("spree");
    startDevice(deviceA.str(), own.address());
    createAccount(login);
    int64_t user = serverUser();

    // A game's stars, then five purchases each followed by its score, then a game result.
    int64_t stars = 400;
    call("getScoreSave", Value::object({{"user", 1}, {"stars", stars}, {"points", 2000}}));
    std::vector<std::string> items;
    for (int n = 0; n < 5; ++n) {
        Value it = item(n);
        ASSERT_EQ(call("buyItem", Value::object({{"user", 1}, {"item", it.get("item_id")}}))
                      .get("status")
                      .asText(),
                  "success");
        stars -= it.get("item_price").asInt();
        call("getScoreSave", Value::object({{"user", 1}, {"stars", stars}, {"points", 2000}}));
        items.push_back(it.get("item_id").asText());
    }
    stars += 25;
    call("getScoreSave", Value::object({{"user", 1}, {"stars", stars}, {"points", 2125}}));
    Value journal = database().prepare("SELECT journal_request FROM club_journal").all();
    ASSERT_EQ(journal.size(), 12u);
    std::string ids;
    for (size_t i = 0; i < journal.size(); ++i)
        ids +=
            std::string(i ? "," : "") + "'" + journal.at(i).get("journal_request").asText() + "'";

    // Some saves acknowledged, then the server killed with the next one in flight.
    ASSERT_TRUE(until([&] { return journalled() <= 8; }));
    own.kill();
    frames(90); // three seconds of tries against nobody
    EXPECT_GT(journalled(), 0);
    own.start();
    sendAll();

    // Every journalled save reached the server exactly once.
    EXPECT_EQ(serverCount("SELECT count(*) FROM request_replies WHERE user_id = " +
                          std::to_string(user) + " AND request_id IN (" + ids + ")"),
              12);
    for (const std::string& id : items)
        EXPECT_EQ(serverCount("SELECT count(*) FROM useritens WHERE user_id = " +
                              std::to_string(user) + " AND buyed = 1 AND item_id = " + id),
                  1)
            << "item " << id;
    EXPECT_EQ(
        serverCount("SELECT user_stars FROM \"user\" WHERE user_id = " + std::to_string(user)),
        stars);
}

TEST_F(ClubOnServer, ANewAccountStartsWhereTheDevicesGameIs) {
    // Played offline first: stars, a purchase, an outfit, the tutorial.
    startDevice(deviceA.str(), "");
    Value bought = item(0);
    int64_t price = bought.get("item_price").asInt();
    call("getScoreSave", Value::object({{"user", 1}, {"stars", 90}, {"points", 400}}));
    ASSERT_EQ(call("buyItem", Value::object({{"user", 1}, {"item", bought.get("item_id")}}))
                  .get("status")
                  .asText(),
              "success");
    call("getScoreSave", Value::object({{"user", 1}, {"stars", 90 - price}, {"points", 400}}));
    call("tutorialSave", Value::object({{"user", 1}, {"stage", 4}}));

    std::string login = servertest::unique("bia");
    startDevice(deviceA.str(), servertest::fixtureAddress());
    createAccount(login);
    int64_t user = serverUser();
    sendAll();
    std::string who = " WHERE user_id = " + std::to_string(user);
    EXPECT_EQ(serverCount("SELECT user_stars FROM \"user\"" + who), 90 - price);
    EXPECT_EQ(serverCount("SELECT user_points FROM \"user\"" + who), 400);
    EXPECT_EQ(serverCount("SELECT count(*) FROM useritens" + who +
                          " AND buyed = 1 AND item_id = " + bought.get("item_id").asText()),
              1);
    EXPECT_EQ(serverCount("SELECT tutorial_stage FROM usertutorial" + who), 4);

    // The next start takes the account's state: the device's game is unchanged.
    startDevice(deviceA.str(), servertest::fixtureAddress());
    ASSERT_TRUE(until([&] { return ClubSync::ready(); }));
    EXPECT_EQ(scalar("SELECT user_stars FROM user WHERE user_id = 1"), 90 - price);
    EXPECT_EQ(
        scalar("SELECT count(*) FROM useritens WHERE user_id = 1 AND buyed = 1 AND item_id = " +
               bought.get("item_id").asText()),
        1);
    EXPECT_EQ(scalar("SELECT tutorial_stage FROM usertutorial WHERE user_id = 1"), 4);
}

// A photo taken and deleted on device A before its next start: the deletion must reach the
// photo the server knows (its id and file are the server's, not A's), whether the upload
// was answered before the deletion was made or both waited in the journal, and a photo the
// server refused is never deleted there by A's id. After a restart neither the server nor
// device B has it, and the photo kept beside it is untouched.
TEST_F(ClubOnServer, APhotoDeletedBeforeTheNextStartIsGoneEverywhere) {
    struct Case {
        const char* what;
        bool away;    // the server killed before the photo, so both saves wait
        bool refused; // the server's photo limit is below the deleted photo
    } cases[] = {
        {"answered online before the deletion", false, false},
        {"both saves waiting in the journal", true, false},
        {"refused by the server, deleted after the refusal", false, true},
        {"refused by the server, both saves waiting", true, true},
    };
    auto takePhoto = [](int width, int height) {
        Value reply;
        game::PirulandaConnectManager::loadService(
            "SaveAlbum", "album/uploadImage.php",
            Value::object({{"info", Value::object({{"game", "makeup"}, {"user", 1}})}}),
            [&](const Value& r) { reply = r; }, std::nullopt,
            std::make_shared<platform::BitmapData>(width, height, false, 0xFF3366AAu));
        return reply;
    };
    // Another player's photos first: the server's ids of A's photos are not A's own.
    servertest::Client other;
    other.registerFresh("outra");
    std::vector<uint8_t> png = platform::BitmapData(8, 8, false, 0xFF00FF00u).encodePng();
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(
            other
                .postBytes("album/uploadImage.php?game=makeup&user=" + std::to_string(other.user) +
                               "&request_id=" + servertest::unique("alheia"),
                           std::string(png.begin(), png.end()))
                .status,
            200);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> options = {"--fast-hashes"};
        if (c.refused) options.insert(options.end(), {"--photo-size", "30x30"});
        servertest::OwnServer own(options);
        testsupport::TempFolder a{"photoA"}, b{"photoB"};
        std::string login = servertest::unique("foto");
        startDevice(a.str(), own.address());
        createAccount(login);
        int64_t user = serverUser();
        ASSERT_EQ(takePhoto(20, 10).get("status").asText(), "success");
        sendAll();
        if (c.away) own.kill();

        ASSERT_EQ(takePhoto(40, 30).get("status").asText(), "success");
        if (!c.away) sendAll();
        Value row = database()
                        .prepare("SELECT userPhotos_id, userPhotos_fileName FROM userphotos "
                                 "WHERE user_id = 1 ORDER BY userPhotos_id DESC LIMIT 1")
                        .one();
        ASSERT_EQ(call("deleteImage", Value::object({{"id", 1},
                                                     {"fileId", row.get("userPhotos_id")},
                                                     {"fileName", row.get("userPhotos_fileName")},
                                                     {"game", "makeup"}}))
                      .get("status")
                      .asText(),
                  "success");
        if (c.away) {
            EXPECT_EQ(journalled(), 2);
            own.start();
        }
        sendAll();
        size_t deletionsSent = 0;
        for (const Value& e : eventsOf("sync"))
            deletionsSent += e.get("name").asText() == "deleteImage";
        EXPECT_EQ(deletionsSent, c.refused ? 0u : 1u);

        // On the server, only the photo kept: its row, and no file of the deleted one.
        std::string who = " WHERE user_id = " + std::to_string(user);
        EXPECT_EQ(serverCount("SELECT count(*) FROM userphotos" + who), 1);
        servertest::Client owner(own.address());
        owner.token = database()
                          .prepare("SELECT session_token FROM club_session")
                          .one()
                          .get("session_token")
                          .asText();
        platform::PgConnection server(servertest::fixtureDatabase());
        Value uploads = server
                            .statement("SELECT reply FROM request_replies" + who +
                                       " AND service = 'SaveAlbum' ORDER BY request_id")
                            .all();
        ASSERT_EQ(uploads.size(), c.refused ? 1u : 2u);
        for (size_t i = 0; i < uploads.size(); ++i) {
            Value made = Value::parseJson(uploads.at(i).get("reply").asText()).get("photo");
            servertest::Answer file = owner.get("uploads/makeup/" + std::to_string(user) + "/" +
                                                made.get("userPhotos_fileName").asText());
            bool kept =
                serverCount("SELECT count(*) FROM userphotos" + who +
                            " AND userPhotos_id = " + made.get("userPhotos_id").asText()) == 1;
            EXPECT_EQ(file.status, kept ? 200 : 404);
        }

        // Device B, and A again: the kept photo alone.
        for (const testsupport::TempFolder* device : {&b, &a}) {
            startDevice(device->str(), own.address());
            if (device == &b) logIn(login, "segredo-" + login);
            ASSERT_TRUE(until([&] { return ClubSync::ready(); }));
            Value rows = database()
                             .prepare("SELECT userPhotos_fileName FROM userphotos WHERE "
                                      "user_id = 1")
                             .all();
            ASSERT_EQ(rows.size(), 1u) << device->str();
            std::filesystem::path picture = std::filesystem::path(storage) / "uploads" / "makeup" /
                                            "1" / rows.at(0).get("userPhotos_fileName").asText();
            EXPECT_EQ(
                platform::BitmapData::decodePng(platform::FileSystem::readBytes(picture))->width(),
                20);
        }
    }
}
