// The world map in the whole club on the headless host: one scene load of the map (scene,
// spots, character, mascot, birds), idle frames of the map and of the House at three
// window sizes, thirty seconds of their pose changes, the frames of a walk from the map
// into each place and of the walk back out.
#include "BenchClub.h"

#include "game/WorldMap/WorldMapGameState.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using bench::Clock;
using bench::fullRenderMs;
using bench::msSince;

// With WORLDMAP_BENCH_FRAMES set to a number of milliseconds (or "all"), the walks print
// every frame over it to the error stream: its pulse and render apart and what the render
// redrew, rasterised and cached, to find where a walk's longest frames are.
struct FrameLog {
    double over = -1; // no printing
    FrameLog() {
        if (const char* env = std::getenv("WORLDMAP_BENCH_FRAMES"))
            over = std::string(env) == "all" ? 0 : std::atof(env);
    }
    void print(const char* what, int frame, double pulse, double whole,
               const platform::RenderStats& stats, int w, int h) const {
        if (over < 0 || whole < over) return;
        std::fprintf(stderr,
                     "%s frame %d: %.1f ms (pulse %.1f, render %.1f: %.2f screens redrawn, %.2f "
                     "rasterised, %d caches made)\n",
                     what, frame, whole, pulse, whole - pulse, stats.dirtyArea / (double(w) * h),
                     stats.rasterisedPixels / (double(w) * h), stats.cacheRebuilds);
    }
};

// The club run up to the world map.
struct Club : bench::BenchClub {
    Club() : BenchClub("worldmap_bench") {
        game::MainGameStateManager::current()->requestWorldMapState("WorldMap", false);
        until([this] { return map() && map()->scene; });
        frames(60); // the character's fade-in ends
    }
    std::shared_ptr<game::WorldMapGameState> map() const {
        auto m = game::MainGameStateManager::current();
        return m ? std::dynamic_pointer_cast<game::WorldMapGameState>(m->activeState()) : nullptr;
    }
};

void BM_WorldMapSceneLoad(benchmark::State& s) {
    Club club;
    auto map = club.map();
    for (auto _ : s)
        map->loadScene(game::WorldMapGameState::PLACE_WORLD_MAP);
}
BENCHMARK(BM_WorldMapSceneLoad)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The fit-to-window view of a window of the given size (aspect kept, centred).
platform::Matrix fitView(int w, int h) {
    double scale = std::min(w / 1088.0, h / 680.0);
    return platform::Matrix{scale, 0, 0, scale, (w - 1088 * scale) / 2, (h - 680 * scale) / 2};
}

struct WindowSize {
    int width, height;
};
constexpr WindowSize SIZES[] = {{1088, 680}, {1920, 1080}, {2560, 1440}};
const char* const PLACES[] = {
    game::WorldMapGameState::PLACE_WORLD_MAP, game::WorldMapGameState::PLACE_HOUSE,
    game::WorldMapGameState::PLACE_CASTLE, game::WorldMapGameState::PLACE_SALON,
    game::WorldMapGameState::PLACE_PETSHOP};

