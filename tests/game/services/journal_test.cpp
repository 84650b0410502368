// The journal of saves for the club's server and its sender, against a loopback server of
// the test's own: what goes into the journal (and in which transaction), the order and
// the form of what is sent, what an answer does to an entry, and the pauses between tries.
#include "ServiceFixture.h"

#include "game/Dabase/SyncDatabase.h"
#include "game/Manager/ClubServer.h"
#include "game/Manager/JournalSender.h"
#include "game/Manager/SaveJournal.h"
#include "platform/net/FormEncoding.h"
#include "platform/render/BitmapData.h"
#include "support/LoopbackServer.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <set>

using game::ClubServer;
using game::JournalSender;
using game::SaveJournal;
using platform::Value;
using services_test::ServiceFixture;
using testsupport::LoopbackServer;
using testsupport::ServerRequest;
using testsupport::ServerResponse;

namespace {

const char* const OK = R"({"status":"success","message":"Sucesso","code":0,"cmd":""})";

// Answers from a list the test fills (the last one again when it runs out).
class ScriptedServer {
public:
    explicit ScriptedServer(std::deque<ServerResponse> answers)
        : answers_(std::move(answers)), server_([this](const ServerRequest&) { return next(); }) {}
    std::string base() const { return "http://127.0.0.1:" + std::to_string(server_.port()) + "/"; }
    std::vector<ServerRequest> requests() const { return server_.requests(); }

private:
    ServerResponse next() {
        std::lock_guard<std::mutex> lock(mutex_);
        ServerResponse answer = answers_.front();
        if (answers_.size() > 1) answers_.pop_front();
        return answer;
    }
    std::mutex mutex_;
    std::deque<ServerResponse> answers_;
    LoopbackServer server_;
};

ServerResponse answer(int status, const std::string& body = OK) {
    return {status, "application/json", body, 0, 0, 0};
}

std::map<std::string, std::string> fieldsOf(const std::string& body) {
    return LoopbackServer::formFields(body);
}

} // namespace

class JournalTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        firstRun();
    }
    void goOnline(const std::string& base) {
        ClubServer::configure(base, "model/");
        ClubServer::keepSession({"token-abc", "77", "ana"});
    }
    // Pumps the sender with a clock of the test's own until `done` or 5 s of real time.
    void pumpUntil(JournalSender& sender, uint64_t& now, const std::function<bool()>& done,
                   uint64_t stepMs = 100) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < until) {
            sender.pump(now);
            runtime.http().wait(20);
            runtime.http().poll();
            now += stepMs;
        }
        ASSERT_TRUE(done());
    }
    int64_t journalled() const { return count("SELECT count(*) FROM club_journal"); }
};

TEST_F(JournalTest, OfflineSavesTouchNoTableOfTheServer) {
    call("getScoreSave", Value::object({{"user", 1}, {"points", 5}, {"stars", 11}}));
    EXPECT_EQ(count("SELECT count(*) FROM sqlite_master WHERE name LIKE 'club_%'"), 0);
}

TEST_F(JournalTest, SavesTheDeviceTookAreJournalledInOrderWithTheirOwnRequestIds) {
    goOnline("http://127.0.0.1:1/");
    call("getScoreSave", Value::object({{"user", 1}, {"points", 5}, {"stars", 11}}));
    call("tutorialSave", Value::object({{"user", 1}, {"stage", 2}}));
    // Reads and refusals by the service's own rules change nothing and send nothing.
    call("loadItens", Value::object({{"user", 1}}));
    Value refused = call("buyItem", Value::object({{"user", 1}, {"item", 9999999}}));
    EXPECT_EQ(refused.get("status").asText(), "error");
    call("getMakeupSave", Value::object({{"user", 1}, {"base", "0x112233"}}));

    platform::Database db = inspect();
    Value rows = db.prepare("SELECT journal_service, journal_path, journal_request, journal_fields "
                            "FROM club_journal ORDER BY journal_id")
                     .all();
    ASSERT_EQ(rows.size(), 3u);
    const char* const expected[][2] = {{"getScoreSave", "save/saveScore.php"},
                                       {"tutorialSave", "save/saveTutorial.php"},
                                       {"getMakeupSave", "save/saveMakeup.php"}};
    std::set<std::string> ids;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rows.at(i).get("journal_service").asText(), expected[i][0]);
        EXPECT_EQ(rows.at(i).get("journal_path").asText(), expected[i][1]);
        std::string id = rows.at(i).get("journal_request").asText();
        EXPECT_EQ(id.size(), 32u);
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(Value::parseJson(rows.at(0).get("journal_fields").asText()).get("stars").asInt(), 11);
}

