// The loss of power during a save. Each save of a child's day runs with every file
// operation of the storage folder recorded (SQLite's included); from the recording come
// the states a power cut could have left (see CrashStates.h), and the club starts on each
// as it starts for the child: the owner's lock, the sweep of interrupted writes, the load
// of the player with any recovery it needs, the good copy and the orphan sweep. Every
// state must load, and to the progress of a save that had returned by then, or of one
// before it, or of the save under way: never to a mix, never to an error.
#include "CrashStates.h"
#include "FileOpRecorder.h"

#include "game/Dabase/SyncDatabase.h"
#include "game/MainGameStateManager.h"
#include "game/Manager/ClubServer.h"
#include "game/Manager/PirulandaConnectManager.h"
#include "game/Runtime.h"
#include "platform/dyn/Value.h"
#include "platform/fs/FileSystem.h"
#include "platform/render/BitmapData.h"
#include "platform/sql/Database.h"
#include "support/Sanitizers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

using game::SyncDatabase;
using platform::Value;
using powerloss::CrashState;
using powerloss::FileOpRecorder;
using powerloss::FolderState;

namespace {

Value call(const std::string& id, const Value& data,
           std::shared_ptr<const platform::BitmapData> picture = nullptr) {
    Value reply;
    game::PirulandaConnectManager::loadService(
        id, "", data, [&](const Value& r) { reply = r; }, {}, std::move(picture));
    return reply;
}

// A run of the club on a storage folder, as the program makes one.
std::unique_ptr<game::Runtime> runOn(const std::filesystem::path& storage) {
    game::RuntimeOptions options;
    options.application = PIRULANDA_APP_DIR;
    options.storage = storage;
    return std::make_unique<game::Runtime>(options);
}

// A start: the player's load (with the recovery it may need), then what a start does
// once loaded. Answers the load's reply.
Value start() {
    Value reply = call("loadCharacter", Value::object({{"user", "1"}}));
    if (reply.get("status").asText() == SyncDatabase::MSG_SUCCESS)
        game::MainGameStateManager::onStartLoaded();
    return reply;
}

// The child's progress as a text: totals, clothes, avatar, prizes, tutorial, looks and
// photos, each photo with whether its file is there whole.
std::string progressOf(const std::filesystem::path& storage) {
    std::string out;
    auto add = [&](const char* title, const char* sql) {
        Value rows = SyncDatabase::openQuery(sql);
        out += std::string(title) + ": " + (rows.isNone() ? "[]" : rows.toJson()) + "\n";
    };
    add("user", "SELECT user_id, user_stars, user_points FROM user ORDER BY user_id");
    add("clothes", "SELECT item_id, buyed, equiped, color FROM useritens ORDER BY item_id, "
                   "buyed, equiped, color");
    add("avatar", "SELECT avatar_id, color FROM useravatar ORDER BY avatar_id");
    add("prizes", "SELECT achievement_id FROM userachievements ORDER BY achievement_id");
    add("tutorial", "SELECT tutorial_stage FROM usertutorial");
    add("looks", "SELECT (SELECT count(*) FROM usermakeup) AS makeup, "
                 "(SELECT count(*) FROM usermanicure) AS nails");
    Value photos = SyncDatabase::openQuery("SELECT user_id, userPhotos_game, userPhotos_fileName "
                                           "FROM userphotos ORDER BY userPhotos_fileName");
    for (size_t i = 0; photos.isList() && i < photos.size(); ++i) {
        Value p = photos.at(i);
        std::filesystem::path file = storage / "uploads" / p.get("userPhotos_game").asText() /
                                     p.get("user_id").asText() /
                                     p.get("userPhotos_fileName").asText();
        std::string bytes;
        try {
            bytes = platform::FileSystem::readText(file);
        } catch (const platform::Error&) {
        }
        bool whole = bytes.size() > 8 && bytes.compare(0, 4, "\x89PNG") == 0 &&
                     bytes.find("IEND") != std::string::npos;
        out +=
            "photo " + p.get("userPhotos_fileName").asText() + (whole ? " whole" : " LOST") + "\n";
    }
    // Online, the saves the server has still to be sent, and the session (tables without
    // rows are no progress: the first session makes them before it is written).
    if (!SyncDatabase::openQuery("SELECT name FROM sqlite_master WHERE name = 'club_journal'")
             .isNone()) {
        for (const char* sql : {"SELECT journal_service, journal_fields FROM club_journal ORDER BY "
                                "journal_id",
                                "SELECT session_token, session_user FROM club_session"}) {
            Value rows = SyncDatabase::openQuery(sql);
            if (!rows.isNone()) out += rows.toJson() + "\n";
        }
    }
    return out;
}

struct Started {
    bool loaded = false;
    std::string progress; // or the error
    bool recovered = false;
};

Started startOn(const FolderState& state, const std::filesystem::path& folder) {
    std::filesystem::remove_all(folder);
    state.write(folder);
    Started out;
    try {
        auto run = runOn(folder);
        Value reply = start();
        out.loaded = reply.get("status").asText() == SyncDatabase::MSG_SUCCESS;
        out.progress = out.loaded ? progressOf(folder) : reply.get("message").asText();
        out.recovered = SyncDatabase::recovery() != SyncDatabase::Recovery::None;
    } catch (const std::exception& e) {
        out.progress = e.what();
    }
    std::filesystem::remove_all(folder);
    return out;
}

// One save of the day: prepares the folder (not recorded), then runs the recorded steps,
// marking each save as it returns.
struct Scenario {
    const char* name;
    std::function<void(const std::filesystem::path& storage)> prepare;
    std::function<void(const std::filesystem::path& storage)> saves;
};

void expectStored(const Value& reply) {
    EXPECT_EQ(reply.get("status").asText(), SyncDatabase::MSG_SUCCESS) << reply.toJson();
    FileOpRecorder::mark(reply.get("message").asText());
}

// A member past the first day: the shipped database, one start, the avatar made, the
// stars given.
void member(const std::filesystem::path& storage, int64_t stars) {
    auto run = runOn(storage);
    ASSERT_EQ(start().get("status").asText(), "success");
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
    ASSERT_EQ(
        call("getScoreSave", Value::object({{"user", 1}, {"stars", stars}, {"points", stars * 5}}))
            .get("status")
            .asText(),
        "success");
}

// The prepared member's next start, as the child opens the club again.
std::unique_ptr<game::Runtime> reopened(const std::filesystem::path& storage) {
    auto run = runOn(storage);
    EXPECT_EQ(start().get("status").asText(), "success");
    return run;
}

const Scenario SCENARIOS[] = {
    {"the first day", [](const std::filesystem::path&) {},
     [](const std::filesystem::path& storage) {
         auto run = runOn(storage);
         expectStored(start()); // the shipped file copied in, the player registered
         expectStored(call("saveAvatar", Value::object({{"user", 1},
                                                        {"eSkin", 9},
                                                        {"cSkin", "0xFABFAC"},
                                                        {"eHair", 21},
                                                        {"cHair", "0xffbb17"},
                                                        {"eEyes", 15},
                                                        {"cEyes", "0x3a7bd5"},
                                                        {"eNose", 16},
                                                        {"eMouth", 25}})));
         expectStored(call("tutorialSave", Value::object({{"user", 1}, {"stage", 1}})));
     }},
    {"a purchase", [](const std::filesystem::path& storage) { member(storage, 100); },
     [](const std::filesystem::path& storage) {
         auto run = reopened(storage);
         Value item = SyncDatabase::openQuery(
                          "SELECT item_id, item_price FROM item WHERE item_price > 0 AND "
                          "item_price <= 100 AND item_starter = 0 ORDER BY item_id LIMIT 1")
                          .at(0);
         FileOpRecorder::mark("open"); // the start itself is no save of this scenario
         expectStored(call("buyItem", Value::object({{"user", 1}, {"item", item.get("item_id")}})));
         int64_t stars = 100 - item.get("item_price").asInt();
         expectStored(
             call("getScoreSave", Value::object({{"user", 1}, {"stars", stars}, {"points", 500}})));
     }},
    {"a game result and the shoe it earns", [](const std::filesystem::path& s) { member(s, 3); },
     [](const std::filesystem::path& storage) {
         auto run = reopened(storage);
         FileOpRecorder::mark("open");
         Value rung = SyncDatabase::openQuery("SELECT achievement_id, achievement_desc FROM "
                                              "achievements WHERE achievement_title = "
                                              "'AchievementPoints' ORDER BY rowid LIMIT 1")
                          .at(0);
         expectStored(call(
             "getScoreSave",
             Value::object(
                 {{"user", 1},
                  {"stars", 8},
                  {"points", 40},
                  {"achievements",
                   Value::list({Value::object({{"prize", rung.get("achievement_desc")},
                                               {"achievement", rung.get("achievement_id")}})})}})));
     }},
    {"a purchase online, journalled for the server",
     [](const std::filesystem::path& s) { member(s, 100); },
     [](const std::filesystem::path& storage) {
         auto run = reopened(storage);
         // Nothing listens there: the saves stay in the journal.
         game::ClubServer::configure("http://127.0.0.1:1/", "model/");
         FileOpRecorder::mark("open");
         game::ClubServer::keepSession({"tok", "501", "ana"});
         FileOpRecorder::mark("session");
         Value item = SyncDatabase::openQuery(
                          "SELECT item_id, item_price FROM item WHERE item_price > 0 AND "
                          "item_price <= 100 AND item_starter = 0 ORDER BY item_id LIMIT 1")
                          .at(0);
         expectStored(call("buyItem", Value::object({{"user", 1}, {"item", item.get("item_id")}})));
         int64_t stars = 100 - item.get("item_price").asInt();
         expectStored(
             call("getScoreSave", Value::object({{"user", 1}, {"stars", stars}, {"points", 500}})));
     }},
    {"a photo and its price", [](const std::filesystem::path& s) { member(s, 30); },
     [](const std::filesystem::path& storage) {
         auto run = reopened(storage);
         FileOpRecorder::mark("open");
         auto picture = std::make_shared<platform::BitmapData>(64, 48, false, 0xFF3366AAu);
         expectStored(
             call("SaveAlbum",
                  Value::object({{"info", Value::object({{"game", "makeup"}, {"user", "1"}})}}),
                  picture));
         expectStored(
             call("getScoreSave", Value::object({{"user", 1}, {"stars", 25}, {"points", 150}})));
     }},
};

} // namespace

