// The local services as the child meets them: the player load of a well-dressed player,
// a score save and a purchase, each one full service call (dispatch, statements, reply
// text, parse, callback, notification). Saves report their own median, 99th percentile
// and worst time, since a single slow save costs a frame. The score save also runs under
// the other journal settings, which is how the shipped ones were chosen.
//
// The database lives in a folder on the real disk (flushes on a memory file system cost
// nothing): $PIRULANDA_BENCH_DIR, else the working folder.
#include "game/Dabase/SyncDatabase.h"
#include "game/Manager/PirulandaConnectManager.h"
#include "platform/dyn/Value.h"
#include "platform/fs/FileSystem.h"
#include "platform/sql/Database.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

using game::SyncDatabase;
using platform::Value;

namespace {

// A shipped database made from data/*.sql, and an empty storage folder beside it.
struct Folders {
    std::filesystem::path app, storage;
    Folders() {
        const char* base = std::getenv("PIRULANDA_BENCH_DIR");
        std::filesystem::path root = std::filesystem::path(base ? base : ".") / "services-bench";
        std::filesystem::remove_all(root);
        app = root / "app";
        storage = root / "storage";
        std::filesystem::create_directories(app);
        std::filesystem::create_directories(storage);
        platform::Database db((app / "pirulanda.db").string());
        std::vector<std::filesystem::path> scripts;
        for (auto& entry : std::filesystem::directory_iterator(
                 std::filesystem::path(PIRULANDA_SOURCE_DIR) / "data"))
            if (entry.path().extension() == ".sql") scripts.push_back(entry.path());
        std::sort(scripts.begin(), scripts.end());
        for (auto& script : scripts)
            db.exec(platform::FileSystem::readText(script));
    }
    void fresh() {
        SyncDatabase::closeConnection();
        std::filesystem::remove_all(storage);
        std::filesystem::create_directories(storage);
        SyncDatabase::setFolders(app, storage);
    }
};

Folders& folders() {
    static Folders f;
    return f;
}

Value call(const std::string& id, const Value& data) {
    Value reply;
    game::PirulandaConnectManager::loadService(id, "", data, [&](const Value& r) { reply = r; });
    return reply;
}

// Player 1 in a full outfit, with avatar, makeup, nails and ten achievements.
void dressedPlayer() {
    folders().fresh();
    call("loadCharacter", Value::object({{"user", "1"}}));
    for (const char* prize : {"C_sapato", "D_sapato", "E_sapato", "F_sapato", "G_sapato",
                              "H_sapato", "J_sapato", "I_sapato", "A_sapato", "C_sapato"}) {
        call("saveShoeAchievement",
             Value::object({{"user", 1}, {"prize", prize}, {"achievement", 3}}));
    }
    call("getScoreSave", Value::object({{"user", 1}, {"points", 500}, {"stars", 100}}));
    call("buyItem", Value::object({{"user", 1}, {"item", 2}}));
    call("saveEquip", Value::object({{"user", 1},
                                     {"acc", 2},
                                     {"CAcc", "0xffd23f"},
                                     {"shi", 11},
                                     {"CShi", "0xff5fa2"},
                                     {"pan", 20},
                                     {"CPan", "0x4383e4"},
                                     {"sho", 32},
                                     {"CSho", "0xffffff"}}));
    call("saveAvatar", Value::object({{"user", 1},
                                      {"eSkin", 9},
                                      {"cSkin", "0xFAD5CB"},
                                      {"eHair", 13},
                                      {"cHair", "0xf57236"},
                                      {"eEyes", 10},
                                      {"cEyes", "0x442315"},
                                      {"eNose", 11},
                                      {"eMouth", 12}}));
    call("getMakeupSave", Value::object({{"user", 1},
                                         {"base", "0xFAD5CB"},
                                         {"lipstick", "0xe4002b"},
                                         {"shadow", "0x9b5de5"},
                                         {"mask", "0x231f1c"},
                                         {"shadowGlitter", "0xffd23f"},
                                         {"strand", "0xf57236"},
                                         {"liner", "0x000000"}}));
    Value colors = Value::list(), textures = Value::list();
    for (int i = 0; i < 10; ++i) {
        colors.push("0xff5fa2");
        textures.push("DecorFlor");
    }
    call("getManicureSave",
         Value::object({{"user", 1}, {"colors", colors}, {"textures", textures}}));
}

// Per-call times as counters: median, 99th percentile and worst, in ms.
void reportTimes(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["max_ms"] = ms.back();
}

double since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void loadCharacter(benchmark::State& state) {
    dressedPlayer();
    Value in = Value::object({{"user", "1"}});
    Value check = call("loadCharacter", in).get("data");
    if (check.get("myItens").size() != 4 || check.get("myAchievement").size() != 10 ||
        check.get("myAvatar").size() != 5 || check.get("myMakeup").isNone()) {
        state.SkipWithError("the player is not fully dressed");
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(call("loadCharacter", in));
        ms.push_back(since(start));
    }
    reportTimes(state, ms);
}
BENCHMARK(loadCharacter)->Unit(benchmark::kMicrosecond);

// Arg: 0 the shipped settings (WAL, FULL), 1 WAL with NORMAL, 2 rollback journal with
// FULL, 3 rollback journal with NORMAL.
void scoreSave(benchmark::State& state) {
    dressedPlayer();
    static const char* const SETTINGS[] = {
        "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;",
        "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;",
        "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL;",
        "PRAGMA journal_mode = DELETE; PRAGMA synchronous = NORMAL;",
    };
    SyncDatabase::database().exec(SETTINGS[state.range(0)]);
    state.SetLabel(SETTINGS[state.range(0)]);
    std::vector<double> ms;
    int64_t stars = 10;
    for (auto _ : state) {
        ++stars;
        auto start = std::chrono::steady_clock::now();
        Value reply = call("getScoreSave",
                           Value::object({{"user", 1}, {"points", stars * 5}, {"stars", stars}}));
        ms.push_back(since(start));
        if (reply.get("status").asText() != "success") state.SkipWithError("save failed");
    }
    reportTimes(state, ms);
    SyncDatabase::closeConnection();
}
BENCHMARK(scoreSave)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// A purchase of an item not yet owned; the row is taken away again untimed.
void purchase(benchmark::State& state) {
    dressedPlayer();
    Value in = Value::object({{"user", 1}, {"item", 5}});
    std::vector<double> ms;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        Value reply = call("buyItem", in);
        ms.push_back(since(start));
        if (reply.get("status").asText() != "success")
            state.SkipWithError(reply.get("message").asText().c_str());
        state.PauseTiming();
        SyncDatabase::database().exec("DELETE FROM useritens WHERE user_id = 1 AND item_id = 5;");
        state.ResumeTiming();
    }
    reportTimes(state, ms);
}
BENCHMARK(purchase)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