TEST_F(JournalTest, AFailedSaveLeavesNeitherItsRowsNorAnEntry) {
    goOnline("http://127.0.0.1:1/");
    int64_t stars = count("SELECT user_stars FROM user WHERE user_id = 1");
    // An item the catalogue does not hold raises inside the purchase: nothing is kept.
    platform::Database(working.string()).exec("DROP TABLE useritens");
    Value reply = call("buyItem", Value::object({{"user", 1}, {"item", 1}}));
    EXPECT_EQ(reply.get("status").asText(), "error");
    EXPECT_EQ(count("SELECT user_stars FROM user WHERE user_id = 1"), stars);
    EXPECT_EQ(journalled(), 0);
    EXPECT_FALSE(game::SyncDatabase::is_trans());
}

TEST_F(JournalTest, TheSenderPostsOneEntryAtATimeOldestFirstAsTheAccount) {
    ScriptedServer server({answer(200)});
    goOnline(server.base());
    call("getScoreSave", Value::object({{"user", 1}, {"points", 5}, {"stars", 11}}));
    call("tutorialSave", Value::object({{"user", 1}, {"stage", 2}}));
    platform::Database db = inspect();
    Value ids = db.prepare("SELECT journal_request FROM club_journal ORDER BY journal_id").all();

    JournalSender sender(runtime.http(), *ClubServer::session(), {});
    uint64_t now = 0;
    size_t mostInFlight = 0;
    pumpUntil(sender, now, [&] {
        mostInFlight = std::max(mostInFlight, runtime.http().pendingCount());
        return journalled() == 0 && sender.state() == JournalSender::State::Idle;
    });
    EXPECT_EQ(mostInFlight, 1u);
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/model/save/saveScore.php");
    EXPECT_EQ(requests[1].path, "/model/save/saveTutorial.php");
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(requests[i].method, "POST");
        EXPECT_EQ(requests[i].headers["authorization"], "Bearer token-abc");
        auto fields = fieldsOf(requests[i].body);
        EXPECT_EQ(fields["user"], "77"); // the server's id, not the device's
        EXPECT_EQ(fields["request_id"], ids.at(i).get("journal_request").asText());
    }
    EXPECT_EQ(fieldsOf(requests[0].body)["service"], "getScoreSave");
    EXPECT_EQ(fieldsOf(requests[0].body)["stars"], "11");
}

TEST_F(JournalTest, AnEntryIsSentAgainWithItsRequestIdAfterPausesThatDouble) {
    // No answer is not possible from a server that answers: a 503, a 429 and a reply
    // that is no JSON stand for the server being away; then it takes the save.
    ScriptedServer server(
        {answer(503), answer(429), answer(500), answer(200, "<html>"), answer(200)});
    goOnline(server.base());
    call("getScoreSave", Value::object({{"user", 1}, {"points", 5}, {"stars", 11}}));
    JournalSender sender(runtime.http(), *ClubServer::session(), {1000, 4000});
    std::vector<uint64_t> pauses;
    sender.setObserver([&](const SaveJournal::Entry&, const std::string& outcome, long) {
        if (outcome == "kept") pauses.push_back(sender.retryMs());
    });
    uint64_t now = 0;
    pumpUntil(sender, now, [&] { return journalled() == 0; });
    EXPECT_EQ(pauses, (std::vector<uint64_t>{1000, 2000, 4000, 4000}));
    EXPECT_EQ(sender.retryMs(), 0u);
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 5u);
    std::set<std::string> ids;
    for (const auto& r : requests)
        ids.insert(fieldsOf(r.body)["request_id"]);
    EXPECT_EQ(ids.size(), 1u);
}

