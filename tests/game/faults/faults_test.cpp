// Faults of the environment: a process saving scores killed at random moments, a storage
// folder that cannot be written, a missing shipped file and a working copy that is not a
// database. Each must end in an intact database or an error reply, never a crash.
#include "game/Dabase/SyncDatabase.h"
#include "game/Manager/PirulandaConnectManager.h"
#include "game/Runtime.h"
#include "platform/Random.h"
#include "platform/dyn/Value.h"
#include "platform/fs/FileSystem.h"
#include "platform/sql/Database.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using game::SyncDatabase;
using platform::Value;

namespace {

Value callService(const std::string& id, const Value& data) {
    Value reply;
    game::PirulandaConnectManager::loadService(id, "", data, [&](const Value& r) { reply = r; });
    return reply;
}

class FaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(std::filesystem::path(PIRULANDA_APP_DIR) / "pirulanda.db",
                                   app / "pirulanda.db");
        game::RuntimeOptions options;
        options.application = app.path();
        options.storage = storage.path();
        runtime = std::make_unique<game::Runtime>(options);
    }
    void TearDown() override {
        runtime.reset();
        std::error_code ignored;
        std::filesystem::permissions(storage.path(), std::filesystem::perms::owner_all, ignored);
    }
    testsupport::TempFolder storage{"faults"}, app{"faults-app"};
    std::unique_ptr<game::Runtime> runtime;
};

// The loop of the killed process: from the stored totals on, one score save after
// another; after each reply it reports the stars it committed through the pipe.
[[noreturn]] void saveScoresForever(int out) {
    Value first = callService("loadCharacter", Value::object({{"user", "1"}}));
    if (first.get("status").asText() != "success") _exit(3);
    int64_t stars = first.get("data").get("user").get("user_stars").asInt();
    for (;;) {
        ++stars;
        Value reply = callService(
            "getScoreSave", Value::object({{"user", 1}, {"points", stars * 5}, {"stars", stars}}));
        if (reply.get("status").asText() != "success") _exit(4);
        std::string line = std::to_string(stars) + "\n";
        if (::write(out, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(5);
    }
}

} // namespace

TEST_F(FaultTest, KilledWhileSavingScoresKeepsEveryCommittedTotal) {
    std::mt19937 random(std::random_device{}());
    int64_t lastCommitted = 0;
    for (int round = 0; round < 20; ++round) {
        SyncDatabase::closeConnection();
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            saveScoresForever(fds[1]);
        }
        ::close(fds[1]);
        // The first round may be killed while the working copy is still being provisioned.
        int ms = round == 0 ? std::uniform_int_distribution<int>(0, 3)(random)
                            : std::uniform_int_distribution<int>(5, 60)(random);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "round " << round << " ended by itself: " << WEXITSTATUS(status);

        std::string received;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
            received.append(buffer, size_t(n));
        ::close(fds[0]);
        // The last complete line is the last total the child knew to be committed.
        size_t end = received.rfind('\n');
        if (end != std::string::npos) {
            size_t begin = received.rfind('\n', end - 1);
            begin = begin == std::string::npos ? 0 : begin + 1;
            lastCommitted = std::stoll(received.substr(begin, end - begin));
        }

        std::filesystem::path working = storage / "pirulanda.db";
        if (!std::filesystem::exists(working)) {
            EXPECT_EQ(lastCommitted, 0) << "round " << round;
            continue; // killed before the copy was renamed into place
        }
        platform::Database db(working.string(), platform::Database::OpenMode::ReadWrite);
        EXPECT_EQ(db.prepare("PRAGMA integrity_check").one().get("integrity_check").asText(), "ok")
            << "round " << round;
        Value user = db.prepare("SELECT user_stars, user_points FROM user WHERE user_id = 1").one();
        if (user.isNone()) {
            EXPECT_EQ(lastCommitted, 0) << "round " << round;
            continue;
        }
        int64_t stars = user.get("user_stars").asInt();
        // Every reported commit is there; at most one more committed before its report.
        EXPECT_GE(stars, lastCommitted) << "round " << round;
        EXPECT_LE(stars, std::max<int64_t>(lastCommitted, 10) + 1) << "round " << round;
        EXPECT_EQ(user.get("user_points").asInt(), stars == 10 ? 0 : stars * 5)
            << "round " << round;
        EXPECT_EQ(db.prepare("SELECT count(*) AS n FROM user").one().get("n").asInt(), 1);
        lastCommitted = std::max(lastCommitted, stars);
    }
    EXPECT_GT(lastCommitted, 10) << "no save was ever committed: the kills came too early";
}

