// The Petshop's two games in the whole club on the headless host, at 1088 x 680:
// - one stroke step of the bath (the new segment rasterised, blurred and erased, then the
//   fast count over 100 x 100 samples), after 1 s of rubbing and after 10 minutes of it;
//   a step must cost the same whatever came before. Reported beside it: the same strokes'
//   rasters redrawn from the whole stroke layer (what a step would cost if it redrew
//   everything), and the frame that shows the step (pulse and render);
// - one frame while a piece is dragged over the 35-piece board (pulse and render).
#include "BenchClub.h"

#include "engine/gamecore/GameCore.h"
#include "engine/managers/persistencemanager/PersistenceManager.h"
#include "game/Banho/BathGameState.h"
#include "game/Banho/MaskManager.h"
#include "game/Main.h"
#include "game/MainGameStateManager.h"
#include "game/Quebracabeca/PuzzleGameState.h"
#include "game/Runtime.h"
#include "platform/display/Container.h"
#include "platform/geom/Matrix.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {

constexpr int W = 1088, H = 680;

// The club run to its title screen, then straight into a game.
struct Club {
    platform::HeadlessHost host;
    std::string storage = "/tmp/petshop_bench_" + std::to_string(::getpid());
    std::unique_ptr<game::Runtime> runtime;
    std::unique_ptr<game::Main> main;

