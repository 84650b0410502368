// The salon games in the whole club on the headless host at 1088 x 680: opening each game
// (salon and home), and one frame while painting: a makeup stroke that puts a new blush
// on the cheeks (the character's outline is drawn again) and a frame of the nail spray
// held over a nail with the dryer cursor. Each frame is the pulse and Renderer::render
// (only what changed is redrawn), reported against a full render of the same frame.
#include "BenchClub.h"

#include "engine/gamecore/GameCore.h"
#include "engine/managers/persistencemanager/PersistenceManager.h"
#include "game/Main.h"
#include "game/MainGameStateManager.h"
#include "game/Manager/TutorialManager.h"
#include "game/Manicure/ManicureGameState.h"
#include "game/Maquiagem/MakeupGameState.h"
#include "game/Runtime.h"
#include "game/contracts/MakeupContract.h"
#include "game/contracts/ManicureContract.h"
#include "platform/display/Container.h"
#include "platform/geom/Matrix.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

const platform::Matrix VIEW{1, 0, 0, 1, 0, 0};
constexpr int W = 1088, H = 680;

// The club past its title, with the HUD, the tutorial finished.
struct Club {
    platform::HeadlessHost host;
    std::string storage = "/tmp/salon_bench_" + std::to_string(::getpid());
    std::unique_ptr<game::Runtime> runtime;
    std::unique_ptr<game::Main> main;
    platform::Renderer renderer{W, H};

