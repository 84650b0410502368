// What the club's benchmarks share: the whole club run on the headless host up to its
// first screen (tutorial finished, so no welcome message), with its own storage folder,
// and the reference figure of the ratios, a full render of the same frame.
#pragma once

#include "engine/gamecore/GameCore.h"
#include "engine/managers/persistencemanager/PersistenceManager.h"
#include "game/Main.h"
#include "game/MainGameStateManager.h"
#include "game/Manager/TutorialManager.h"
#include "game/Runtime.h"
#include "platform/geom/Matrix.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The application folder of the build this benchmark was built in (its libraries,
// configuration and shipped database), wherever that build folder lies. A folder without
// them ends the benchmark with a message that says what to build, rather than a club that
// cannot start.
inline std::filesystem::path applicationFolder() {
    std::filesystem::path app = PIRULANDA_APP_DIR;
    for (const char* needed : {"JSON/config.json", "pirulanda.db", "assets"}) {
        if (std::filesystem::exists(app / needed)) continue;
        std::fprintf(
            stderr,
            "benchmark: the application folder %s of this build has no %s; build the "
            "whole tree first (scripts/build Release, or the targets appdir and appdata)\n",
            app.c_str(), needed);
        std::exit(2);
    }
    return app;
}

// Ends the benchmark with a message when the club did not reach its first screen.
inline void requireStarted(bool started, const char* what) {
    if (started) return;
    std::fprintf(stderr, "benchmark: the club did not start (%s)\n", what);
    std::exit(2);
}

// The frames of a stretch of play, each timed: the mean hides the one-off frames (an
// opening, a pose change), so the 99th percentile and the longest are reported beside it.
struct FrameTimes {
    std::vector<double> ms;

    void add(double frameMs) { ms.push_back(frameMs); }
    bool empty() const { return ms.empty(); }
    double mean() const {
        double sum = 0;
        for (double v : ms)
            sum += v;
        return ms.empty() ? 0 : sum / double(ms.size());
    }
    double longest() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
    // The nearest-rank percentile (p in 0..100).
    double percentile(double p) const {
        if (ms.empty()) return 0;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        size_t rank = size_t(std::ceil(p / 100 * double(sorted.size())));
        return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
    }
    // Counters <name>_ms (mean), <name>_p99_ms and <name>_max_ms, and, with a full render's
    // time, <name>_max_to_full.
    void report(benchmark::State& s, const std::string& name, double fullMs = 0) const {
        s.counters[name + "_ms"] = mean();
        s.counters[name + "_p99_ms"] = percentile(99);
        s.counters[name + "_max_ms"] = longest();
        if (fullMs > 0) s.counters[name + "_max_to_full"] = longest() / fullMs;
    }
};

struct BenchClub {
    platform::HeadlessHost host;
    std::string storage;
    std::unique_ptr<game::Runtime> runtime;
    std::unique_ptr<game::Main> main;

    explicit BenchClub(const std::string& name)
        : storage("/tmp/" + name + "_" + std::to_string(::getpid())) {
        std::filesystem::remove_all(storage);
        std::filesystem::create_directories(storage);
        game::RuntimeOptions options;
        options.application = applicationFolder();
        options.storage = storage;
        runtime = std::make_unique<game::Runtime>(options, &host);
        main = std::make_unique<game::Main>(host.stagePtr(), [] {});
        until([] {
            auto m = game::MainGameStateManager::current();
            return m && m->activeState();
        });
        auto m = game::MainGameStateManager::current();
        requireStarted(m && m->activeState(), "no screen after 900 frames");
        auto data = engine::GameCore::getInstance()->getPersistenceManager()->data();
        data.get("myTutorial").set("tutorial_stage", game::TutorialManager::TUTORIAL_DONE);
    }
    ~BenchClub() {
        main.reset();
        runtime.reset();
        std::filesystem::remove_all(storage);
    }
    BenchClub(const BenchClub&) = delete;
    BenchClub& operator=(const BenchClub&) = delete;

    void until(const std::function<bool()>& done) {
        for (int i = 0; i < 900 && !done(); ++i)
            host.frame();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            host.frame();
    }
};

// The whole frame drawn from scratch, without caches: the median of five.
inline double fullRenderMs(platform::Stage& stage, const platform::Matrix& view, int w, int h) {
    platform::Renderer full(w, h);
    full.renderFull(stage, view);
    std::vector<double> ms;
    for (int i = 0; i < 5; ++i) {
        auto start = Clock::now();
        full.renderFull(stage, view);
        ms.push_back(msSince(start));
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace bench
