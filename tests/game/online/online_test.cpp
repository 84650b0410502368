// The club online, in the test's process, against a small stand-in of the club's server on
// the loopback address: the adult's account window at the first start (a wrong password,
// a new account, a recovery, a server away), the session kept without the password, the
// server's state taken at the next start, the journal sent as the account's player, and a
// refused token asking for the account again.
#include "support/LoopbackServer.h"
#include "support/OnlineFixture.h"

#include "game/MainGameStates/ClubSync.h"
#include "game/Manager/ClubServer.h"
#include "game/Manager/PirulandaConnectManager.h"
#include "game/Manager/PlayerData.h"
#include "game/PirulandaUtil/AccountWindow.h"
#include "game/PirulandaUtil/HUDWindow.h"
#include "platform/automation/ControlAudit.h"
#include "platform/display/DisplayEvents.h"
#include "platform/fs/FileSystem.h"
#include "platform/render/BitmapData.h"
#include "platform/sql/Database.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

using game::AccountWindow;
using game::ClubSync;
using platform::Value;
using testsupport::LoopbackServer;
using testsupport::ServerRequest;
using testsupport::ServerResponse;

namespace {

std::string reply(const std::string& status, const std::string& message, const Value& data = {}) {
    Value r = Value::object({{"status", status}, {"message", message}, {"code", 0}, {"cmd", ""}});
    if (!data.isNone()) r.set("data", data);
    return r.toJson();
}

// What the club's server answers, for one account "ana" (player 501, password "certa").
class StandIn {
public:
    // The server gets a handler that calls back into this object, so a StandIn must stay where it
    // was built for as long as its server runs.
    StandIn() : server_([this](const ServerRequest& r) { return answer(r); }) {}
    std::string base() const { return "http://127.0.0.1:" + std::to_string(server_.port()) + "/"; }
    std::vector<ServerRequest> requests() const { return server_.requests(); }
    // rfind with start 0 matches at the beginning of the path only, so this is a prefix test: a
    // request with a query string after the path counts too. The order of the server's list is
    // kept, which is why the tests can take entry 1 as the second call.
    std::vector<ServerRequest> requestsTo(const std::string& path) const {
        std::vector<ServerRequest> out;
        for (const auto& r : server_.requests())
            if (r.path.rfind(path, 0) == 0) out.push_back(r);
        return out;
    }
    std::atomic<bool> away{false};         // every answer a 503
    std::atomic<bool> refuseTokens{false}; // every call with a token a 401
    // Read afresh for each loadCharacter.php answer, so a test changes it between two starts to
    // play the part of another device.
    std::atomic<int> stars{42};
    std::atomic<bool> withPhoto{false}; // the album holds one photo
    std::atomic<int> photoBusy{0};      // its first N fetches answer 429
    // Counts the fetches that get past the token check and the 404, those answered 429 included.
    std::atomic<int> photoFetches{0};
    std::atomic<bool> photoGone{false}; // its picture answers 404

private:
    ServerResponse json(int status, const std::string& body) {
        return {status, "application/json", body, 0, 0, 0};
    }
    // The order of the checks is the server's behaviour: away comes before everything, login,
    // register and recovery need no token, and whatever stands below the token check gets a 401
    // without the right one. A new path goes above or below that check accordingly.
    ServerResponse answer(const ServerRequest& r) {
        if (away) return json(503, reply("error", "Servidor em manutenção."));
        auto fields = LoopbackServer::formFields(r.body);
        // Without a query string find gives npos and substr keeps the whole path, so both forms
        // compare equal below.
        std::string path = r.path.substr(0, r.path.find('?'));
        Value session = Value::object({{"token", "tok-501"}, {"user", 501}, {"name", "Ana"}});
        // A wrong name or password is still an HTTP 200; only the status in the body says error.
        // The 401 is kept for tokens, so the two kinds of refusal stay apart.
        if (path == "/model/login/login.php") {
            if (fields["login"] == "ana" && fields["password"] == password_)
                return json(200, reply("success", "Tudo certo", session));
            return json(200, reply("error", "Nome ou senha incorretos."));
        }
        if (path == "/model/login/register.php") {
            if (fields["login"] == "ana")
                return json(200, reply("error", "Esse nome já está em uso."));
            return json(
                200, reply("success", "Conta criada",
                           Value::object({{"token", "tok-777"}, {"user", 777}, {"name", "Bia"}})));
        }
        // Both steps of a recovery come to this path, and the presence of the code field tells
        // them apart. It is asked with count before fields["code"] is read, because reading a
        // missing key that way would add it.
        if (path == "/model/login/request_recover.php") {
            if (fields.count("code") == 0)
                return json(200, reply("success", AccountWindow::SERVER_CODE_SENT));
            if (fields["code"] != "1234") return json(200, reply("error", "Código incorreto."));
            {
                std::lock_guard<std::mutex> lock(mutex_);
                password_ = fields["password"];
            }
            // The answer to a good code carries a session just as a login does, so no login call
            // has to follow. From here on login.php takes only the new password.
            return json(200, reply("success", "Senha trocada", session));
        }
        // The header is looked up by its lower-case name. The test for a missing header has to
        // stand before token->second, which would otherwise read past the end of the map.
        auto token = r.headers.find("authorization");
        if (refuseTokens || token == r.headers.end() || token->second != "Bearer tok-501")
            return json(401, reply("error", "Sessão expirada."));
        if (path == "/model/login/loadCharacter.php")
            return json(200, reply("success", "Tudo certo", character()));
        if (path == "/model/equipments/getList.php")
            return json(200,
                        reply("success", "Sucesso", Value::object({{"itens", Value::list()}})));
        if (path == "/model/album/getAlbum.php") {
            // An empty album is a success without data, not an empty list.
            if (!withPhoto) return json(200, reply("success", "Sucesso"));
            // The game, the user and the file name of this entry make up the picture's address
            // answered below: makeup, 501 and 77.png give /model/uploads/makeup/501/77.png. Change
            // one and the other has to follow.
            return json(200,
                        reply("success", "Sucesso",
                              Value::list({Value::object({{"userPhotos_id", 9001},
                                                          {"user_id", 501},
                                                          {"userPhotos_TS", 1},
                                                          {"userPhotos_name", " file:///x "},
                                                          {"userPhotos_game", "makeup"},
                                                          {"userPhotos_fileName", "77.png"}})})));
        }
        if (path == "/model/uploads/makeup/501/77.png") {
            if (photoGone) return json(404, reply("error", "Não existe."));
            // The counter is compared before it goes up. With photoBusy at 2 the fetches see 0, 1
            // and 2: two get a 429, the third gets the picture, and photoFetches ends at 3.
            if (photoFetches++ < photoBusy) return json(429, reply("error", "Pedidos demais."));
            // A real PNG, 6 by 4 pixels, encoded on the spot, so no picture file is needed beside
            // the test.
            std::vector<uint8_t> png = platform::BitmapData(6, 4, false, 0xFF00FF).encodePng();
            return {200, "image/png", std::string(png.begin(), png.end()), 0, 0, 0};
        }
        // With a good token, any path not named above succeeds, the saves among them. A success
        // therefore proves nothing about the path; the tests look at requestsTo for that.
        return json(200, reply("success", "Sucesso"));
    }
    // The player's state as the server holds it. Its id is 501, while the device keeps the same
    // player in its own tables as user 1, which is why the tests' queries ask for user_id = 1. The
    // numbers here, such as tutorial stage 3, are the ones the tests expect to find on the device
    // after a start.
    Value character() const {
        return Value::object({{"id", 501},
                              {"user", Value::object({{"user_name", "Ana"},
                                                      {"user_points", 300},
                                                      {"user_stars", stars.load()},
                                                      {"user_age", Value()}})},
                              {"myAvatar", Value()},
                              {"myItens", Value()},
                              {"myTutorial", Value::object({{"tutorial_stage", 3}})},
                              {"myAchievement", Value::list()}});
    }
    std::mutex mutex_;
    std::string password_ = "certa";
    // Declared last so that it is built after the fields answer() reads and destroyed before them.
    // Moved up, it could answer a request with a password_ that does not exist yet.
    LoopbackServer server_;
};

} // namespace

