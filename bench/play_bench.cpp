// Every game of the club from its spot to its result and back, in the whole club on the
// headless host, every frame rendered at a window size (1088 x 680 or 1920 x 1080):
// - open: the press on the game's spot in its place, the walk there, the friend, the
//   switch to the game and its transition, and the first second of play;
// - result, after ten seconds more of play (untimed: a child plays a while, and what a
//   screen builds ahead of its result has that time): the result window opened with
//   three stars (none for the bath), which cross
//   the first rung of the points ladder and so bring the shoe's unlock window, the star
//   reveal and the HUD's count;
// - back: the press on the result window's "back", the switch to the place and its
//   first two seconds.
// Each phase reports its mean, 99th percentile and longest frame (the press or pulse and
// the render), and the longest against a full render of the screen it ends on. Every
// frame a child can cause is meant to cost at most 8 ms and one full render at 1088 x 680.
#include "BenchClub.h"

#include "game/MainGameStates/MinigameGameState.h"
#include "game/Manager/PlayerData.h"
#include "game/PirulandaUtil/HUDWindow.h"
#include "game/PirulandaUtil/Windows.h"
#include "game/WorldMap/WorldMapGameState.h"
#include "game/contracts/WindowsContract.h"
#include "game/contracts/WorldMapContract.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

using bench::Clock;
using bench::msSince;
namespace worldmap = game::worldmap;

struct Game {
    const char* place;
    const char* spot;
    bool stars; // the bath's result has none
};
constexpr Game GAMES[] = {
    {worldmap::PLACE_HOUSE, worldmap::GAME_HAND_ART, true},
    {worldmap::PLACE_HOUSE, worldmap::GAME_BEUTY_BATH, true},
    {worldmap::PLACE_CASTLE, worldmap::GAME_CAKE, true},
    {worldmap::PLACE_CASTLE, worldmap::GAME_SWEET_MEMORY, true},
    {worldmap::PLACE_SALON, worldmap::GAME_MANICURE, true},
    {worldmap::PLACE_SALON, worldmap::GAME_MAKEUP, true},
    {worldmap::PLACE_PETSHOP, worldmap::GAME_PUZZLE, true},
    {worldmap::PLACE_PETSHOP, worldmap::GAME_SHOWER, false},
};

struct WindowSize {
    int width, height;
};
constexpr WindowSize SIZES[] = {{1088, 680}, {1920, 1080}};
constexpr int PLAY_FRAMES = 300; // the untimed play before the result

platform::Matrix fitView(int w, int h) {
    double scale = std::min(w / 1088.0, h / 680.0);
    return platform::Matrix{scale, 0, 0, scale, (w - 1088 * scale) / 2, (h - 680 * scale) / 2};
}

struct Club : bench::BenchClub {
    platform::Matrix view;
    platform::Renderer renderer;
    WindowSize size;

    explicit Club(WindowSize s)
        : BenchClub("play_bench"), view(fitView(s.width, s.height)), renderer(s.width, s.height),
          size(s) {
        // The title loads the club's libraries.
        until([] {
            auto m = manager();
            return m && m->activeState() && m->activeState()->className() == "LoginGameState" &&
                   m->activeState()->isActive();
        });
        frames(60);
        manager()->initHud();
    }
    static std::shared_ptr<game::MainGameStateManager> manager() {
        return game::MainGameStateManager::current();
    }
    std::shared_ptr<game::WorldMapGameState> map() const {
        return std::dynamic_pointer_cast<game::WorldMapGameState>(manager()->activeState());
    }
    bool settled() const {
        auto transition = manager()->transition();
        return !transition || !transition->isTransitioning();
    }
    // One frame, rendered, timed into `times`; a press at `at` first when given.
    // With PLAY_BENCH_FRAMES set, every frame over 8 ms (over N ms with a number, every frame
    // with "all") goes to the error stream with its phase, its pulse and its render apart and what
    // the render redrew, rasterised and cached, to find where a phase's longest frames are.
    void frame(bench::FrameTimes& times, const platform::Point* at = nullptr) {
        auto start = Clock::now();
        if (at) host.pointerDown(*at);
        host.frame();
        if (at) host.pointerUp(*at);
        double pulse = msSince(start);
        const platform::RenderStats& stats = renderer.render(host.stage(), view);
        double whole = msSince(start);
        times.add(whole);
        ++counted;
        if (showFrames && whole > threshold)
            std::fprintf(stderr,
                         "%s frame %d: %.1f ms (pulse %.1f, render %.1f: %.2f screens redrawn, "
                         "%.2f rasterised, %d caches made)\n",
                         phase, counted, whole, pulse, whole - pulse,
                         stats.dirtyArea / (double(size.width) * size.height),
                         stats.rasterisedPixels / (double(size.width) * size.height),
                         stats.cacheRebuilds);
    }
    int counted = 0;
    const char* phase = "open";
    bool showFrames = std::getenv("PLAY_BENCH_FRAMES") != nullptr;
    double threshold = frameThreshold();
    static double frameThreshold() {
        const char* setting = std::getenv("PLAY_BENCH_FRAMES");
        if (!setting || std::string(setting) == "all") return 0;
        double ms = std::atof(setting);
        return ms > 0 ? ms : 8;
    }
    void untimed(int count) {
        for (int i = 0; i < count; ++i) {
            host.frame();
            renderer.render(host.stage(), view);
        }
    }
    double fullMs() { return bench::fullRenderMs(host.stage(), view, size.width, size.height); }
};

