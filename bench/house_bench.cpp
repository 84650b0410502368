// The House's screens in the whole club on the headless host, at 1088 x 680: opening the
// dress-up shop (the request to the first interactive frame, every frame rendered), one
// frame in which a strip scrolls and the character changes clothes, and the album opening
// on a page of eight photos read from disk. Each figure also comes against a full render
// of the same screen drawn from scratch.
#include "BenchClub.h"

#include "engine/components/ScreenshotComponent.h"
#include "engine/gamecore/GameCore.h"
#include "engine/managers/persistencemanager/PersistenceManager.h"
#include "game/Album/AlbumComponent.h"
#include "game/Album/AlbumGameState.h"
#include "game/Character/CharacterView.h"
#include "game/Dabase/SyncDatabase.h"
#include "game/Main.h"
#include "game/MainGameStateManager.h"
#include "game/Manager/PirulandaConnectManager.h"
#include "game/Manager/TutorialManager.h"
#include "game/Runtime.h"
#include "game/Vestir/DressupGameState.h"
#include "platform/geom/Matrix.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/render/BitmapData.h"
#include "platform/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <malloc.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

constexpr int W = 1088, H = 680;
const platform::Matrix VIEW{1, 0, 0, 1, 0, 0};

// The club run up to its first screen after the title, the tutorial finished.
struct Club {
    platform::HeadlessHost host;
    std::string storage = "/tmp/house_bench_" + std::to_string(::getpid());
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
        // The title screen loads the club's libraries.
        until([] {
            auto m = game::MainGameStateManager::current();
            return m && m->activeState() && m->activeState()->className() == "LoginGameState";
        });
        {
            auto m = game::MainGameStateManager::current();
            bench::requireStarted(m && m->activeState() &&
                                      m->activeState()->className() == "LoginGameState",
                                  "no title screen after 900 frames");
        }
        for (int i = 0; i < 60; ++i)
            frame();
        auto data = engine::GameCore::getInstance()->getPersistenceManager()->data();
        data.get("myTutorial").set("tutorial_stage", game::TutorialManager::TUTORIAL_DONE);
        manager()->initHud();
    }
    ~Club() {
        main.reset();
        runtime.reset();
        std::filesystem::remove_all(storage);
    }
    static std::shared_ptr<game::MainGameStateManager> manager() {
        return game::MainGameStateManager::current();
    }
    // Frames, each rendered, until done; false when it never came.
    bool until(const std::function<bool()>& done, int maxFrames = 900) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    void frame() {
        host.frame();
        renderer.render(host.stage(), VIEW);
    }
    template <class Screen> std::shared_ptr<Screen> active() const {
        auto m = manager();
        return m ? std::dynamic_pointer_cast<Screen>(m->activeState()) : nullptr;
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

// From the request of the shop to the first frame in which a press on a thumbnail is
// answered: the state switch, its libraries (already loaded), the screen built with its
// strips from the shop list, the character dressed, and every frame rendered. The range
// is the number of extra rows of owned items in the player's history (0 or 10,000): the
// shop must open as fast with a long history.
void BM_DressupOpen(benchmark::State& s) {
    Club club;
    if (s.range(0) > 0)
        game::SyncDatabase::database().exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(s.range(0)) +
            ") INSERT INTO useritens (user_id, item_id, buyed, equiped, color) SELECT 1, "
            "item_id, 1, 0, color FROM (SELECT item_id, color FROM useritens WHERE user_id = 1 "
            "AND equiped = 1 LIMIT 1), n");
    int frames = 0;
    double longest = 0;
    for (auto _ : s) {
        auto shop = std::make_shared<game::DressupGameState>();
        club.manager()->setActiveState(shop);
        frames = 0;
        bool built = false;
        for (; frames < 300 && !built; ++frames) {
            auto start = Clock::now();
            club.frame();
            longest = std::max(longest, msSince(start));
            built = club.active<game::DressupGameState>() == shop && shop->getScene() &&
                    !shop->thumbnails(game::DressupGameState::SHO).empty();
        }
        if (!built) {
            s.SkipWithError("the shop never opened");
            break;
        }
    }
    // The longest frame is the one that builds the screen (the activation).
    s.counters["frames"] = frames;
    s.counters["longest_frame_ms"] = longest;
    s.counters["full_ms"] = club.fullRenderMs();
}
BENCHMARK(BM_DressupOpen)
    ->Arg(0)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// One frame (pulse and render of what changed) in which the shoe strip moves by one
