// The castle's games in the whole club on the headless host, at 1088 x 680: one frame of
// the cake factory while the conveyor carries the cake and an arm works, one frame of a
// 24-card memory deal while two cards turn, and the assembly of one cake picture. Each
// frame figure is the pulse plus Renderer::render (which redraws only what moved), and is
// also given against a full render of the same frame (to_full).
#include "BenchClub.h"

#include "game/Bolo/CakeMountGameState.h"
#include "game/Memoria/MemoryGameState.h"
#include "game/contracts/CakeFactoryContract.h"
#include "platform/display/Clip.h"

#include <benchmark/benchmark.h>

namespace {

using bench::Clock;
using bench::msSince;

// The club run to its first screen, then a castle game asked for and run past its
// transition.
struct Club : bench::BenchClub {
    Club() : BenchClub("castle_bench") {}
    template <class Game> std::shared_ptr<Game> start(std::shared_ptr<Game> game) {
        game::MainGameStateManager::current()->setActiveState(game);
        until([&] { return game::MainGameStateManager::current()->activeState() == game; });
        frames(90);
        return game;
    }
};

const platform::Matrix VIEW{1, 0, 0, 1, 0, 0};

// Runs `frame` then a render per iteration; reports the frame against a full render.
template <class Step>
void measureFrames(benchmark::State& s, Club& club, platform::Renderer& renderer, Step step) {
    double ms = 0, rasterised = 0;
    int64_t n = 0;
    for (auto _ : s) {
        s.PauseTiming();
        step();
        s.ResumeTiming();
        auto start = Clock::now();
        club.host.frame();
        const platform::RenderStats& stats = renderer.render(club.host.stage(), VIEW);
        ms += msSince(start);
        rasterised += stats.rasterisedPixels;
        ++n;
    }
    double frames = double(std::max<int64_t>(n, 1));
    s.counters["frame_ms"] = ms / frames;
    s.counters["rasterised_px"] = rasterised / frames;
    s.counters["to_full"] = ms / frames / bench::fullRenderMs(club.host.stage(), VIEW, 1088, 680);
}

// The factory with the cake on its way from the first station to the second and the
// form arm at work above it (both are sent back to their start whenever they end).
void BM_FactoryFrame(benchmark::State& s) {
    Club club;
    auto game = club.start(std::make_shared<game::CakeMountGameState>());
    auto window = game->getWindow();
    auto conveyor = window->getChildAtPath<platform::Clip>(game::cake::CONVEYOR);
    auto arm = window->getChildAtPath<platform::Clip>(game::cake::ARMS[1]);
    auto wheel = window->getChildAtPath<platform::Clip>(game::cake::PULLEY_WHEEL);
    if (!conveyor || !arm || !wheel) {
        s.SkipWithError("the factory has no conveyor or arm");
        return;
    }
    auto keepMoving = [&] {
        if (!conveyor->isPlaying()) conveyor->gotoAndPlay(game::cake::stepLabel(2));
        if (!arm->isPlaying()) arm->gotoAndPlay(game::cake::ARM_DOWN);
        if (!wheel->isPlaying()) wheel->gotoAndPlay(1);
    };
    platform::Renderer renderer(1088, 680);
    for (int i = 0; i < 90; ++i) { // the caches of what stands still settle
        keepMoving();
        club.host.frame();
        renderer.render(club.host.stage(), VIEW);
    }
    measureFrames(s, club, renderer, keepMoving);
}
BENCHMARK(BM_FactoryFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A 24-card deal (level 6) with two cards turning all the time: each is clicked again as
// soon as its turn has ended, back and forth.
void BM_MemoryDealFrame(benchmark::State& s) {
    Club club;
    auto game = club.start(std::make_shared<game::MemoryGameState>(6));
    const auto& cards = game->getCards();
    if (cards.size() != 24) {
        s.SkipWithError("not a 24-card deal");
        return;
    }
    // Two cards that are no pair: each turn shows one, the pause turns both back.
    auto a = cards[0];
    auto b = cards[1]->clip->name() == a->clip->name() ? cards[2] : cards[1];
    auto keepTurning = [&] {
        if (!a->onFlip && !b->onFlip) {
            game->clickCard(a);
            game->clickCard(b);
        }
    };
    platform::Renderer renderer(1088, 680);
    for (int i = 0; i < 90; ++i) {
        keepTurning();
        club.host.frame();
        renderer.render(club.host.stage(), VIEW);
    }
    measureFrames(s, club, renderer, keepTurning);
}
BENCHMARK(BM_MemoryDealFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// One cake picture from its parts: the template, its body, topping and decoration.
void BM_MountCake(benchmark::State& s) {
    Club club;
    club.start(std::make_shared<game::CakeMountGameState>()); // its library is loaded
    for (auto _ : s) {
        auto cake = game::CakeMountGameState::mountCake("Star", "Strawberry", "Pink", "Granulado");
        benchmark::DoNotOptimize(cake);
    }
}
BENCHMARK(BM_MountCake)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
