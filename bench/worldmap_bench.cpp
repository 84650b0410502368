// The world map in the whole club on the headless host: one scene load of the map (scene,
// spots, character, mascot, birds) and one frame of the map with the idle character and
// mascot (the pulse, then Renderer::render at 1088 x 680, which redraws only what moved).
#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/SecondGenerationAssetManager.h"
#include "engine/managers/persistencemanager/PersistenceManager.h"
#include "engine/sound/SoundAssets.h"
#include "game/ConnectManager.h"
#include "game/Dabase/SyncDatabase.h"
#include "game/Main.h"
#include "game/MainGameStateManager.h"
#include "game/Manager/TutorialManager.h"
#include "game/WorldMap/WorldMapGameState.h"
#include "platform/geom/Matrix.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/media/Media.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tweener.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {

// The club run up to the world map (tutorial finished, so no welcome message).
struct Club {
    platform::HeadlessHost host;
    platform::HttpClient http;
    std::shared_ptr<platform::Media> media;
    std::string storage = "/tmp/worldmap_bench_" + std::to_string(::getpid());
    std::unique_ptr<game::Main> main;

    Club() {
        platform::HttpClient::setShared(&http);
        platform::MediaOptions options;
        options.silent = true;
        media = platform::Media::open(options);
        engine::SoundAssets::setMedia(media);
        host.addTickHook([this](uint32_t) { http.poll(); });
        host.addTickHook([m = media](uint32_t now) { m->update(now); });
        host.addTickHook([](uint32_t now) { platform::Tweener::shared().update(now); });
        std::filesystem::remove_all(storage);
        // The release build's application folder (libraries, configuration, shipped database).
        std::filesystem::path app = std::filesystem::path(PIRULANDA_SOURCE_DIR) / "build/release/app";
        engine::SecondGenerationAssetManager::setApplicationFolder(app);
        game::ConnectManager::setApplicationFolder(app);
        game::SyncDatabase::setFolders(app, storage);
        main = std::make_unique<game::Main>(host.stagePtr(), [] {});
        until([] { auto m = game::MainGameStateManager::current(); return m && m->activeState(); });
        auto data = engine::GameCore::getInstance()->getPersistenceManager()->data();
        data.get("myTutorial").set("tutorial_stage", game::TutorialManager::TUTORIAL_DONE);
        game::MainGameStateManager::current()->requestWorldMapState("WorldMap", false);
        until([this] { return map() && map()->scene; });
        for (int i = 0; i < 60; ++i) host.frame(); // the character's fade-in ends
    }
    ~Club() {
        main.reset();
        game::MainGameStateManager::worldMapStateFactory = nullptr;
        engine::SoundAssets::setMedia(nullptr);
        platform::HttpClient::setShared(nullptr);
        std::filesystem::remove_all(storage);
    }
    void until(const std::function<bool()>& done) {
        for (int i = 0; i < 900 && !done(); ++i) host.frame();
    }
    std::shared_ptr<game::WorldMapGameState> map() const {
        auto m = game::MainGameStateManager::current();
        return m ? std::dynamic_pointer_cast<game::WorldMapGameState>(m->activeState()) : nullptr;
    }
};

void BM_WorldMapSceneLoad(benchmark::State& s) {
    Club club;
    auto map = club.map();
    for (auto _ : s) map->loadScene(game::WorldMapGameState::PLACE_WORLD_MAP);
}
BENCHMARK(BM_WorldMapSceneLoad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WorldMapIdleFrame(benchmark::State& s) {
    Club club;
    platform::Renderer renderer(1088, 680);
    renderer.render(club.host.stage(), platform::Matrix());
    double area = 0;
    int64_t n = 0;
    for (auto _ : s) {
        club.host.frame();
        area += renderer.render(club.host.stage(), platform::Matrix()).dirtyArea;
        ++n;
    }
    s.counters["dirtyPixels"] = n ? area / double(n) : 0;
}
BENCHMARK(BM_WorldMapIdleFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