TEST_F(JournalTest, NothingIsSentBeforeThePauseHasPassed) {
    ScriptedServer server({answer(503), answer(200)});
    goOnline(server.base());
    call("getScoreSave", Value::object({{"user", 1}, {"points", 5}, {"stars", 11}}));
    JournalSender sender(runtime.http(), *ClubServer::session(), {1000, 60000});
    uint64_t now = 0;
    pumpUntil(
        sender, now, [&] { return sender.state() == JournalSender::State::Waiting; }, 0);
    // A clock that stands still: many pumps, no second try.
    for (int i = 0; i < 20; ++i) {
        sender.pump(now + 999);
        runtime.http().wait(5);
        runtime.http().poll();
    }
    EXPECT_EQ(server.requests().size(), 1u);
    now += 1000;
    pumpUntil(
        sender, now, [&] { return journalled() == 0; }, 0);
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(JournalTest, AnUnreachableServerKeepsTheEntry) {
    goOnline("http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/");
    call("getScoreSave", Value::object({{"user", 1}, {"points", 5}, {"stars", 11}}));
    JournalSender sender(runtime.http(), *ClubServer::session(), {});
    uint64_t now = 0;
    pumpUntil(
        sender, now, [&] { return sender.state() == JournalSender::State::Waiting; }, 0);
    EXPECT_EQ(journalled(), 1);
    EXPECT_EQ(count("SELECT journal_tries FROM club_journal"), 1);
}

TEST_F(JournalTest, WhatAnAnswerDoesToTheEntry) {
    const char* const refusal = R"({"status":"error","message":"Estrelas insuficientes"})";
    struct Case {
        ServerResponse reply;
        bool removed;
        JournalSender::State after;
    } cases[] = {
        {answer(200), true, JournalSender::State::Idle},
        {answer(200, refusal), true, JournalSender::State::Idle}, // the service's own error
        {answer(400, refusal), true, JournalSender::State::Idle},
        {answer(403, refusal), true, JournalSender::State::Idle},
        {answer(413, refusal), true, JournalSender::State::Idle},
        {answer(429, refusal), false, JournalSender::State::Waiting},
        {answer(500, refusal), false, JournalSender::State::Waiting},
        {answer(503, refusal), false, JournalSender::State::Waiting},
        {answer(401, refusal), false, JournalSender::State::Unauthorised},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.status);
        ScriptedServer server({c.reply});
        goOnline(server.base());
        platform::Database(working.string()).exec("DELETE FROM club_journal");
        call("getScoreSave", Value::object({{"user", 1}, {"points", 5}, {"stars", 11}}));
        JournalSender sender(runtime.http(), *ClubServer::session(), {});
        uint64_t now = 0;
        pumpUntil(
            sender, now,
            [&] {
                return !server.requests().empty() &&
                       sender.state() != JournalSender::State::Sending;
            },
            0);
        EXPECT_EQ(journalled(), c.removed ? 0 : 1);
        EXPECT_EQ(sender.state(), c.after);
        // A refused token is forgotten: the account is asked for at the next start.
        EXPECT_EQ(ClubServer::session().has_value(), c.reply.status != 401);
    }
}

// A device that two accounts have logged in on: a save goes only as the account it was
// made for, and one made before any login goes to the first account that logs in.
TEST_F(JournalTest, ASaveIsSentOnlyAsTheAccountItWasMadeFor) {
    ScriptedServer server({answer(200)});
    ClubServer::configure(server.base(), "model/");
    call("tutorialSave", Value::object({{"user", 1}, {"stage", 2}})); // before any login
    ClubServer::keepSession({"token-abc", "77", "ana"});
    call("getScoreSave", Value::object({{"user", 1}, {"points", 5}, {"stars", 11}}));
    // Ana's token is refused, and Bia logs in on this device.
    ClubServer::forgetToken();
    ClubServer::keepSession({"token-xyz", "88", "bia"});
    EXPECT_EQ(SaveJournal::count(), 1) << "Ana's save waits, and is not Bia's to send";
    auto sendAll = [&] {
        JournalSender sender(runtime.http(), *ClubServer::session(), {});
        uint64_t now = 0;
        pumpUntil(sender, now, [&] {
            return SaveJournal::count() == 0 && sender.state() == JournalSender::State::Idle;
        });
    };
    sendAll();
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/model/save/saveTutorial.php");
    EXPECT_EQ(fieldsOf(requests[0].body)["user"], "88");
    EXPECT_EQ(journalled(), 1);

    // Ana logs in here again: her save goes, as hers.
    ClubServer::keepSession({"token-def", "77", "ana"});
    sendAll();
    requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].path, "/model/save/saveScore.php");
    EXPECT_EQ(requests[1].headers["authorization"], "Bearer token-def");
    EXPECT_EQ(fieldsOf(requests[1].body)["user"], "77");
    EXPECT_EQ(journalled(), 0);
}