class OnlineClub : public clubtest::OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        // The server member is constructed before SetUp runs, so its port is already known here.
        game::ConnectManager::setServerOverride(server.base());
    }
    // The next start on the same storage folder.
    void restart() { startDevice(storage, server.base()); }
    // The two values go into the first two fields of the step that is open, so the tests use this
    // for a new account and for the code and new password of a recovery as well.
    void logIn(const std::string& login, const std::string& password) { fillTwo(login, password); }

    StandIn server;
};

TEST_F(OnlineClub, AWrongPasswordIsSaidInTheWindowAndTheRightOneKeepsOnlyTheSession) {
    startToTitle();
    ASSERT_TRUE(until([&] { return accountWindow() != nullptr; }));
    EXPECT_TRUE(said(AccountWindow::LOGIN_PROMPT));
    EXPECT_TRUE(host.textInputActive());
    EXPECT_FALSE(host.textInputSecret()); // the name comes first
    EXPECT_EQ(ClubSync::phase(), ClubSync::Phase::Account);

    logIn("ana", "errada");
    ASSERT_TRUE(until([&] { return said("Nome ou senha incorretos."); }));
    auto window = accountWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->step(), AccountWindow::Step::Login);
    EXPECT_EQ(window->entries()[0]->text(), "ana");
    EXPECT_EQ(window->entries()[1]->text(), ""); // typed again
    EXPECT_EQ(window->entries()[1]->shown(), "");

    // Backspace takes back what was typed.
    tap("field2");
    EXPECT_TRUE(host.textInputSecret());
    type("certaX");
    // Six dots for the six characters of "certaX": the entry shows the length and not the letters.
    // The backspace that follows is proved further down, where the second login arrives with
    // "certa".
    EXPECT_EQ(window->entries()[1]->shown(), "••••••");
    key(platform::Keyboard::BACKSPACE);
    key(platform::Keyboard::ENTER);
    ASSERT_TRUE(until([&] { return ClubSync::ready(); }));
    EXPECT_FALSE(accountWindow());
    EXPECT_FALSE(host.textInputActive());
    EXPECT_FALSE(host.textInputSecret());

    auto logins = server.requestsTo("/model/login/login.php");
    // One call for the wrong password and one for the right one; a third would mean that something
    // was sent twice.
    ASSERT_EQ(logins.size(), 2u);
    auto fields = LoopbackServer::formFields(logins[1].body);
    EXPECT_EQ(fields["password"], "certa");
    EXPECT_EQ(fields["service"], "login");
    EXPECT_EQ(fields["request_id"].size(), 32u);

    // The session is kept at once; the password nowhere on the device.
    EXPECT_EQ(
        database()
            .prepare("SELECT session_token, session_user, session_login FROM club_session")
            .one(),
        Value::object(
            {{"session_token", "tok-501"}, {"session_user", "501"}, {"session_login", "ana"}}));
    // Each file under the storage folder is searched as plain text, the database's included, so
    // the password would be found in whatever table or log it had slipped into. The word must not
    // turn up in the stored data for another reason, or this fails.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(storage)) {
        if (!entry.is_regular_file()) continue;
        EXPECT_EQ(platform::FileSystem::readText(entry.path()).find("certa"), std::string::npos)
            << entry.path();
    }
    // A login of an existing account takes its state at once.
    EXPECT_EQ(game::PlayerData::record().get("userData").get("user_stars").asInt(), 42);
}