    Club() {
        std::filesystem::remove_all(storage);
        std::filesystem::create_directories(storage);
        game::RuntimeOptions options;
        options.application = bench::applicationFolder();
        options.storage = storage;
        runtime = std::make_unique<game::Runtime>(options, &host);
        main = std::make_unique<game::Main>(host.stagePtr(), [] {});
        until([] {
            auto m = game::MainGameStateManager::current();
            return m && m->activeState();
        });
        {
            auto m = game::MainGameStateManager::current();
            bench::requireStarted(m && m->activeState(), "no title screen after 900 frames");
        }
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
    template <class T> std::shared_ptr<T> play(std::shared_ptr<T> game) {
        game::MainGameStateManager::current()->setActiveState(game);
        until([&] { return game->isActive(); });
        for (int i = 0; i < 60; ++i)
            host.frame(); // the transition ends
        return game;
    }
};

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A child's rubbing: round and round over the puppy, in the dirt's own coordinates.
platform::Point scribble(int64_t step) {
    double t = double(step) * 0.21;
    return {110 + 95 * std::sin(t * 1.3) * std::cos(t * 0.11), 110 + 95 * std::cos(t * 0.9)};
}

// range 0: the seconds of rubbing before the measured steps (1 or 600).
void BM_BathStrokeStep(benchmark::State& s) {
    Club club;
    auto bath = club.play(std::make_shared<game::BathGameState>());
    auto mask = bath->maskManager();
    if (!mask) {
        s.SkipWithError("the bath has no mask");
        return;
    }
    mask->setMaskActive(true);
    // The soaping would end at 70 %; the measure goes on rubbing the same dirt.
    int64_t step = 0;
    const int64_t before = s.range(0) * 30;
    for (; step < before; ++step) {
        platform::Point p = scribble(step);
        mask->strokeTo(p.x, p.y);
    }
    for (auto _ : s) {
        platform::Point p = scribble(step++);
        mask->strokeTo(p.x, p.y);
        benchmark::DoNotOptimize(mask->fastCount());
    }
    // Beside it: the frame that shows a step, and the whole layer redrawn once.
    platform::Renderer renderer(W, H);
    renderer.render(club.host.stage(), platform::Matrix{});
    double frameMs = 0;
    for (int i = 0; i < 30; ++i) {
        platform::Point p = scribble(step++);
        mask->strokeTo(p.x, p.y);
        auto start = Clock::now();
        club.host.frame();
        renderer.render(club.host.stage(), platform::Matrix{});
        frameMs += msSince(start) / 30;
    }
    auto start = Clock::now();
    mask->redrawStrokeLayer();
    s.counters["redraw_ms"] = msSince(start);
    s.counters["frame_ms"] = frameMs;
    s.SetLabel("after " + std::to_string(s.range(0)) + " s of strokes");
}
BENCHMARK(BM_BathStrokeStep)
    ->Arg(1)
    ->Arg(600)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The deal of the 35-piece board: the press on the time bar that cuts the picture and
// scatters the pieces, and the second after it, every frame rendered at 1088 x 680, then
// ten seconds of play with the clock running (nothing pressed). Reported: the mean, 99th
// percentile and longest frame of each, the longest deal frame against a full render of
// the dealt board, and the share of play frames over 2 ms.
void BM_PuzzleDeal(benchmark::State& s) {
    bench::FrameTimes deal, play;
    double fullMs = 0;
    for (auto _ : s) {
        Club club;
        auto puzzle = club.play(std::make_shared<game::PuzzleGameState>(5));
        auto bar = puzzle->window()->getChildByPath("timeBar");
        if (!bar) {
            s.SkipWithError("the puzzle has no time bar");
            return;
        }
        platform::Rect b = bar->getBounds(nullptr);
        platform::Point at{b.x + b.width / 2, b.y + b.height / 2};
        platform::Renderer renderer(W, H);
        for (int i = 0; i < 30; ++i) {
            club.host.frame();
            renderer.render(club.host.stage(), platform::Matrix{});
        }
        for (int i = 0; i < 31; ++i) {
            auto start = Clock::now();
            if (i == 0) club.host.pointerDown(at);
            club.host.frame();
            if (i == 0) club.host.pointerUp(at);
            renderer.render(club.host.stage(), platform::Matrix{});
            deal.add(msSince(start));
        }
        if (!puzzle->started() || puzzle->numberPieces() != 35) {
            s.SkipWithError("the 35-piece deal did not come");
            return;
        }
        for (int i = 0; i < 300; ++i) {
            auto start = Clock::now();
            club.host.frame();
            renderer.render(club.host.stage(), platform::Matrix{});
            play.add(msSince(start));
        }
        fullMs = bench::fullRenderMs(club.host.stage(), platform::Matrix{}, W, H);
    }
    deal.report(s, "deal", fullMs);
    play.report(s, "play");
    s.counters["play_over_2ms"] =
        double(std::count_if(play.ms.begin(), play.ms.end(), [](double ms) { return ms > 2; })) /
        double(std::max<size_t>(play.ms.size(), 1));
    s.counters["full_ms"] = fullMs;
}
BENCHMARK(BM_PuzzleDeal)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// One frame (pulse and render) while a loose piece of the 35-piece board follows the
// pointer back and forth over the board. Reported beside it: a full render of the frame.
void BM_PuzzleDragFrame(benchmark::State& s) {
    Club club;
    auto puzzle = club.play(std::make_shared<game::PuzzleGameState>(5));
    auto bar = puzzle->window()->getChildByPath("timeBar");
    platform::Rect b = bar->getBounds(nullptr);
    platform::Point start{b.x + b.width / 2, b.y + b.height / 2};
    club.host.pointerDown(start);
    club.host.frame();
    club.host.pointerUp(start);
    club.host.frame();
    // The loose piece on top of its heap.
    auto piece = puzzle->piece(puzzle->numberPieces());
    if (!puzzle->started() || !piece) {
        s.SkipWithError("the puzzle did not start");
        return;
    }
    platform::Rect pb = piece->getBounds(nullptr);
    platform::Point at{pb.x + pb.width / 2, pb.y + pb.height / 2};
    club.host.pointerMove(at);
    club.host.pointerDown(at);
    club.host.frame();
    platform::Renderer renderer(W, H);
    renderer.render(club.host.stage(), platform::Matrix{});
    int64_t frame = 0;
    double ms = 0, logicMs = 0, rasterised = 0, rebuilds = 0, drawn = 0;
    for (auto _ : s) {
        // Over the board and back, 12 units a frame, never home.
        double t = double(frame++ % 60) / 60;
        platform::Point p{400 + 300 * (t < 0.5 ? t * 2 : 2 - t * 2), 300 + 40 * std::sin(t * 6.28)};
        auto begin = Clock::now();
        club.host.pointerMove(p);
        club.host.frame();
        logicMs += msSince(begin);
        const platform::RenderStats& stats = renderer.render(club.host.stage(), platform::Matrix{});
        ms += msSince(begin);
        rasterised += stats.rasterisedPixels;
        rebuilds += stats.cacheRebuilds;
        drawn += stats.objectsDrawn;
    }
    if (!puzzle->dragged()) s.SkipWithError("the piece was let go");
    platform::Renderer full(W, H);
    auto begin = Clock::now();
    full.renderFull(club.host.stage(), platform::Matrix{});
    s.counters["full_ms"] = msSince(begin);
    const double frames = double(std::max<int64_t>(frame, 1));
    s.counters["frame_ms"] = ms / frames;
    s.counters["logic_ms"] = logicMs / frames;
    s.counters["rasterised_px"] = rasterised / frames;
    s.counters["rebuilds"] = rebuilds / frames;
    s.counters["drawn"] = drawn / frames;
}
BENCHMARK(BM_PuzzleDragFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