    Club() {
        std::filesystem::remove_all(storage);
        std::filesystem::create_directories(storage);
        game::RuntimeOptions options;
        options.application = bench::applicationFolder();
        options.storage = storage;
        runtime = std::make_unique<game::Runtime>(options, &host);
        main = std::make_unique<game::Main>(host.stagePtr(), [] {});
        // The title screen has loaded the club's libraries once it is active.
        until([] {
            auto m = game::MainGameStateManager::current();
            return m && m->activeState() && m->activeState()->isActive();
        });
        {
            auto m = game::MainGameStateManager::current();
            bench::requireStarted(m && m->activeState() && m->activeState()->isActive(),
                                  "no title screen after 900 frames");
        }
        for (int i = 0; i < 30; ++i)
            host.frame();
        auto data = engine::GameCore::getInstance()->getPersistenceManager()->data();
        data.get("myTutorial").set("tutorial_stage", game::TutorialManager::TUTORIAL_DONE);
        game::MainGameStateManager::current()->initHud();
    }
    ~Club() {
        main.reset();
        runtime.reset();
        std::filesystem::remove_all(storage);
    }
    void frame() {
        host.frame();
        renderer.render(host.stage(), VIEW);
    }
    bool until(const std::function<bool()>& done) {
        for (int i = 0; i < 900; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    template <class Game> std::shared_ptr<Game> open(bool salon) {
        auto game = std::make_shared<Game>(salon);
        game::MainGameStateManager::current()->setActiveState(game);
        until([&] { return game->isActive() && game->popup(); });
        for (int i = 0; i < 40; ++i) // the transition ends
            frame();
        return game;
    }
    void tap(const platform::DisplayObjectPtr& object) {
        platform::Point p = centre(object);
        host.pointerMove(p);
        host.pointerDown(p);
        frame();
        host.pointerUp(p);
        frame();
    }
    static platform::Point centre(const platform::DisplayObjectPtr& object) {
        platform::Rect b = object->getBounds(nullptr);
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    double fullRenderMs() {
        platform::Renderer full(W, H);
        full.renderFull(host.stage(), VIEW);
        std::vector<double> ms;
        for (int i = 0; i < 5; ++i) {
            auto start = Clock::now();
            full.renderFull(host.stage(), VIEW);
            ms.push_back(msSince(start));
        }
        std::sort(ms.begin(), ms.end());
        return ms[ms.size() / 2];
    }
};

platform::DisplayObjectPtr child(const platform::DisplayObjectPtr& from, const std::string& path) {
    platform::DisplayObjectPtr at = from;
    std::stringstream parts(path);
    std::string name;
    while (at && std::getline(parts, name, '.')) {
        auto* c = dynamic_cast<platform::Container*>(at.get());
        at = c ? c->getChildByName(name) : nullptr;
    }
    return at;
}

const char* const GAMES[] = {"makeup salon", "makeup house", "manicure salon", "manicure house"};

// Opening a game (range 0: the makeup in the salon and at home, the manicure in the salon
// and at home): from the request to the game's activation, every frame rendered; the
// libraries were loaded by an earlier opening.
void BM_OpenGame(benchmark::State& s) {
    Club club;
    const bool makeup = s.range(0) < 2, salon = s.range(0) % 2 == 0;
    auto request = [&]() -> std::shared_ptr<game::ColorPallet2> {
        if (makeup) return std::make_shared<game::MakeupGameState>(salon);
        return std::make_shared<game::ManicureGameState>(salon);
    };
    auto ready = [](const std::shared_ptr<game::ColorPallet2>& g) {
        return g->isActive() && g->window;
    };
    {
        auto warm = request();
        game::MainGameStateManager::current()->setActiveState(warm);
        club.until([&] { return ready(warm); });
    }
    int frames = 0;
    for (auto _ : s) {
        auto game = request();
        game::MainGameStateManager::current()->setActiveState(game);
        while (!ready(game) && frames < 1000000) {
            club.frame();
            ++frames;
        }
        s.PauseTiming();
        for (int i = 0; i < 40; ++i)
            club.frame();
        s.ResumeTiming();
    }
    s.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    s.SetLabel(GAMES[s.range(0)]);
}
BENCHMARK(BM_OpenGame)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// A frame of a makeup stroke over the cheek that puts on a new blush: the pointer moves
// with the button held, the colour is applied, the outline drawn again, the frame rendered.
// Between frames (not timed) the other blush of the row is picked, so every stroke paints.
// Range 0: at home (the player), 1: in the salon (a friend, with the wish beside her).
void BM_MakeupStrokeFrame(benchmark::State& s) {
    Club club;
    const bool salon = s.range(0) == 1;
    auto game = club.open<game::MakeupGameState>(salon);
    auto window = game->popup();
    if (!window) {
        s.SkipWithError("the game did not open");
        return;
    }
    club.tap(child(window, game::makeup::BTN_BASE));
    auto palette = child(window, game::makeup::PALETTE);
    const platform::Point FOREHEAD{380, 240};
    platform::Point cheek{270, 370};
    double ms = 0, rasterised = 0;
    int64_t n = 0, slot = 0;
    for (auto _ : s) {
        s.PauseTiming();
        club.tap(child(palette, game::makeup::numbered("c", int(1 + slot++ % 2))));
        // Pressed on the forehead: the stroke reaches the cheek in the timed frame.
        club.host.pointerMove(FOREHEAD);
        club.host.pointerDown(FOREHEAD);
        club.frame();
        cheek.x = cheek.x > 290 ? 262 : cheek.x + 4;
        s.ResumeTiming();
        auto start = Clock::now();
        club.host.pointerMove(cheek);
        club.host.frame();
        const platform::RenderStats& stats = club.renderer.render(club.host.stage(), VIEW);
        ms += msSince(start);
        rasterised += stats.rasterisedPixels;
        ++n;
        s.PauseTiming();
        if (game->applied().base != game->getSelectedColor())
            s.SkipWithError("the stroke painted nothing");
        club.host.pointerUp(cheek);
        club.frame();
        s.ResumeTiming();
    }
    double frames = double(std::max<int64_t>(n, 1));
    double fullMs = club.fullRenderMs();
    s.counters["frame_ms"] = ms / frames;
    s.counters["full_ms"] = fullMs;
    s.counters["to_full"] = ms / frames / fullMs;
    s.counters["rasterised_px"] = rasterised / frames;
    s.SetLabel(salon ? "salon" : "house");
}
BENCHMARK(BM_MakeupStrokeFrame)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A frame of the nail spray: the dryer cursor held over nail 3 (and its neighbours) while
// they dry. Every 20 frames (not timed) the nail is painted again, wet, so the spray
// always has something to dry.
void BM_NailSprayFrame(benchmark::State& s) {
    Club club;
    auto game = club.open<game::ManicureGameState>(false);
    auto window = game->popup();
    auto hand = game->working();
    auto nail = child(hand, game::manicure::numbered(game::manicure::CLICK, 3));
    platform::Point at = Club::centre(nail);
    int64_t slot = 0, n = 0;
    double ms = 0, rasterised = 0;
    auto repaint = [&] {
        club.tap(child(window, std::string(game::manicure::PALETTE) + ".c" +
                                   std::to_string(1 + slot++ % 2)));
        club.tap(nail);
        club.tap(child(window, game::manicure::BTN_DRYER));
        club.host.pointerMove(at);
        club.host.pointerDown(at);
        club.frame();
    };
    repaint();
    for (auto _ : s) {
        if (n % 20 == 19) {
            s.PauseTiming();
            club.host.pointerUp(at);
            club.frame();
            repaint();
            s.ResumeTiming();
        }
        auto start = Clock::now();
        club.host.pointerMove({at.x + (n % 2), at.y});
        club.host.frame();
        const platform::RenderStats& stats = club.renderer.render(club.host.stage(), VIEW);
        ms += msSince(start);
        rasterised += stats.rasterisedPixels;
        ++n;
    }
    double frames = double(std::max<int64_t>(n, 1));
    double fullMs = club.fullRenderMs();
    s.counters["frame_ms"] = ms / frames;
    s.counters["full_ms"] = fullMs;
    s.counters["to_full"] = ms / frames / fullMs;
    s.counters["rasterised_px"] = rasterised / frames;
}
BENCHMARK(BM_NailSprayFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