TEST_F(OnlineClub, TheKeptSessionTakesTheServersStateAtTheNextStartAndSendsAsTheAccount) {
    startToTitle();
    ASSERT_TRUE(until([&] { return accountWindow() != nullptr; }));
    logIn("ana", "certa");
    ASSERT_TRUE(until([&] { return ClubSync::ready(); }));

    // The other device played meanwhile: the server holds more stars.
    server.stars = 57;
    restart();
    ASSERT_TRUE(until([&] { return ClubSync::ready(); }));
    EXPECT_TRUE(eventsOf("window").empty() || !said(AccountWindow::LOGIN_PROMPT));
    // The row had the 42 stars of the first login; 57 can only have come from the server at this
    // start.
    EXPECT_EQ(scalar("SELECT user_stars FROM user WHERE user_id = 1"), 57);
    EXPECT_EQ(scalar("SELECT tutorial_stage FROM usertutorial WHERE user_id = 1"), 3);
    EXPECT_EQ(game::PlayerData::record().get("userData").get("user_stars").asInt(), 57);

    // A save of this device goes out as player 501, with the session's token.
    game::PirulandaConnectManager::loadService(
        "getScoreSave", "", Value::object({{"user", 1}, {"stars", 60}, {"points", 315}}));
    // Both conditions are needed: the request shows that the save was sent, the empty journal that
    // its answer was dealt with. An empty journal alone could also be one that had nothing to
    // send.
    ASSERT_TRUE(until([&] {
        return !server.requestsTo("/model/save/saveScore.php").empty() &&
               scalar("SELECT count(*) FROM club_journal") == 0;
    }));
    auto saves = server.requestsTo("/model/save/saveScore.php");
    ASSERT_EQ(saves.size(), 1u);
    auto fields = LoopbackServer::formFields(saves[0].body);
    EXPECT_EQ(fields["user"], "501");
    EXPECT_EQ(fields["stars"], "60");
    EXPECT_EQ(fields["service"], "getScoreSave");
    EXPECT_EQ(saves[0].headers["authorization"], "Bearer tok-501");
}

