// Start-up of the whole program, headless: from launch to the interactive title screen
// (the login state's activation, when the child can press), on a first start (the shipped
// database copied into an empty storage folder), on a later start, and on a later start
// of a player with a long history (100,000 achievement rows and 100,000 rows of items),
// which must cost what a short one does; and, with a display, the later start in a real
// window. Wall time from the
// launch to the activation's trace line, read from the program's trace as it is written;
// the virtual clock runs inside.
#include "platform/sql/Database.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

fs::path scratch() {
    fs::path dir =
        fs::temp_directory_path() / ("pirulanda_startup_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The title's load comes before its activation: the script outlives both.
    std::ofstream(dir / "title.txt")
        << "until state LoginGameState within 20000\nwait 3000\nquit\n";
    return dir;
}

// Seconds from the launch to the title's activation; negative when it never came. In a
// window (on the display of DISPLAY) the clock is the real one: the loading picture's fade
// runs in real time.
double secondsToTitle(const fs::path& dir, const fs::path& storage, bool window = false) {
    std::string cmd = "SDL_AUDIODRIVER=dummy '" + std::string(PIRULANDA_BINARY) + "' " +
                      (window ? "--window 1088x680" : "--headless") + " --trace - --script '" +
                      (dir / "title.txt").string() + "' --storage '" + storage.string() +
                      "' 2>/dev/null";
    auto start = std::chrono::steady_clock::now();
    FILE* trace = ::popen(cmd.c_str(), "r");
    if (!trace) return -1;
    double seconds = -1;
    char line[4096];
    while (std::fgets(line, sizeof line, trace)) {
        std::string text = line;
        if (seconds < 0 && text.find("\"ev\":\"state\"") != std::string::npos &&
            text.find("\"LoginGameState\"") != std::string::npos &&
            text.find("\"activate\"") != std::string::npos)
            seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    int status = ::pclose(trace);
    return status == 0 ? seconds : -1;
}

void timeStarts(benchmark::State& state, const fs::path& dir, bool firstStart,
                bool window = false) {
    for (auto _ : state) {
        if (firstStart) fs::remove_all(dir / "storage");
        double seconds = secondsToTitle(dir, dir / "storage", window);
        if (seconds < 0) {
            state.SkipWithError("the title never became interactive");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_StartToTitleFirstStart(benchmark::State& state) {
    fs::path dir = scratch();
    timeStarts(state, dir, true);
    fs::remove_all(dir);
}
BENCHMARK(BM_StartToTitleFirstStart)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_StartToTitleLaterStart(benchmark::State& state) {
    fs::path dir = scratch();
    secondsToTitle(dir, dir / "storage");
    timeStarts(state, dir, false);
    fs::remove_all(dir);
}
BENCHMARK(BM_StartToTitleLaterStart)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The later start in a real window, on the display that DISPLAY names (for example a
// private Xvfb): the launch to the title that answers a press.
void BM_StartToTitleInWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run it under an X server (Xvfb) to time the window");
        return;
    }
    fs::path dir = scratch();
    secondsToTitle(dir, dir / "storage", true);
    timeStarts(state, dir, false, true);
    fs::remove_all(dir);
}
BENCHMARK(BM_StartToTitleInWindow)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// A player whose history holds `rows` achievement rows and as many rows of an owned item.
void writeLongHistory(const fs::path& storage, int rows) {
    platform::Database db((storage / "pirulanda.db").string());
    db.exec("BEGIN");
    db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(rows) +
            ") INSERT INTO userachievements (user_id, achievement_id) "
            "SELECT 1, (SELECT min(achievement_id) FROM achievements) FROM n");
    db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(rows) +
            ") INSERT INTO useritens (user_id, item_id, buyed, equiped, color) "
            "SELECT 1, item_id, 1, 0, color FROM useritens, n WHERE user_id = 1 AND equiped = 1 "
            "LIMIT " +
            std::to_string(rows));
    db.exec("COMMIT");
}

void BM_StartToTitleLongHistory(benchmark::State& state) {
    fs::path dir = scratch();
    secondsToTitle(dir, dir / "storage");
    writeLongHistory(dir / "storage", int(state.range(0)));
    secondsToTitle(dir, dir / "storage"); // a first start after the rows came may do more
    timeStarts(state, dir, false);
    fs::remove_all(dir);
}
BENCHMARK(BM_StartToTitleLongHistory)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