platform::Point centreOf(const platform::DisplayObject& object) {
    platform::Rect b = object.getBounds(nullptr);
    return {b.x + b.width / 2, b.y + b.height / 2};
}

void BM_PlayGame(benchmark::State& s) {
    const Game& game = GAMES[s.range(0)];
    WindowSize size = SIZES[s.range(1)];
    bench::FrameTimes open, result, back;
    double openFull = 0, resultFull = 0, backFull = 0;
    for (auto _ : s) {
        Club club(size);
        club.manager()->requestWorldMapState(game.place, false);
        club.until([&] { return club.map() && club.map()->scene && club.settled(); });
        auto map = club.map();
        if (!map || map->currPlace() != game.place) {
            s.SkipWithError("the place never came");
            return;
        }
        club.untimed(90);
        auto spot = map->scene->getChildByName(game.spot);
        if (!spot) {
            s.SkipWithError("no such spot in the place");
            return;
        }
        // The points ladder's first rung lies at 20: three stars (15 points) cross it.
        club.manager()->hud()->setPoints(10, false);
        game::PlayerData::record().get(game::PlayerData::USER_DATA).set("user_points", 10);

        platform::Point at = centreOf(*spot);
        club.frame(open, &at);
        std::shared_ptr<game::MinigameGameState> played;
        for (int i = 0; i < 600; ++i) {
            played =
                std::dynamic_pointer_cast<game::MinigameGameState>(club.manager()->activeState());
            if (played && played->isActive() && club.settled()) break;
            club.frame(open);
        }
        if (!played || !club.settled()) {
            s.SkipWithError("the game never opened");
            return;
        }
        for (int i = 0; i < 30; ++i)
            club.frame(open);
        openFull = club.fullMs();
        club.untimed(PLAY_FRAMES);

        std::shared_ptr<engine::WindowObject2> window;
        club.phase = "result";
        club.counted = 0;
        {
            auto start = Clock::now();
            window = game.stars ? played->endMiniGame(3) : played->endMiniGame();
            club.host.frame();
            double pulse = msSince(start);
            const platform::RenderStats& stats = club.renderer.render(club.host.stage(), club.view);
            result.add(msSince(start));
            double screen = double(size.width) * size.height;
            if (club.showFrames)
                std::fprintf(stderr,
                             "result window: %.1f ms (pulse %.1f: %.2f screens redrawn, %.2f "
                             "rasterised, %d caches made)\n",
                             msSince(start), pulse, stats.dirtyArea / screen,
                             stats.rasterisedPixels / screen, stats.cacheRebuilds);
        }
        for (int i = 0; i < 150; ++i)
            club.frame(result);
        resultFull = club.fullMs();
        // The unlock window (when the ladder gave shoes) answered first.
        if (auto shared = game::Windows::window()) {
            if (auto ok = shared->findChild(game::windows::shared::BUTTON_OK)) {
                platform::Point okAt = centreOf(*ok);
                club.frame(result, &okAt);
                for (int i = 0; i < 10; ++i)
                    club.frame(result);
            }
        }
        auto backButton = window ? window->findChild(game::windows::result::BUTTON_BACK) : nullptr;
        if (!backButton) {
            s.SkipWithError("the result window has no back");
            return;
        }
        platform::Point backAt = centreOf(*backButton);
        club.phase = "back";
        club.counted = 0;
        club.frame(back, &backAt);
        for (int i = 0; i < 600; ++i) {
            auto place = club.map();
            if (place && place->scene && club.settled()) break;
            club.frame(back);
        }
        if (!club.map() || !club.settled()) {
            s.SkipWithError("the way back never ended");
            return;
        }
        for (int i = 0; i < 60; ++i)
            club.frame(back);
        backFull = club.fullMs();
    }
    open.report(s, "open", openFull);
    result.report(s, "result", resultFull);
    back.report(s, "back", backFull);
    s.SetLabel(std::string(game.spot) + " " + std::to_string(size.width) + "x" +
               std::to_string(size.height));
}
BENCHMARK(BM_PlayGame)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