TEST_F(OnlineClub, TheAccountsPhotosComeWithTheirPicturesEvenWhenTheServerIsBusy) {
    server.withPhoto = true;
    server.photoBusy = 2;
    startToTitle();
    ASSERT_TRUE(until([&] { return accountWindow() != nullptr; }));
    logIn("ana", "certa");
    ASSERT_TRUE(until([&] { return ClubSync::ready(); }));
    EXPECT_EQ(server.photoFetches, 3); // two 429s, then the picture
    EXPECT_EQ(scalar("SELECT userPhotos_id FROM userphotos WHERE user_id = 1"), 9001);
    // The device files the picture under its own user number, 1, and not under the 501 of the
    // server's address.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(storage) / "uploads" / "makeup" /
                                        "1" / "77.png"));

    // A picture the server no longer has leaves the device's album as it was.
    server.photoGone = true;
    // A new number of stars shows that this start did take the server's state, so the album kept
    // below is not merely the result of a start that took nothing.
    server.stars = 70;
    restart();
    ASSERT_TRUE(until([&] { return ClubSync::ready(); }));
    EXPECT_EQ(scalar("SELECT user_stars FROM user WHERE user_id = 1"), 70); // the rest is taken
    EXPECT_EQ(scalar("SELECT count(*) FROM userphotos WHERE user_id = 1"), 1);
}

TEST_F(OnlineClub, AServerAwayAtTheStartLeavesTheDevicesCopyAndTheCloudWhileSavesWait) {
    startToTitle();
    ASSERT_TRUE(until([&] { return accountWindow() != nullptr; }));
    logIn("ana", "certa");
    ASSERT_TRUE(until([&] { return ClubSync::ready(); }));
    // The count from before the server goes away is the yardstick; the 99 set below must not show
    // up on the device.
    int64_t stars = scalar("SELECT user_stars FROM user WHERE user_id = 1");

    server.away = true;
    server.stars = 99;
    restart();
    // The club becomes ready although every answer is a 503, so a start does not depend on the
    // server.
    ASSERT_TRUE(until([&] { return ClubSync::ready(); }));
    EXPECT_EQ(scalar("SELECT user_stars FROM user WHERE user_id = 1"), stars);

    // Play goes on; a save waits in the journal and the HUD shows the cloud.
    tap("submit_login");
    ASSERT_TRUE(until([&] { return manager()->hud() != nullptr; }));
    game::PirulandaConnectManager::loadService("tutorialSave", "",
                                               Value::object({{"user", 1}, {"stage", 4}}));
    ASSERT_TRUE(until([&] { return manager()->hud()->syncCloudShown(); }));
    EXPECT_EQ(scalar("SELECT count(*) FROM club_journal"), 1);

    // The server comes back: the save goes and the cloud with it.
    server.away = false;
    ASSERT_TRUE(until([&] { return !manager()->hud()->syncCloudShown(); }));
    EXPECT_EQ(scalar("SELECT count(*) FROM club_journal"), 0);
    // At least one and not exactly one, since tries answered with a 503 may be among the requests
    // too.
    EXPECT_EQ(server.requestsTo("/model/save/saveTutorial.php").size() >= 1, true);
}

TEST_F(OnlineClub, AnUnreachableServerIsSaidPlainlyAndNotNowLetsTheChildPlay) {
    server.away = true;
    startToTitle();
    ASSERT_TRUE(until([&] { return accountWindow() != nullptr; }));
    logIn("ana", "certa");
    ASSERT_TRUE(until([&] { return said(AccountWindow::UNREACHABLE); }));
    EXPECT_EQ(accountWindow()->step(), AccountWindow::Step::Unreachable);

    // "Tentar de novo" sends the same login again.
    tap("btnRetry");
    // The window already stands at Unreachable from the first try, so the second request is waited
    // for before the step is looked at again. Without this the next line could pass on the old
    // state.
    ASSERT_TRUE(until([&] { return server.requestsTo("/model/login/login.php").size() == 2; }));
    ASSERT_TRUE(until([&] { return accountWindow()->step() == AccountWindow::Step::Unreachable; }));

    tap("btnLater");
    // Asserted without waiting: the button lets the child in at once, with no answer from the
    // server needed.
    ASSERT_TRUE(ClubSync::ready());
    EXPECT_FALSE(accountWindow());
    // No row at all, unlike a refused token, which leaves the row with an empty token.
    EXPECT_EQ(scalar("SELECT count(*) FROM club_session"), 0);
    tap("submit_login");
    EXPECT_TRUE(until([&] { return manager()->hud() != nullptr; }));
}

