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

#include <algorithm>
#include <chrono>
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