TEST_F(FaultTest, MissingShippedFileGivesAnErrorReplyAndNoWorkingCopy) {
    std::filesystem::remove(app / "pirulanda.db");
    Value reply = callService("loadCharacter", Value::object({{"user", "1"}}));
    EXPECT_EQ(reply.get("status").asText(), "error");
    EXPECT_NE(reply.get("message").asText().find("pirulanda.db"), std::string::npos)
        << reply.toJson();
    EXPECT_FALSE(SyncDatabase::connected());
    EXPECT_TRUE(platform::FileSystem::list(storage.path()).empty());
    // Once the file is back, the next call provisions and succeeds.
    std::filesystem::copy_file(std::filesystem::path(PIRULANDA_APP_DIR) / "pirulanda.db",
                               app / "pirulanda.db");
    EXPECT_EQ(callService("loadCharacter", Value::object({{"user", "1"}})).get("status").asText(),
              "success");
}

TEST_F(FaultTest, WorkingCopyThatIsNotADatabaseGivesErrorReplies) {
    platform::FileSystem::writeText(storage / "pirulanda.db", std::string(5000, 'x'));
    for (const char* id : {"loadCharacter", "getScoreSave", "loadItens"}) {
        Value reply = callService(id, Value::object({{"user", "1"}, {"stars", 1}, {"points", 1}}));
        EXPECT_EQ(reply.get("status").asText(), "error") << id;
        EXPECT_NE(reply.get("message").asText().find("not a database"), std::string::npos)
            << reply.toJson();
        EXPECT_FALSE(SyncDatabase::connected()) << id;
    }
    // The player's file is not replaced behind their back.
    EXPECT_EQ(platform::FileSystem::readText(storage / "pirulanda.db"), std::string(5000, 'x'));
}

TEST_F(FaultTest, CorruptShippedFileIsNeverInstalled) {
    std::string bytes = platform::FileSystem::readText(app / "pirulanda.db");
    for (size_t i = 4096; i < bytes.size(); i += 97)
        bytes[i] = char(bytes[i] ^ 0x5A);
    platform::FileSystem::writeText(app / "pirulanda.db", bytes);
    Value reply = callService("loadCharacter", Value::object({{"user", "1"}}));
    EXPECT_EQ(reply.get("status").asText(), "error");
    EXPECT_FALSE(std::filesystem::exists(storage / "pirulanda.db"));
    EXPECT_TRUE(platform::FileSystem::list(storage.path()).empty()); // no temporary left either
}

TEST_F(FaultTest, ReadOnlyStorageFolderGivesAnErrorReply) {
    std::filesystem::permissions(
        storage.path(),
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
            std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
            std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    std::filesystem::permissions(
        app.path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                        std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                        std::filesystem::perms::others_exec);
    // The superuser writes anywhere: the call then runs in a child that gives up its rights.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(9);
        Value reply = callService("loadCharacter", Value::object({{"user", "1"}}));
        std::string text = reply.get("status").asText() + "|" + reply.get("message").asText() +
                           "|" + (SyncDatabase::connected() ? "connected" : "closed");
        if (::write(fds[1], text.data(), text.size()) < 0) _exit(8);
        _exit(0);
    }
    ::close(fds[1]);
    std::string received;
    char buffer[1024];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        received.append(buffer, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the child crashed";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(received.substr(0, 6), "error|") << received;
    EXPECT_NE(received.find("Permission denied"), std::string::npos) << received;
    EXPECT_EQ(received.substr(received.rfind('|') + 1), "closed");
    EXPECT_FALSE(std::filesystem::exists(storage / "pirulanda.db"));
}