TEST_F(OnlineClub, ANewAccountAndARecoveredPassword) {
    startToTitle();
    ASSERT_TRUE(until([&] { return accountWindow() != nullptr; }));
    // A name already taken is said as the server says it.
    tap("btnCreate");
    ASSERT_EQ(accountWindow()->step(), AccountWindow::Step::Create);
    logIn("ana", "nova"); // two fields filled; enter moves on to the child's name
    key(platform::Keyboard::ENTER);
    key(platform::Keyboard::ENTER);
    ASSERT_TRUE(until([&] { return said("Esse nome já está em uso."); }));

    // A forgotten password: the name, then the code of the e-mail and a new password.
    tap("btnBack");
    tap("btnForgot");
    ASSERT_EQ(accountWindow()->step(), AccountWindow::Step::Recover);
    tap("field1");
    type("ana");
    tap("btnSend");
    ASSERT_TRUE(until([&] { return accountWindow()->step() == AccountWindow::Step::RecoverCode; }));
    EXPECT_NE(accountWindow()->message().find(AccountWindow::SERVER_CODE_SENT), std::string::npos);
    logIn("1234", "outra");
    ASSERT_TRUE(until([&] { return ClubSync::ready(); }));
    auto recover = server.requestsTo("/model/login/request_recover.php");
    ASSERT_EQ(recover.size(), 2u);
    auto fields = LoopbackServer::formFields(recover[1].body);
    // The name was typed in the step before and not again with the code, so the window has to
    // carry it over into the second request.
    EXPECT_EQ(fields["login"], "ana");
    EXPECT_EQ(fields["code"], "1234");
    EXPECT_EQ(fields["password"], "outra");
    EXPECT_EQ(scalar("SELECT count(*) FROM club_session WHERE session_token = 'tok-501'"), 1);
}

TEST_F(OnlineClub, EveryStepsControlsKeepTheChildsRule) {
    startToTitle();
    ASSERT_TRUE(until([&] { return accountWindow() != nullptr; }));
    // Walks the stage as it stands and names the step in the failure, since the same check runs
    // for several steps of the window.
    auto audit = [&](const char* step) {
        frames(30); // the answer to the last press has faded

        auto faults = platform::ControlAudit::audit(host.stage());
        EXPECT_TRUE(faults.empty()) << step << ":\n" << platform::ControlAudit::describe(faults);
    };
    audit("login");
    tap("btnCreate");
    audit("a new account");
    tap("btnBack");
    tap("btnForgot");
    audit("recovery");
    // Only now, because the steps audited so far are reached without an answer from the server,
    // while this last one needs a call that fails.
    server.away = true;
    tap("field1");
    type("ana");
    tap("btnSend");
    ASSERT_TRUE(until([&] { return accountWindow()->step() == AccountWindow::Step::Unreachable; }));
    audit("server away");
}

TEST_F(OnlineClub, ARefusedTokenBringsTheAccountWindowBackAtTheNextStart) {
    startToTitle();
    ASSERT_TRUE(until([&] { return accountWindow() != nullptr; }));
    logIn("ana", "certa");
    ASSERT_TRUE(until([&] { return ClubSync::ready(); }));

    // Set after the login, so the device holds a token that was good and is turned down only when
    // the save goes out.
    server.refuseTokens = true;
    game::PirulandaConnectManager::loadService("tutorialSave", "",
                                               Value::object({{"user", 1}, {"stage", 5}}));
    ASSERT_TRUE(until([&] {
        return scalar("SELECT count(*) FROM club_session WHERE "
                      "session_token IS NULL") == 1;
    }));
    // The save stays for the next login; the child plays on meanwhile.
    EXPECT_EQ(scalar("SELECT count(*) FROM club_journal"), 1);
    // The stage is already 5 on the device although the server refused the save: the local tables
    // do not wait for the server.
    EXPECT_EQ(scalar("SELECT tutorial_stage FROM usertutorial WHERE user_id = 1"), 5);

    // The server takes the token again before the restart, so the window below comes back because
    // the device has dropped its token, not because of a new refusal.
    server.refuseTokens = false;
    restart();
    ASSERT_TRUE(until([&] { return accountWindow() != nullptr; }));
}
