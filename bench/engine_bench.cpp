// The engine's own costs on the headless host: one core pulse with a state of 500 active
// components (the display is not drawn), and a state switch with nothing to load, from
// the request to the new state's activation behind the default fade.
#include "engine/gamecore/GameCore.h"
#include "engine/managers/gamestatemanager/GameStateManager.h"
#include "platform/host/headless/HeadlessHost.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace engine;

namespace {

class Ticker : public Component {
public:
    uint64_t pulses = 0;

protected:
    void onUpdate() override { ++pulses; }
};

class Busy : public GameState {};

void BM_CorePulse500Components(benchmark::State& s) {
    auto core = GameCore::getInstance();
    auto state = std::make_shared<Busy>();
    state->activate();
    for (int i = 0; i < 500; ++i)
        state->addComponent(std::make_shared<Ticker>());
    platform::HeadlessHost host;
    core->start(host.stagePtr(), state);
    core->update(); // loads the state
    for (auto _ : s)
        core->update();
    s.SetItemsProcessed(s.iterations() * 500);
    GameCore::destroyInstance();
}
BENCHMARK(BM_CorePulse500Components);

class Plain : public ManagedGameState {
public:
    bool activated = false;

protected:
    void onActivate() override { activated = true; }
};

class Manager : public GameStateManager {
public:
    Manager() : GameStateManager(nullptr, false) {}
};

void BM_StateSwitchNothingToLoad(benchmark::State& s) {
    platform::HeadlessHost host;
    auto core = GameCore::getInstance();
    auto manager = std::make_shared<Manager>();
    core->start(host.stagePtr(), manager);
    host.frame();
    double frames = 0;
    for (auto _ : s) {
        auto next = std::make_shared<Plain>();
        manager->setActiveState(next);
        int n = 0;
        while (!next->activated && n < 1000) {
            host.frame();
            ++n;
        }
        frames = n;
    }
    s.counters["frames"] = frames;
    s.counters["virtual_ms"] = frames * 1000.0 / 30.0;
    GameCore::destroyInstance();
}
BENCHMARK(BM_StateSwitchNothingToLoad)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
