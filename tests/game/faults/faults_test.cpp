// Faults of the environment: a process saving scores killed at random moments, a storage
// folder that cannot be written, a missing shipped file and a working copy that is not a
// database. Each must end in an intact database or an error reply, never a crash.
#include "game/Dabase/SyncDatabase.h"
#include "game/InstallFault.h"
#include "game/Manager/LocalAlbumService.h"
#include "game/Manager/PirulandaConnectManager.h"
#include "game/Manager/PirulandaLocalPersistenceManager.h"
#include "game/Runtime.h"
#include "platform/Random.h"
#include "platform/automation/Trace.h"
#include "platform/display/Sprite.h"
#include "platform/dyn/Value.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/StorageLock.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/render/BitmapData.h"
#include "platform/sql/Database.h"
#include "support/Sanitizers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using game::SyncDatabase;
using platform::Value;

namespace {

// The callback writes into a local variable, so this works only because the service answers before
// loadService returns. Without an answer the caller would get a none value, whose status matches
// neither "success" nor "error".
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
    // A fresh seed each run, so that runs try other moments; PIRULANDA_FAULT_SEED replays
    // the delays of a run that failed (its seed is printed and named in every failure; the
    // machine's speed still moves the exact moment of each kill).
    const char* given = std::getenv("PIRULANDA_FAULT_SEED");
    const unsigned seed = given ? unsigned(std::stoul(given)) : std::random_device{}();
    std::printf("faults: seed %u (PIRULANDA_FAULT_SEED=%u replays it)\n", seed, seed);
    RecordProperty("seed", std::to_string(seed));
    SCOPED_TRACE("PIRULANDA_FAULT_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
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
        // The first round may be killed while the working copy is still being provisioned;
        // odd rounds count their delay from the start, so that some kills come before any
        // save; even rounds from the child's first committed save, so that a slow machine
        // (a sanitizer build, a busy CPU) still has rounds killed while saving.
        std::string received;
        bool fromFirstSave = round > 0 && round % 2 == 0;
        if (fromFirstSave) {
            pollfd in{fds[0], POLLIN, 0};
            char c = 0;
            while (received.find('\n') == std::string::npos && ::poll(&in, 1, 20000) == 1 &&
                   ::read(fds[0], &c, 1) == 1)
                received += c;
            if (received.find('\n') == std::string::npos) {
                ::kill(child, SIGKILL);
                ::waitpid(child, nullptr, 0);
                FAIL() << "round " << round << ": no save committed in 20 s";
            }
        }
        int ms = round == 0      ? std::uniform_int_distribution<int>(0, 3)(random)
                 : fromFirstSave ? std::uniform_int_distribution<int>(0, 55)(random)
                                 : std::uniform_int_distribution<int>(5, 60)(random);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "round " << round << " ended by itself: " << WEXITSTATUS(status);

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
    // Nothing but the owner's lock.
    EXPECT_EQ(platform::FileSystem::list(storage.path()),
              std::vector<std::string>{"pirulanda.lock"});
    // Once the file is back, the next call provisions and succeeds.
    std::filesystem::copy_file(std::filesystem::path(PIRULANDA_APP_DIR) / "pirulanda.db",
                               app / "pirulanda.db");
    EXPECT_EQ(callService("loadCharacter", Value::object({{"user", "1"}})).get("status").asText(),
              "success");
}

namespace {

// The progress of a start: the child's stars, saved through the services.
void saveStars(int64_t stars) {
    Value reply = callService(
        "getScoreSave", Value::object({{"user", 1}, {"points", stars * 5}, {"stars", stars}}));
    ASSERT_EQ(reply.get("status").asText(), "success") << reply.toJson();
}

int64_t loadedStars() {
    Value reply = callService("loadCharacter", Value::object({{"user", "1"}}));
    EXPECT_EQ(reply.get("status").asText(), "success") << reply.toJson();
    return reply.get("data").get("user").get("user_stars").asInt();
}

// The names in the storage folder that start with the set-aside prefix.
std::vector<std::string> setAsideNames(const std::filesystem::path& storage) {
    std::vector<std::string> out;
    for (const std::string& name : platform::FileSystem::list(storage))
        if (name.rfind(SyncDatabase::DAMAGED_PREFIX, 0) == 0 &&
            name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos)
            out.push_back(name);
    return out;
}

struct Damage {
    const char* name;
    std::function<void(std::string&)> apply; // on the working copy's bytes
    const char* sql = nullptr;               // or a change made through SQLite first
};

// What the club has met in the field, each applied to a working copy whose previous start
// kept a last good copy: the whole previous start's progress comes back.
const Damage DAMAGES[] = {
    {"header byte flipped", [](std::string& b) { b[0] = char(b[0] ^ 0x20); }},
    {"page size zeroed", [](std::string& b) { b[16] = b[17] = 0; }},
    {"second page zeroed",
     [](std::string& b) {
         size_t page = size_t(uint8_t(b[16])) << 8 | uint8_t(b[17]);
         std::fill(b.begin() + long(page), b.begin() + long(2 * page), '\0');
     }},
    {"zero-byte file", [](std::string& b) { b.clear(); }},
    {"not a database", [](std::string& b) { b = std::string(5000, 'x'); }},
    {"a database of something else",
     [](std::string& b) {
         testsupport::TempFolder folder("faults-other");
         std::filesystem::path other = folder / "other.db";
         {
             platform::Database db(other.string());
             db.exec("CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('oi');");
         }
         b = platform::FileSystem::readText(other);
     }},
    // Opens, but only for reading: every later save would fail.
    {"unknown write version", [](std::string& b) { b[18] = 3; }},
    // Opens, but no statement can be prepared on it.
    {"unsupported schema format", [](std::string& b) { b[47] = char(b[47] + 0x20); }},
    {"a table of the player's data missing", [](std::string&) {}, "DROP TABLE useritens;"},
    // Without the row the start would register a new player over the old one's rows.
    {"the player's row missing", [](std::string&) {}, "DELETE FROM user;"},
};

} // namespace

TEST_F(FaultTest, DamagedWorkingCopyIsSetAsideAndTheLastGoodCopyRestored) {
    for (const Damage& damage : DAMAGES) {
        SCOPED_TRACE(damage.name);
        std::filesystem::remove_all(storage.path());
        std::filesystem::create_directories(storage.path());
        // First start: 10 stars, the good copy kept; then a save of 42 in the same run.
        SyncDatabase::setFolders(app.path(), storage.path());
        ASSERT_EQ(loadedStars(), 10);
        SyncDatabase::keepLastGoodCopy();
        saveStars(42);
        // Second start: 42 loaded, kept as good; the run saves 50, then the file is damaged.
        SyncDatabase::setFolders(app.path(), storage.path());
        ASSERT_EQ(loadedStars(), 42);
        SyncDatabase::keepLastGoodCopy();
        saveStars(50);
        SyncDatabase::closeConnection();
        std::filesystem::path working = storage / "pirulanda.db";
        // A checkpoint first, so the damage is in the file itself, not in the log beside it.
        {
            platform::Database db(working.string(), platform::Database::OpenMode::ReadWrite);
            if (damage.sql) db.exec(damage.sql);
            db.exec("PRAGMA wal_checkpoint(TRUNCATE);");
        }
        std::string bytes = platform::FileSystem::readText(working);
        damage.apply(bytes);
        platform::FileSystem::writeText(working, bytes);
        std::filesystem::remove(storage / "pirulanda.db-wal");
        std::filesystem::remove(storage / "pirulanda.db-shm");

        SyncDatabase::setFolders(app.path(), storage.path());
        EXPECT_EQ(loadedStars(), 42); // what the previous start loaded
        EXPECT_EQ(SyncDatabase::recovery(), SyncDatabase::Recovery::Restored);
        std::vector<std::string> aside = setAsideNames(storage.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(platform::FileSystem::readText(storage / aside[0]), bytes)
            << "the damaged copy is kept as it was, for an adult";
        Value players = SyncDatabase::openQuery("SELECT count(*) AS n FROM user");
        EXPECT_EQ(players.at(0).get("n").asInt(), 1);
        Value starters = SyncDatabase::openQuery(
            "SELECT count(*) AS n FROM useritens GROUP BY item_id ORDER BY n DESC LIMIT 1");
        EXPECT_EQ(starters.at(0).get("n").asInt(), 1) << "no item twice";
        // The recovered game saves, and what the next clean start keeps as its good copy
        // opens for writing and holds the player.
        saveStars(43);
        SyncDatabase::keepLastGoodCopy();
        SyncDatabase::closeConnection();
        std::filesystem::path good = storage / SyncDatabase::GOOD_COPY_NAME;
        EXPECT_LE(uint8_t(platform::FileSystem::readText(good)[18]), 2);
        platform::Database copy(good.string(), platform::Database::OpenMode::ReadOnly);
        EXPECT_EQ(copy.prepare("SELECT user_stars FROM user").one().get("user_stars").asInt(), 43);
    }
}

TEST_F(FaultTest, DamagedWorkingCopyWithoutAGoodCopyStartsAfreshAndKeepsTheDamagedOne) {
    platform::FileSystem::writeText(storage / "pirulanda.db", std::string(5000, 'x'));
    EXPECT_EQ(loadedStars(), 10);
    EXPECT_EQ(SyncDatabase::recovery(), SyncDatabase::Recovery::StartedAfresh);
    std::vector<std::string> aside = setAsideNames(storage.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(platform::FileSystem::readText(storage / aside[0]), std::string(5000, 'x'));
}

TEST_F(FaultTest, CopyDamagedUnderARunningClubGivesErrorRepliesAndIsLeftAlone) {
    EXPECT_EQ(loadedStars(), 10);
    SyncDatabase::closeConnection();
    platform::FileSystem::writeText(storage / "pirulanda.db", std::string(5000, 'x'));
    std::filesystem::remove(storage / "pirulanda.db-wal");
    std::filesystem::remove(storage / "pirulanda.db-shm");
    for (const char* id : {"loadCharacter", "getScoreSave", "loadItens"}) {
        Value reply = callService(id, Value::object({{"user", "1"}, {"stars", 1}, {"points", 1}}));
        EXPECT_EQ(reply.get("status").asText(), "error") << id;
        EXPECT_NE(reply.get("message").asText().find("not a database"), std::string::npos)
            << reply.toJson();
        EXPECT_FALSE(SyncDatabase::connected()) << id;
    }
    EXPECT_EQ(platform::FileSystem::readText(storage / "pirulanda.db"), std::string(5000, 'x'));
}

TEST_F(FaultTest, MissingWorkingCopyWithAGoodCopyIsRestoredAndStaleLogsAreDropped) {
    EXPECT_EQ(loadedStars(), 10);
    saveStars(42);
    SyncDatabase::keepLastGoodCopy();
    saveStars(60);
    SyncDatabase::closeConnection();
    // A log of other content left without its database must never be replayed into it.
    platform::FileSystem::writeText(storage / "pirulanda.db-wal", std::string(4096, 'w'));
    std::filesystem::remove(storage / "pirulanda.db");
    SyncDatabase::setFolders(app.path(), storage.path());
    EXPECT_EQ(loadedStars(), 42);
    EXPECT_EQ(SyncDatabase::recovery(), SyncDatabase::Recovery::Restored);
}

namespace {

// A run killed once its save was stored: the log of that save stays beside the database.
void killedAfterSaving(const std::filesystem::path& app, const std::filesystem::path& storage,
                       int64_t stars) {
    pid_t child = ::fork();
    if (child == 0) {
        SyncDatabase::setFolders(app, storage);
        Value reply = callService(
            "getScoreSave", Value::object({{"user", 1}, {"points", stars * 5}, {"stars", stars}}));
        _exit(reply.get("status").asText() == "success" ? 0 : 3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

uint32_t bigEndian(const std::string& b, size_t at, size_t size) {
    uint32_t v = 0;
    for (size_t i = 0; i < size; ++i)
        v = v << 8 | uint8_t(b[at + i]);
    return v;
}

void putBigEndian(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((v >> shift) & 0xFF);
}

// A rollback journal holding every page of `older`, as a transaction over that state
// leaves it when the power goes: opening a database beside it would roll the pages back.
std::string hotJournalOf(const std::string& older) {
    uint32_t pageSize = bigEndian(older, 16, 2);
    uint32_t pages = uint32_t(older.size() / pageSize);
    std::string journal("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    for (uint32_t v : {pages, 0u /* nonce */, pages, 512u, pageSize})
        putBigEndian(journal, v);
    journal.resize(512, '\0');
    for (uint32_t page = 1; page <= pages; ++page) {
        std::string data = older.substr(size_t(page - 1) * pageSize, pageSize);
        uint32_t sum = 0;
        for (int64_t i = int64_t(pageSize) - 200; i > 0; i -= 200)
            sum += uint8_t(data[size_t(i)]);
        putBigEndian(journal, page);
        journal += data;
        putBigEndian(journal, sum);
    }
    return journal;
}

void overwriteInPlace(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc); // as cp does: the same file
    out << bytes;
}

} // namespace

// Side files left beside the working copy belong to one state of it. A log of the run
// that was killed is replayed into the database it was written for; one that meets a
// database put back from a copy, one of another database, or a rollback journal the
// club never writes is set aside with the damaged copies, never replayed.
TEST_F(FaultTest, SideFilesOfAnotherStateAreSetAsideNotReplayed) {
    struct Case {
        const char* name;
        // Leaves side files beside the working copy, which holds 321 stars; answers
        // the stars the next start must load.
        std::function<int64_t(const std::filesystem::path& storage, const std::string& clean)>
            prepare;
        bool setAside;
    };
    const std::filesystem::path appFolder = app.path();
    const Case cases[] = {
        {"the log of the killed run itself",
         [&](const std::filesystem::path& folder, const std::string&) {
             killedAfterSaving(appFolder, folder, 600);
             return int64_t(600);
         },
         false},
        {"a killed run's log beside a copy an adult put back",
         [&](const std::filesystem::path& folder, const std::string& clean) {
             // The copy is older than the main file the killed run's log was written for.
             SyncDatabase::setFolders(appFolder, folder);
             saveStars(400);
             SyncDatabase::closeConnection();
             killedAfterSaving(appFolder, folder, 555);
             overwriteInPlace(folder / "pirulanda.db", clean);
             return int64_t(321);
         },
         true},
        {"the log of another database",
         [&](const std::filesystem::path& folder, const std::string&) {
             testsupport::TempFolder other("faults-other-storage");
             SyncDatabase::setFolders(appFolder, other.path());
             EXPECT_EQ(loadedStars(), 10);
             SyncDatabase::closeConnection();
             killedAfterSaving(appFolder, other.path(), 99999);
             for (const char* side : {"-wal", "-shm"})
                 std::filesystem::copy_file(other / (std::string("pirulanda.db") + side),
                                            folder / (std::string("pirulanda.db") + side));
             return int64_t(321);
         },
         true},
        {"a rollback journal of an older state",
         [&](const std::filesystem::path& folder, const std::string& clean) {
             SyncDatabase::setFolders(appFolder, folder);
             saveStars(400);
             SyncDatabase::closeConnection();
             platform::FileSystem::writeText(folder / "pirulanda.db-journal", hotJournalOf(clean));
             return int64_t(400);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(storage.path());
        std::filesystem::create_directories(storage.path());
        SyncDatabase::setFolders(app.path(), storage.path());
        ASSERT_EQ(loadedStars(), 10);
        saveStars(321);
        SyncDatabase::closeConnection();
        std::string clean = platform::FileSystem::readText(storage / "pirulanda.db");
        ASSERT_FALSE(std::filesystem::exists(storage / "pirulanda.db-wal"))
            << "a clean end leaves the whole game in the database file";
        int64_t expected = c.prepare(storage.path(), clean);

        SyncDatabase::setFolders(app.path(), storage.path());
        EXPECT_EQ(loadedStars(), expected);
        bool asideFound = false;
        for (const std::string& name : platform::FileSystem::list(storage.path()))
            asideFound |= name.rfind(SyncDatabase::DAMAGED_PREFIX, 0) == 0;
        EXPECT_EQ(asideFound, c.setAside);
        saveStars(700);
        EXPECT_EQ(loadedStars(), 700);
        SyncDatabase::closeConnection();
    }
}

namespace {

// The damage of a save whose previous start kept a good copy: the file flipped in its
// header so that it opens read-only, or overwritten so that it is no database at all.
void damageWorkingCopy(const std::filesystem::path& storage, bool readable) {
    SyncDatabase::closeConnection();
    std::filesystem::path working = storage / "pirulanda.db";
    {
        platform::Database db(working.string(), platform::Database::OpenMode::ReadWrite);
        db.exec("PRAGMA wal_checkpoint(TRUNCATE);");
    }
    std::string bytes = platform::FileSystem::readText(working);
    if (readable)
        bytes[18] = 3;
    else
        bytes = std::string(5000, 'x');
    platform::FileSystem::writeText(working, bytes);
}

std::filesystem::path savePhoto(const std::filesystem::path& storage) {
    auto picture = std::make_shared<platform::BitmapData>(8, 8, false, 0xFF336699u);
    Value reply;
    game::PirulandaConnectManager::loadService(
        game::PirulandaConnectManager::SERVICE_ALBUM_SAVE, "album/uploadImage.php",
        Value::object({{"info", Value::object({{"game", "makeup"}, {"user", "1"}})}}),
        [&](const Value& r) { reply = r; }, {}, picture);
    EXPECT_EQ(reply.get("status").asText(), "success") << reply.toJson();
    std::filesystem::path folder = storage / "uploads" / "makeup" / "1";
    std::vector<std::string> names = platform::FileSystem::list(folder);
    std::filesystem::path newest;
    for (const std::string& name : names)
        if (newest.empty() || name > newest.filename().string()) newest = folder / name;
    return newest;
}

} // namespace

// The child hears of a recovery even when the start that recovered was killed before the
// title: the message stays owed, on disk, until it was told.
TEST_F(FaultTest, TheRecoveryMessageStaysOwedUntilTold) {
    EXPECT_EQ(loadedStars(), 10);
    SyncDatabase::keepLastGoodCopy();
    saveStars(42);
    damageWorkingCopy(storage.path(), false);
    // The recovering start, killed before the title.
    pid_t child = ::fork();
    if (child == 0) {
        SyncDatabase::setFolders(app.path(), storage.path());
        Value reply = callService("loadCharacter", Value::object({{"user", "1"}}));
        _exit(SyncDatabase::recovery() == SyncDatabase::Recovery::Restored ? 0 : 3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int start = 0; start < 2; ++start) {
        SyncDatabase::setFolders(app.path(), storage.path());
        EXPECT_EQ(loadedStars(), 10);
        EXPECT_EQ(SyncDatabase::recovery(), SyncDatabase::Recovery::Restored) << start;
    }
    SyncDatabase::clearRecovery(); // the child closed the message
    SyncDatabase::setFolders(app.path(), storage.path());
    EXPECT_EQ(loadedStars(), 10);
    EXPECT_EQ(SyncDatabase::recovery(), SyncDatabase::Recovery::None);
}

// Photos taken after the last good copy lose their rows in a recovery, but the damaged
// copy set aside still lists them: no later start deletes them. A photo without a row
// anywhere, taken after the recovery, is swept as before.
TEST_F(FaultTest, PhotosOfASetAsideCopyOutliveTheOrphanSweep) {
    for (bool readable : {true, false}) {
        SCOPED_TRACE(readable ? "the damaged copy opens" : "the damaged copy is no database");
        std::filesystem::remove_all(storage.path());
        std::filesystem::create_directories(storage.path());
        SyncDatabase::setFolders(app.path(), storage.path());
        EXPECT_EQ(loadedStars(), 10);
        SyncDatabase::keepLastGoodCopy();
        std::filesystem::path photo = savePhoto(storage.path());
        ASSERT_TRUE(std::filesystem::exists(photo));
        damageWorkingCopy(storage.path(), readable);
        SyncDatabase::setFolders(app.path(), storage.path());
        EXPECT_EQ(loadedStars(), 10);
        ASSERT_EQ(SyncDatabase::recovery(), SyncDatabase::Recovery::Restored);
        SyncDatabase::clearRecovery();
        std::filesystem::path orphan = photo.parent_path() / "99999999999999.png";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        platform::FileSystem::writeText(orphan, "\x89PNG");
        for (int start = 0; start < 2; ++start) {
            SyncDatabase::setFolders(app.path(), storage.path());
            EXPECT_EQ(loadedStars(), 10);
            game::LocalAlbumService::removeOrphanPhotos();
            EXPECT_TRUE(std::filesystem::exists(photo)) << start;
            EXPECT_FALSE(std::filesystem::exists(orphan)) << start;
        }
    }
}

// Symbolic links in the storage folder are never followed out of it: the start-up sweep
// deletes nothing they lead to, no photo, setting or database is written through them,
// and nothing outside is touched at all.
TEST_F(FaultTest, LinksInTheStorageFolderLeadNowhereOutside) {
    testsupport::TempFolder outsideFolder("faults-outside");
    const std::filesystem::path outside = outsideFolder.path();
    std::filesystem::create_directories(outside / "1");
    for (const char* name : {"111.png", "1/222.png", "333.png"})
        platform::FileSystem::writeText(outside / name, "\x89PNG of someone else");
    platform::FileSystem::writeText(outside / "settings", "{\"mine\":1}");
    ::chmod((outside / "settings").c_str(), 04755);
    EXPECT_EQ(loadedStars(), 10);
    saveStars(20);
    SyncDatabase::closeConnection();
    std::filesystem::copy_file(storage / "pirulanda.db", outside / "pirulanda.db");
    auto snapshot = [&] {
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::recursive_directory_iterator(outside))
            if (e.is_regular_file())
                files[e.path().string() + " " + std::to_string(int(e.status().permissions()))] =
                    std::to_string(
                        std::hash<std::string>{}(platform::FileSystem::readText(e.path())));
        return files;
    };
    const auto before = snapshot();

    std::filesystem::path uploads = storage / "uploads";
    std::filesystem::create_directories(uploads / "manicure");
    std::filesystem::create_directories(uploads / "bath" / "1");
    std::filesystem::create_symlink(outside, uploads / "makeup");               // a game's folder
    std::filesystem::create_symlink(outside / "1", uploads / "manicure" / "1"); // a player's
    std::filesystem::create_symlink(outside / "333.png", uploads / "bath" / "1" / "333.png");
    std::filesystem::remove(storage / "VuvezPirulanda.pld");
    std::filesystem::create_symlink(outside / "settings", storage / "VuvezPirulanda.pld");
    std::filesystem::remove(storage / "pirulanda.db");
    std::filesystem::remove(storage / "pirulanda.db-wal");
    std::filesystem::create_symlink(outside / "pirulanda.db", storage / "pirulanda.db");

    // A start: the load, the sweep of photos without a row, a setting changed.
    SyncDatabase::setFolders(app.path(), storage.path());
    Value reply = callService("loadCharacter", Value::object({{"user", "1"}}));
    EXPECT_EQ(reply.get("status").asText(), "success") << reply.toJson();
    game::LocalAlbumService::removeOrphanPhotos();
    game::PirulandaLocalPersistenceManager settings(nullptr);
    settings.setSetting("soundOn", false);
    // A photo of each game whose folder leads outside.
    for (const char* gameName : {"makeup", "manicure"}) {
        Value saved;
        game::PirulandaConnectManager::loadService(
            game::PirulandaConnectManager::SERVICE_ALBUM_SAVE, "album/uploadImage.php",
            Value::object({{"info", Value::object({{"game", gameName}, {"user", "1"}})}}),
            [&](const Value& r) { saved = r; }, {},
            std::make_shared<platform::BitmapData>(8, 8, false, 0xFF336699u));
        EXPECT_EQ(saved.get("status").asText(), "error") << gameName;
    }
    saveStars(30);
    SyncDatabase::closeConnection();
    EXPECT_EQ(snapshot(), before) << "something outside the storage folder changed";
    struct stat info {};
    ASSERT_EQ(::lstat((storage / "VuvezPirulanda.pld").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07000, 0u) << "no set-uid file of the program's";
}

TEST_F(FaultTest, CorruptShippedFileIsNeverInstalled) {
    std::string bytes = platform::FileSystem::readText(app / "pirulanda.db");
    for (size_t i = 4096; i < bytes.size(); i += 97)
        bytes[i] = char(bytes[i] ^ 0x5A);
    platform::FileSystem::writeText(app / "pirulanda.db", bytes);
    Value reply = callService("loadCharacter", Value::object({{"user", "1"}}));
    EXPECT_EQ(reply.get("status").asText(), "error");
    EXPECT_FALSE(std::filesystem::exists(storage / "pirulanda.db"));
    // No temporary left either: nothing but the owner's lock.
    EXPECT_EQ(platform::FileSystem::list(storage.path()),
              std::vector<std::string>{"pirulanda.lock"});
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

namespace {

// One start of the program on a storage folder, as main does it: the owner's lock first,
// then the start-up load, then one save of one more star. Exits 0 when the save was
// stored, 2 when another copy held the folder, and 3 to 5 on any other outcome.
[[noreturn]] void startAndSaveOneStar(const std::filesystem::path& app,
                                      const std::filesystem::path& storage, int go) {
    char c;
    if (::read(go, &c, 1) < 0) _exit(5); // the parent closes the pipe: both start at once
    std::optional<platform::StorageLock> owner;
    try {
        owner.emplace(storage);
    } catch (const platform::StorageBusyError&) {
        _exit(2);
    } catch (...) {
        _exit(5);
    }
    SyncDatabase::setFolders(app, storage);
    Value first = callService("loadCharacter", Value::object({{"user", "1"}}));
    if (first.get("status").asText() != "success") _exit(3);
    int64_t stars = first.get("data").get("user").get("user_stars").asInt() + 1;
    Value saved = callService(
        "getScoreSave", Value::object({{"user", 1}, {"points", stars * 5}, {"stars", stars}}));
    if (saved.get("status").asText() != "success") _exit(4);
    SyncDatabase::closeConnection();
    _exit(0);
}

} // namespace

// Two copies started together on a new storage folder: one owns it and the other is
// refused before it reads anything, or they run one after the other. Either way every
// save that was reported stored is in the one working database. The sanitizers, which slow
// each start several times, see a quarter of the rounds.
TEST_F(FaultTest, TwoCopiesStartedTogetherOnANewFolderNeverLoseASave) {
    constexpr int ROUNDS = testsupport::lengthFor(200, 50);
    int refused = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        std::filesystem::path folder = storage / std::to_string(round);
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        pid_t children[2];
        for (pid_t& child : children) {
            child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(go[1]);
                startAndSaveOneStar(app.path(), folder, go[0]);
            }
        }
        ::close(go[0]);
        ::close(go[1]);
        int stored = 0;
        for (pid_t child : children) {
            int status = 0;
            ::waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status)) << "round " << round << ": a copy crashed";
            int code = WEXITSTATUS(status);
            ASSERT_TRUE(code == 0 || code == 2) << "round " << round << ": exit " << code;
            stored += code == 0;
            refused += code == 2;
        }
        ASSERT_GE(stored, 1) << "round " << round;
        platform::Database db((folder / "pirulanda.db").string(),
                              platform::Database::OpenMode::ReadOnly);
        ASSERT_EQ(db.prepare("PRAGMA quick_check").one().get("quick_check").asText(), "ok");
        Value players =
            db.prepare("SELECT count(*) AS n, max(user_stars) AS stars FROM user").one();
        ASSERT_EQ(players.get("n").asInt(), 1) << "round " << round;
        ASSERT_EQ(players.get("stars").asInt(), 10 + stored) << "round " << round;
        db.close();
        std::filesystem::remove_all(folder);
    }
    // How often the copies overlapped depends on the machine; both outcomes are correct.
    std::printf("%d of %d rounds had one copy refused\n", refused, ROUNDS);
}

// The install's fault screen: drawn over everything with shapes and text only, it names
// the file and what is wrong, and ends a headless run with the fault's code once drawn.
TEST(InstallFaultScreen, CoversTheStageNamesTheFileAndEndsAHeadlessRun) {
    struct Case {
        std::function<void()> raise;
        int code;
        const char* part;
    };
    const Case cases[] = {
        {[] { game::InstallFault::damaged("/app/assets/audio.json", "not valid JSON at byte 3"); },
         1, "Arquivo: /app/assets/audio.json\nProblema: o arquivo está danificado"},
        {[] { game::InstallFault::damaged("/app/JSON/config.json", "No such file or directory"); },
         1, "o arquivo não foi encontrado"},
        {[] { game::InstallFault::storageBusy("/home/ana/.local/share/pirulanda"); }, 2,
         "ela já está em uso por outra cópia do jogo"},
    };
    for (const Case& c : cases) {
        platform::HeadlessHost host;
        platform::Trace trace;
        std::vector<std::string> errors;
        size_t observer = trace.addObserver([&](const std::string& kind, const Value& members) {
            if (kind == "error") errors.push_back(members.get("message").asText());
        });
        platform::Trace::install(&trace);
        host.stage().addChild(std::make_shared<platform::Sprite>()); // the club's canvases
        c.raise();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.part), std::string::npos) << errors[0];
        auto& children = host.stage().children();
        EXPECT_EQ(children.back()->name(), "installFault");
        host.stage().addChild(std::make_shared<platform::Sprite>()); // a state change's canvas
        host.frame();
        EXPECT_EQ(host.stage().children().back()->name(), "installFault") << "back on top";
        for (int i = 0; i < 10 && !host.quitRequested(); ++i)
            host.frame();
        EXPECT_TRUE(host.quitRequested());
        EXPECT_EQ(host.exitCode(), c.code);
        EXPECT_EQ(game::InstallFault::exitCode(), c.code);
        if (c.code == 2) {
            std::vector<uint8_t> png = host.screenshot()->encodePng();
            platform::FileSystem::writeBytes(
                std::filesystem::path(testing::TempDir()) / "pirulanda-storage-busy.png", png);
        }
        game::InstallFault::reset();
        EXPECT_EQ(host.stage().children().back()->name(), "") << "the screen is gone";
        platform::Trace::install(nullptr);
        trace.removeObserver(observer);
    }
}