TEST_F(JournalTest, APhotoGoesAsItsPngWithTheAlbumRecordInTheAddress) {
    ScriptedServer server({answer(200)});
    goOnline(server.base());
    auto picture = std::make_shared<platform::BitmapData>(8, 6, false, 0xFF3366);
    Value reply;
    game::PirulandaConnectManager::loadService(
        "SaveAlbum", "album/uploadImage.php",
        Value::object({{"bitData", Value()}, {"info", Value::object({{"game", 4}, {"user", 1}})}}),
        [&](const Value& r) { reply = r; }, std::nullopt, picture);
    ASSERT_EQ(reply.get("status").asText(), "success") << reply.toJson();
    std::string requestId = inspect()
                                .prepare("SELECT journal_request FROM club_journal")
                                .one()
                                .get("journal_request")
                                .asText();
    JournalSender sender(runtime.http(), *ClubServer::session(), {});
    uint64_t now = 0;
    pumpUntil(sender, now, [&] { return journalled() == 0; });
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path,
              "/model/album/uploadImage.php?game=4&user=77&request_id=" + requestId);
    EXPECT_EQ(requests[0].headers["content-type"], "application/octet-stream");
    EXPECT_EQ(requests[0].headers["authorization"], "Bearer token-abc");
    EXPECT_EQ(requests[0].body.rfind("\x89PNG", 0), 0u);
}

// A photo deleted while its upload waits in the journal (or after the server answered it):
// the deletion is sent with the server's id and file name from the upload's reply; a
// photo the server refused is not deleted there at all; and a journal made before the
// device kept its photos' ids (or a server whose reply names no row) sends the deletion
// as it was made.
TEST_F(JournalTest, APhotosDeletionNamesItAsTheUploadsReplyDid) {
    const std::string named =
        R"({"status":"success","message":"Sucesso","code":0,"cmd":"","data":"file:///x.png",)"
        R"("photo":{"userPhotos_id":912,"userPhotos_fileName":"1700000000000.png"}})";
    const char* const refusal = R"({"status":"error","message":"A foto é grande demais."})";
    struct Case {
        const char* what;
        ServerResponse upload;
        bool olderJournal; // the upload was journalled before the pairs were kept
        bool deletedAfter; // deleted once the upload was answered, not while it waited
        bool deletionSent;
        bool serverNames; // the deletion names the server's row (else the device's)
    } cases[] = {
        {"deleted while the upload waits", answer(200, named), false, false, true, true},
        {"deleted after the upload was answered", answer(200, named), false, true, true, true},
        {"refused while the deletion waits", answer(413, refusal), false, false, false, false},
        {"refused before the deletion", answer(413, refusal), false, true, false, false},
        {"an older journal", answer(200, named), true, false, true, false},
        {"a server whose reply names no row", answer(200), false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedServer server({c.upload, answer(200)});
        goOnline(server.base());
        platform::Database(working.string()).exec("DELETE FROM club_journal");
        Value saved;
        game::PirulandaConnectManager::loadService(
            "SaveAlbum", "album/uploadImage.php",
            Value::object({{"info", Value::object({{"game", "makeup"}, {"user", 1}})}}),
            [&](const Value& r) { saved = r; }, std::nullopt,
            std::make_shared<platform::BitmapData>(8, 6, false, 0xFF3366));
        Value made = saved.get("photo");
        ASSERT_TRUE(made.get("userPhotos_id").isInteger()) << saved.toJson();
        if (c.olderJournal) platform::Database(working.string()).exec("DELETE FROM club_photos");

        JournalSender sender(runtime.http(), *ClubServer::session(), {});
        uint64_t now = 0;
        auto sendAll = [&] {
            pumpUntil(sender, now, [&] {
                return journalled() == 0 && sender.state() == JournalSender::State::Idle;
            });
        };
        auto remove = [&] {
            Value deleted =
                call("deleteImage", Value::object({{"id", 1},
                                                   {"fileId", made.get("userPhotos_id")},
                                                   {"fileName", made.get("userPhotos_fileName")},
                                                   {"game", "makeup"}}));
            ASSERT_EQ(deleted.get("status").asText(), "success");
        };
        if (c.deletedAfter) sendAll();
        remove();
        sendAll();

        auto requests = server.requests();
        ASSERT_EQ(requests.size(), c.deletionSent ? 2u : 1u);
        EXPECT_EQ(count("SELECT count(*) FROM userphotos"), 0);
        if (!c.deletionSent) continue;
        auto fields = fieldsOf(requests[1].body);
        EXPECT_EQ(requests[1].path, "/model/album/deleteImage.php");
        EXPECT_EQ(fields["id"], "77");
        EXPECT_EQ(fields["fileId"], c.serverNames ? "912" : made.get("userPhotos_id").asText());
        EXPECT_EQ(fields["fileName"],
                  c.serverNames ? "1700000000000.png" : made.get("userPhotos_fileName").asText());
    }
}