// One idle frame (the pulse, then Renderer::render, which redraws only what moved) of a
// place (range 0: the map, 1: the House) at a window size (range 1: 1088 x 680,
// 1920 x 1080, 2560 x 1440), after the place has stood long enough for its caches to
// settle. Reported per frame: the time against a full render of the same frame, the
// caches made afresh and the pixels rasterised and redrawn.
void BM_IdleFrame(benchmark::State& s) {
    Club club;
    auto map = club.map();
    if (s.range(0) == 1) {
        map->loadScene(game::WorldMapGameState::PLACE_HOUSE);
        for (int i = 0; i < 60; ++i)
            club.host.frame();
    }
    WindowSize size = SIZES[s.range(1)];
    platform::Matrix view = fitView(size.width, size.height);
    platform::Renderer renderer(size.width, size.height);
    for (int i = 0; i < 600; ++i) { // twenty seconds: the caches of moving parts give up
        club.host.frame();
        renderer.render(club.host.stage(), view);
    }
    double area = 0, rasterised = 0, rebuilds = 0, cached = 0, ms = 0, logicMs = 0;
    int64_t n = 0;
    for (auto _ : s) {
        auto start = Clock::now();
        club.host.frame();
        logicMs += msSince(start);
        const platform::RenderStats& stats = renderer.render(club.host.stage(), view);
        ms += msSince(start);
        area += stats.dirtyArea;
        rasterised += stats.rasterisedPixels;
        rebuilds += stats.cacheRebuilds;
        cached += stats.cachedPixels;
        ++n;
    }
    double fullMs = fullRenderMs(club.host.stage(), view, size.width, size.height);
    double frames = double(std::max<int64_t>(n, 1));
    s.counters["dirty_px"] = area / frames;
    s.counters["rasterised_px"] = rasterised / frames;
    s.counters["rebuilds"] = rebuilds / frames;
    s.counters["rebuilt_px"] = cached / frames;
    s.counters["logic_ms"] = logicMs / frames;
    s.counters["full_ms"] = fullMs;
    s.counters["to_full"] = ms / frames / fullMs;
    s.SetLabel(std::string(s.range(0) ? "House " : "map ") + std::to_string(size.width) + "x" +
               std::to_string(size.height));
}
BENCHMARK(BM_IdleFrame)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Thirty seconds standing in the map or the House (range 0), every frame rendered at a
// window size (range 1): the character (and in the House the mascot) changes pose every
// six to eight seconds, a new pose clip dressed and drawn; those frames are the longest.
// Reported: the mean, 99th percentile and longest frame, the longest against a full render.
void BM_PoseChanges(benchmark::State& s) {
    Club club;
    auto map = club.map();
    if (s.range(0) == 1) map->loadScene(game::WorldMapGameState::PLACE_HOUSE);
    WindowSize size = SIZES[s.range(1)];
    platform::Matrix view = fitView(size.width, size.height);
    platform::Renderer renderer(size.width, size.height);
    for (int i = 0; i < 150; ++i) { // five seconds: the arrival and its caches settle
        club.host.frame();
        renderer.render(club.host.stage(), view);
    }
    bench::FrameTimes idle;
    for (auto _ : s) {
        for (int i = 0; i < 900; ++i) {
            auto start = Clock::now();
            club.host.frame();
            renderer.render(club.host.stage(), view);
            idle.add(msSince(start));
        }
    }
    idle.report(s, "idle", fullRenderMs(club.host.stage(), view, size.width, size.height));
    s.SetLabel(std::string(s.range(0) ? "House " : "map ") + std::to_string(size.width) + "x" +
               std::to_string(size.height));
}
BENCHMARK(BM_PoseChanges)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// A walk from the map into a place (range 0: the House, the Castle, the Salon, the
// Petshop) at a window size (range 1, as above): the press on the place, the character's
// fade, the new scene and its first four seconds, every frame rendered, the press's own
// frame too. Reported: the longest frame (press or pulse, and render) against a full
// render of the place, and the most pixels one frame rasterised.
void BM_WalkInto(benchmark::State& s) {
    Club club;
    const char* place = PLACES[1 + s.range(0)];
    WindowSize size = SIZES[s.range(1)];
    platform::Matrix view = fitView(size.width, size.height);
    double longest = 0, mostRasterised = 0, fullMs = 0;
    FrameLog log;
    for (auto _ : s) {
        s.PauseTiming();
        auto map = club.map();
        map->loadScene(game::WorldMapGameState::PLACE_WORLD_MAP);
        platform::Renderer renderer(size.width, size.height);
        for (int i = 0; i < 90; ++i) {
            club.host.frame();
            renderer.render(club.host.stage(), view);
        }
        auto spot = map->scene->getChildByName(place);
        if (!spot) {
            s.SkipWithError("no such place on the map");
            break;
        }
        platform::Rect b = spot->getBounds(nullptr);
        platform::Point at{b.x + b.width / 2, b.y + b.height / 2};
        s.ResumeTiming();
        bool arrived = false;
        for (int i = 0; i < 151; ++i) { // the press, the second's delay, four seconds there
            auto start = Clock::now();
            if (i == 0) club.host.pointerDown(at);
            club.host.frame();
            if (i == 0) club.host.pointerUp(at);
            double pulse = msSince(start);
            const platform::RenderStats& stats = renderer.render(club.host.stage(), view);
            longest = std::max(longest, msSince(start));
            log.print("walk into", i, pulse, msSince(start), stats, size.width, size.height);
            mostRasterised = std::max(mostRasterised, stats.rasterisedPixels);
            arrived = map->currPlace() == place;
        }
        s.PauseTiming();
        if (!arrived) {
            s.SkipWithError("the walk did not arrive");
            break;
        }
        fullMs = fullRenderMs(club.host.stage(), view, size.width, size.height);
        s.ResumeTiming();
    }
    s.counters["longest_ms"] = longest;
    s.counters["full_ms"] = fullMs;
    s.counters["longest_to_full"] = fullMs > 0 ? longest / fullMs : 0;
    s.counters["most_rasterised_px"] = mostRasterised;
    s.SetLabel(std::string(place) + " " + std::to_string(size.width) + "x" +
               std::to_string(size.height));
}
BENCHMARK(BM_WalkInto)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The walk back out: from a place (range 0, as above), settled, the press on its exit, the
// walk to the map and the map's first four seconds, at a window size (range 1), every
// frame rendered. Reported: the mean, 99th percentile and longest frame, the longest
// against a full render of the map.
void BM_WalkOut(benchmark::State& s) {
    Club club;
    const char* place = PLACES[1 + s.range(0)];
    WindowSize size = SIZES[s.range(1)];
    platform::Matrix view = fitView(size.width, size.height);
    bench::FrameTimes walk;
    double fullMs = 0;
    FrameLog log;
    for (auto _ : s) {
        s.PauseTiming();
        auto map = club.map();
        map->loadScene(place);
        platform::Renderer renderer(size.width, size.height);
        for (int i = 0; i < 90; ++i) {
            auto start = Clock::now();
            club.host.frame();
            double pulse = msSince(start);
            const platform::RenderStats& stats = renderer.render(club.host.stage(), view);
            log.print("in the place", i, pulse, msSince(start), stats, size.width, size.height);
        }
        auto exit = map->scene->getChildByName(game::WorldMapGameState::BTN_EXIT);
        if (!exit) {
            s.SkipWithError("the place has no exit");
            break;
        }
        platform::Rect b = exit->getBounds(nullptr);
        platform::Point at{b.x + b.width / 2, b.y + b.height / 2};
        s.ResumeTiming();
        for (int i = 0; i < 151; ++i) {
            auto start = Clock::now();
            if (i == 0) club.host.pointerDown(at);
            club.host.frame();
            if (i == 0) club.host.pointerUp(at);
            double pulse = msSince(start);
            const platform::RenderStats& stats = renderer.render(club.host.stage(), view);
            walk.add(msSince(start));
            log.print("walk out", i, pulse, walk.ms.back(), stats, size.width, size.height);
        }
        s.PauseTiming();
        if (map->currPlace() != game::WorldMapGameState::PLACE_WORLD_MAP) {
            s.SkipWithError("the walk out did not arrive");
            break;
        }
        fullMs = fullRenderMs(club.host.stage(), view, size.width, size.height);
        s.ResumeTiming();
    }
    walk.report(s, "walk", fullMs);
    s.counters["full_ms"] = fullMs;
    s.SetLabel(std::string(place) + " " + std::to_string(size.width) + "x" +
               std::to_string(size.height));
}
BENCHMARK(BM_WalkOut)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