// thumbnail and the character puts on another shirt (its outline drawn again), with the
// zoom of the last change settled (range 0: both, the strip alone, the clothes alone).
// Reported against a full render of the shop, with the time of the change itself (the
// presses) and of the render, and the longest of the frames of the zoom that follows.
void BM_DressupScrollAndChange(benchmark::State& s) {
    Club club;
    auto shop = std::make_shared<game::DressupGameState>();
    club.manager()->setActiveState(shop);
    if (!club.until(
            [&] {
                return club.active<game::DressupGameState>() == shop &&
                       !shop->thumbnails(game::DressupGameState::SHI).empty();
            },
            300)) {
        s.SkipWithError("the shop never opened");
        return;
    }
    using K = game::DressupGameState::Kind;
    // The owned shirts to alternate between.
    std::vector<size_t> owned;
    const auto& shirts = shop->thumbnails(K::SHI);
    for (size_t i = 0; i < shirts.size(); ++i)
        if (shirts[i].entry.get("action").text() == "OWN") owned.push_back(i);
    if (owned.size() < 2) {
        s.SkipWithError("fewer than two owned shirts");
        return;
    }
    shop->pressThumb(K::SHI, owned[0]);
    for (int i = 0; i < 60; ++i)
        club.frame();
    double ms = 0, changeMs = 0, pulseMs = 0, rasterised = 0, zoomMs = 0;
    int64_t n = 0;
    size_t next = 1;
    for (auto _ : s) {
        auto start = Clock::now();
        if (s.range(0) != 2) {
            if (n % 2 == 0)
                shop->nextPage(K::SHO);
            else
                shop->previousPage(K::SHO);
        }
        if (s.range(0) != 1) {
            shop->pressThumb(K::SHI, owned[next]);
            next = 1 - next;
        }
        changeMs += msSince(start);
        club.host.frame();
        pulseMs += msSince(start);
        const platform::RenderStats& stats = club.renderer.render(club.host.stage(), VIEW);
        ms += msSince(start);
        rasterised += stats.rasterisedPixels;
        ++n;
        s.PauseTiming();
        for (int i = 0; i < 20; ++i) { // the zoom's half second: the next change starts at rest
            auto zoomStart = Clock::now();
            club.frame();
            zoomMs = std::max(zoomMs, msSince(zoomStart));
        }
        s.ResumeTiming();
    }
    double fullMs = club.fullRenderMs();
    double frames = double(std::max<int64_t>(n, 1));
    s.counters["frame_ms"] = ms / frames;
    s.counters["change_ms"] = changeMs / frames;
    s.counters["render_ms"] = (ms - pulseMs) / frames;
    s.counters["longest_zoom_frame_ms"] = zoomMs;
    s.counters["rasterised_px"] = rasterised / frames;
    s.counters["full_ms"] = fullMs;
    s.counters["to_full"] = ms / frames / fullMs;
    s.counters["outline_renders"] =
        double(shop->getCharacter()->outlineRenderCount()) / double(std::max<int64_t>(n, 1));
}
BENCHMARK(BM_DressupScrollAndChange)
    ->Arg(0) // both at once
    ->Arg(1) // the strip alone
    ->Arg(2) // the clothes alone
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// An album of real photos: the dressed character photographed as the dress-up's photo
// button does, stored eight times through the album's service, then copied (file and
// row) up to the album's size.
void storeRealPhotos(Club& club, int count) {
    auto shop = std::make_shared<game::DressupGameState>();
    club.manager()->setActiveState(shop);
    club.until([&] { return club.active<game::DressupGameState>() == shop && shop->isActive(); });
    club.until([&] { return false; }, 30);
    engine::ScreenshotComponent snap;
    auto character = shop->getCharacter();
    auto pose = character ? character->getFirstContent() : nullptr;
    if (!pose) return;
    // At full size, as the photo button takes it.
    double scale = pose->scaleX();
    pose->setScale(1);
    auto picture = snap.bitmapDataFromObject(*pose);
    pose->setScale(scale);
    for (int i = 0; i < std::min(count, 8); ++i)
        game::PirulandaConnectManager::loadService(
            game::PirulandaConnectManager::SERVICE_ALBUM_SAVE, "album/uploadImage.php",
            platform::Value::object(
                {{"info", platform::Value::object({{"game", "makeup"}, {"user", "1"}})}}),
            {}, {}, picture);
    std::filesystem::path folder = std::filesystem::path(club.storage) / "uploads/makeup/1";
    std::vector<std::filesystem::path> made;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        made.push_back(entry.path());
    std::sort(made.begin(), made.end());
    auto& db = game::SyncDatabase::database();
    db.exec("BEGIN");
    for (int i = int(made.size()); i < count; ++i) {
        std::string name = "9" + std::to_string(1000000 + i) + ".png";
        std::filesystem::copy_file(made[size_t(i) % made.size()], folder / name);
        db.exec("INSERT INTO userphotos (user_id, userPhotos_TS, userPhotos_name, "
                "userPhotos_game, userPhotos_fileName) VALUES (1, 0, 'foto', 'makeup', '" +
                name + "')");
    }
    db.exec("COMMIT");
}

// The album of real photos (8, 80 or 800) opened from the request to the frame in which
// its first page shows every picture, every frame rendered; then the next page turned
// to, until its pictures show. An album of 800 must open and turn as one of 8 does, and
// hold as few pictures.
void BM_AlbumOpenRealPhotos(benchmark::State& s) {
    Club club;
    storeRealPhotos(club, int(s.range(0)));
    bench::FrameTimes opening, turning;
    size_t decoded = 0, heapAfter = 0;
    auto pictured = [](const std::shared_ptr<game::AlbumGameState>& album) {
        const auto& frames = album->frames();
        return !frames.empty() &&
               std::all_of(frames.begin(), frames.end(), [](const auto& f) { return f.pictured; });
    };
    for (auto _ : s) {
        auto album = std::make_shared<game::AlbumGameState>();
        club.manager()->setActiveState(album);
        for (int i = 0; i < 300 && !pictured(album); ++i) {
            auto start = Clock::now();
            club.frame();
            opening.add(msSince(start));
        }
        if (!pictured(album)) {
            s.SkipWithError("the page never came");
            return;
        }
        club.until([] { return false; }, 30); // the transition ends, the next page is read
        album->nextPage();
        for (int i = 0; i < 60; ++i) {
            auto start = Clock::now();
            club.frame();
            turning.add(msSince(start));
            if (pictured(album) && i > 10) break;
        }
        decoded = album->getAlbum()->decodedCount();
        heapAfter = mallinfo2().uordblks;
    }
    opening.report(s, "open", club.fullRenderMs());
    turning.report(s, "turn");
    s.counters["pictures_held"] = double(decoded);
    s.counters["heap_MB"] = double(heapAfter) / (1024.0 * 1024.0);
}
BENCHMARK(BM_AlbumOpenRealPhotos)
    ->Arg(8)
    ->Arg(80)
    ->Arg(800)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