// The states are written and started in memory where the machine has a memory file
// system: their own flushes to disk would cost far more than the starts.
class PowerLoss : public testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("TMPDIR")) oldTemp_ = old;
        std::error_code ec;
        if (std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0)
            ::setenv("TMPDIR", "/dev/shm", 1);
    }
    void TearDown() override {
        if (oldTemp_)
            ::setenv("TMPDIR", oldTemp_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

private:
    std::optional<std::string> oldTemp_;
};

// Every distinct state in the optimised build; one in eight under the sanitizers, which
// slow each start many times over (the same code paths, a fraction of the time).
constexpr size_t STRIDE = testsupport::lengthFor<size_t>(1, 8);

TEST_F(PowerLoss, EveryStateACutLeavesOpensToASaveThatReturnedOrTheOneUnderWay) {
    auto began = std::chrono::steady_clock::now();
    size_t totalBuilt = 0, totalTried = 0;
    for (const Scenario& scenario : SCENARIOS) {
        SCOPED_TRACE(scenario.name);
        testsupport::TempFolder folder("powerloss");
        std::filesystem::path storage = folder / "storage";
        std::filesystem::create_directories(storage);
        scenario.prepare(storage);
        if (HasFatalFailure()) return;
        FolderState before = FolderState::read(storage);
        FileOpRecorder::start(storage);
        scenario.saves(storage);
        std::vector<powerloss::FileOp> ops = FileOpRecorder::stop();
        powerloss::Recording recording = powerloss::crashStates(before, ops);

        // What a start finds after each save returned, the run killed right then.
        std::vector<std::string> progress;
        for (const FolderState& state : recording.afterSave) {
            Started s = startOn(state, folder / "reference");
            ASSERT_TRUE(s.loaded) << s.progress;
            progress.push_back(s.progress);
        }
        size_t last = 0, earlier = 0, underWay = 0, recovered = 0, tried = 0;
        for (size_t n = 0; n < recording.states.size(); n += STRIDE) {
            const CrashState& state = recording.states[n];
            ++tried;
            Started s = startOn(state.folder, folder / "state");
            ASSERT_TRUE(s.loaded) << state.how << " after " << state.savesReturned
                                  << " saves: " << s.progress;
            recovered += s.recovered;
            size_t returned = state.savesReturned;
            if (s.progress == progress[returned]) {
                ++last;
                continue;
            }
            if (returned + 1 < progress.size() && s.progress == progress[returned + 1]) {
                ++underWay;
                continue;
            }
            bool older = false;
            for (size_t i = 0; i < returned && !older; ++i)
                older = s.progress == progress[i];
            EXPECT_TRUE(older) << state.how << " after " << returned
                               << " saves opened to a progress of no save:\n"
                               << s.progress << "\nthe last save returned:\n"
                               << progress[returned];
            earlier += older;
        }
        std::printf("%s: %zu file operations, %zu crash states built, %zu distinct, %zu tried: "
                    "%zu at the last save returned, %zu at the save under way, %zu at an earlier "
                    "save, %zu through a recovery\n",
                    scenario.name, ops.size(), recording.built, recording.states.size(), tried,
                    last, underWay, earlier, recovered);
        totalBuilt += recording.built;
        totalTried += tried;
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("power loss: %zu crash states built, %zu tried, in %.1f s\n", totalBuilt,
                totalTried, seconds);
}
