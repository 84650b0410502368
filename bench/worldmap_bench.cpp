// The world map in the whole club on the headless host: one scene load of the map (scene,
// spots, character, mascot, birds) and one frame of the map with the idle character and
// mascot (the pulse, then Renderer::render at 1088 x 680, which redraws only what moved).
#include "engine/gamecore/GameCore.h"
#include "engine/managers/persistencemanager/PersistenceManager.h"
#include "game/Main.h"
#include "game/MainGameStateManager.h"
#include "game/Manager/TutorialManager.h"
#include "game/Runtime.h"
#include "game/WorldMap/WorldMapGameState.h"
#include "platform/geom/Matrix.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {

// The club run up to the world map (tutorial finished, so no welcome message).
struct Club {
    platform::HeadlessHost host;
    std::string storage = "/tmp/worldmap_bench_" + std::to_string(::getpid());
    std::unique_ptr<game::Runtime> runtime;
    std::unique_ptr<game::Main> main;

    Club() {
        std::filesystem::remove_all(storage);
        std::filesystem::create_directories(storage);
        game::RuntimeOptions options;
        // The release build's application folder (libraries, configuration, shipped database).
        options.application = std::filesystem::path(PIRULANDA_SOURCE_DIR) / "build/release/app";
        options.storage = storage;
        runtime = std::make_unique<game::Runtime>(options, &host);
        main = std::make_unique<game::Main>(host.stagePtr(), [] {});
        until([] {
            auto m = game::MainGameStateManager::current();
            return m && m->activeState();
        });
        auto data = engine::GameCore::getInstance()->getPersistenceManager()->data();
        data.get("myTutorial").set("tutorial_stage", game::TutorialManager::TUTORIAL_DONE);
        game::MainGameStateManager::current()->requestWorldMapState("WorldMap", false);
        until([this] { return map() && map()->scene; });
        for (int i = 0; i < 60; ++i)
            host.frame(); // the character's fade-in ends
    }
    ~Club() {
        main.reset();
        runtime.reset();
        std::filesystem::remove_all(storage);
    }
    void until(const std::function<bool()>& done) {
        for (int i = 0; i < 900 && !done(); ++i)
            host.frame();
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

// One frame of the idle map at a window size (range 0: 1088 x 680, 1: 1920 x 1080), with
// the whole frame drawn from scratch at that size as the reference for the ratio.
void BM_WorldMapIdleFrame(benchmark::State& s) {
    Club club;
    int w = s.range(0) ? 1920 : 1088, h = s.range(0) ? 1080 : 680;
    platform::Matrix view = fitView(w, h);
    platform::Renderer renderer(w, h);
    renderer.render(club.host.stage(), view);
    double area = 0;
    int64_t n = 0;
    for (auto _ : s) {
        club.host.frame();
        area += renderer.render(club.host.stage(), view).dirtyArea;
        ++n;
    }
    platform::Renderer full(w, h);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i)
        full.renderFull(club.host.stage(), view);
    double fullMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count() /
        5;
    s.counters["dirtyPixels"] = n ? area / double(n) : 0;
    s.counters["full_render_ms"] = fullMs;
}
BENCHMARK(BM_WorldMapIdleFrame)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
