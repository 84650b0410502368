// The renderer on a scene of 300 vector shapes at 1088x680 and at 1920x1080: a static
// frame drawn from the raster caches, a frame in which one small clip moves (dirty
// regions), and a full render. Each figure is also given as a ratio to the same work done
// straight with Cairo: the same draw list replayed (ratio < 1 means faster than that).
#include "platform/display/Clip.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

using namespace platform;

namespace {

constexpr int STAGE_W = 1088, STAGE_H = 680;

struct Size {
    int w, h;
};
// Indexed straight by each benchmark's argument, so an Arg beyond 1 would read past the end.
const Size SIZES[] = {{1088, 680}, {1920, 1080}};

// Fit the stage into the window, aspect ratio kept, centred.
Matrix viewFor(const Size& s) {
    // The smaller ratio wins, so the stage fits both ways. For 1920x1080 the ratios are 1.765 and
    // 1.588: the scale is 1.588, the stage becomes 1728 wide, and 96 pixels stay free on its left
    // and right.
    double scale = std::min(double(s.w) / STAGE_W, double(s.h) / STAGE_H);
    return {scale, 0, 0, scale, (s.w - STAGE_W * scale) / 2, (s.h - STAGE_H * scale) / 2};
}

// The picture that both the renderer and the raw Cairo replay draw. The clip is added after the
// shapes and so lies on top, an order drawList repeats.
struct Scene {
    Stage stage{STAGE_W, STAGE_H};
    std::vector<std::shared_ptr<Shape>> shapes;
    std::shared_ptr<Sprite> group; // when the shapes share one parent
    std::shared_ptr<Clip> clip;

    explicit Scene(bool grouped) {
        stage.setColor(0x87CEEB);
        // The fixed seed gives every Scene of one build the same shapes, grouped or not, so their
        // figures can be compared. One more draw from rng, or one moved, changes all the shapes
        // after it.
        std::mt19937 rng(42);
        auto real = [&](double lo, double hi) {
            return std::uniform_real_distribution<double>(lo, hi)(rng);
        };
        auto colour = [&] {
            return uint32_t(std::uniform_int_distribution<int>(0, 0xFFFFFF)(rng));
        };
        // Only the parent differs between the two layouts. The group is never moved, so the shapes
        // keep the same places on the stage.
        Container* parent = &stage;
        if (grouped) {
            group = std::make_shared<Sprite>();
            stage.addChild(group);
            parent = group.get();
        }
        for (int i = 0; i < 300; ++i) {
            auto s = std::make_shared<Shape>();
            Graphics& g = s->graphics();
            g.lineStyle(real(1, 4), colour());
            g.beginFill(colour(), real(0.6, 1));
            double w = real(20, 90), h = real(20, 90);
            // A hundred of each kind: rounded rectangles, ellipses and four-point polygons whose
            // last corner hangs 0.2 h below the others.
            switch (i % 3) {
            case 0:
                g.drawRoundRect(0, 0, w, h, 16);
                break;
            case 1:
                g.drawEllipse(0, 0, w, h);
                break;
            default:
                g.drawPolygon({{0, h}, {w / 2, 0}, {w, h}, {w * 0.8, h * 1.2}});
                break;
            }
            g.endFill();
            // Whole stage units, from -20 up, so some shapes hang over the stage's edges.
            s->setPosition(std::round(real(-20, STAGE_W)), std::round(real(-20, STAGE_H)));
            parent->addChild(s);
            shapes.push_back(s);
        }
        auto tl = std::make_shared<Timeline>();
        TimelineChild body;
        body.name = "body";
        body.create = [] {
            auto s = std::make_shared<Shape>();
            s->graphics().lineStyle(2, 0x333333);
            s->graphics().beginFill(0xFF5733);
            s->graphics().drawCircle(0, 0, 18);
            s->graphics().beginFill(0xFFFFFF);
            s->graphics().drawCircle(6, -5, 5);
            return s;
        };
        tl->children = {body};
        clip = std::make_shared<Clip>(tl);
        clip->setPosition(100, 100);
        stage.addChild(clip);
    }
};

// Replays shapes through Cairo into `cr`, each at its place under the view.
void replay(cairo_t* cr, const std::vector<const DisplayObject*>& objects, const Matrix& view) {
    for (const DisplayObject* o : objects) {
        // The place is worked out anew for each replay, so a clip moved since the list was made is
        // drawn where it is now. The matrix set here replaces the one before; it does not add to
        // it.
        Matrix m = o->concatenatedMatrix().then(view);
        cairo_matrix_t cm = {m.a, m.b, m.c, m.d, m.tx, m.ty};
        cairo_set_matrix(cr, &cm);
        if (const auto* s = dynamic_cast<const Shape*>(o)) s->graphics().render(cr);
    }
    // Hands the context back in pixel coordinates, not in those of the last object.
    cairo_identity_matrix(cr);
}

// Paints all that the current Cairo clip lets through: the whole surface in rawFullFrame, one
// dirty rectangle in BM_MovingClipFrame.
void fill(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
    cairo_paint(cr);
}

// Back to front, as the scene is stacked. For the clip its children are listed, since replay draws
// only Shapes. The pointers own nothing: the scene must outlive the list.
std::vector<const DisplayObject*> drawList(const Scene& scene) {
    std::vector<const DisplayObject*> list;
    for (const auto& s : scene.shapes)
        list.push_back(s.get());
    for (const auto& c : scene.clip->children())
        list.push_back(c.get());
    return list;
}

// Mean wall time of f over the runs; f gets the run's index from 0, and runs must not be 0.
template <class F> double secondsPerRun(int runs, F&& f) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        f(i);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
}

// The whole draw list straight through Cairo: the raw cost of one full frame.
double rawFullFrame(const Scene& scene, const Size& size) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.w, size.h);
    cairo_t* cr = cairo_create(surface);
    auto list = drawList(scene);
    Matrix view = viewFor(size);
    // Surface, list and view are made before the clock starts, so only painting and replaying are
    // counted.
    double t = secondsPerRun(20, [&](int) {
        fill(cr, scene.stage.color());
        replay(cr, list, view);
    });
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return t;
}

// Both times come in seconds per frame. 0.002 against 0.004 gives 2 ms, 4 ms and a ratio of 0.5.
void report(benchmark::State& state, double ours, double raw) {
    state.counters["ms"] = ours * 1e3;
    state.counters["raw_ms"] = raw * 1e3;
    state.counters["ratio"] = ours / raw;
}

void staticFrame(benchmark::State& state, bool grouped) {
    const Size& size = SIZES[state.range(0)];
    Scene scene(grouped);
    Renderer renderer(size.w, size.h);
    Matrix view = viewFor(size);
    // The first frames draw straight and then make the caches.
    for (int i = 0; i < 3; ++i) {
        scene.stage.setColor(scene.stage.color()); // the whole frame is dirty
        renderer.render(scene.stage, view);
    }
    double raw = rawFullFrame(scene, size);
    int hits = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Dirties the whole frame again, as in the warm-up; without it the loop would time frames
        // in which nothing had changed.
        scene.stage.setColor(scene.stage.color());
        // Overwritten each time, so the counter shows the last frame's hits, not a sum.
        hits = renderer.render(scene.stage, view).cacheHits;
    }
    // Timed by hand because report needs the seconds per frame to set against the raw time.
    double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                  double(state.iterations());
    report(state, ours, raw);
    state.counters["cache_hits"] = hits;
}

void BM_StaticSceneFromCaches(benchmark::State& state) {
    staticFrame(state, false);
}
void BM_StaticGroupedSceneFromCaches(benchmark::State& state) {
    staticFrame(state, true);
}

// The clip's path: a slow diagonal walk at fractional steps, so that it is redrawn (not
// blitted) every frame, as a walking character is.
Point clipAt(int frame) {
    // Frame 199 is at (886.3, 498.1) and frame 200 starts again at (150, 120), so one frame in 200
    // has its old and new places far apart.
    double t = frame % 200;
    return {150 + t * 3.7, 120 + t * 1.9};
}

void BM_MovingClipFrame(benchmark::State& state) {
    const Size& size = SIZES[state.range(0)];
    Scene scene(false);
    Renderer renderer(size.w, size.h);
    Matrix view = viewFor(size);
    for (int i = 0; i < 3; ++i)
        renderer.render(scene.stage, view);

    // Raw: the same dirty region (the clip's old and new place) redrawn straight with
    // Cairo: background, the shapes that meet it, the clip.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.w, size.h);
    cairo_t* cr = cairo_create(surface);
    auto list = drawList(scene);
    std::vector<Rect> bounds;
    for (const DisplayObject* o : list)
        bounds.push_back(o->getBounds(nullptr));
    // Joins the clip's bounds at the previous and the current frame, in window pixels with 2 to
    // spare on each side, then rounds out to whole pixels. It moves the real clip to measure it
    // and leaves it at `frame`.
    auto clipRect = [&](int frame) {
        Rect r;
        for (int k : {frame - 1, frame}) {
            scene.clip->setPosition(clipAt(k).x, clipAt(k).y);
            r = r.united(view.applyRect(scene.clip->getBounds(nullptr)).inflated(2, 2));
        }
        return r.roundedOut();
    };
    std::vector<Rect> regions;
    // Worked out ahead so that measuring them is not timed. Entry 0 belongs to frame 1, hence
    // clipAt(f + 1) beside regions[f] in the loop below.
    for (int f = 1; f <= 50; ++f)
        regions.push_back(clipRect(f));
    double raw = secondsPerRun(50, [&](int f) {
        const Rect& r = regions[size_t(f)];
        scene.clip->setPosition(clipAt(f + 1).x, clipAt(f + 1).y);
        // Cairo clips only ever shrink: without the save and restore each run would draw inside
        // what was left of the regions before it.
        cairo_save(cr);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        cairo_clip(cr);
        fill(cr, scene.stage.color());
        std::vector<const DisplayObject*> meeting;
        // The region is in window pixels and the bounds in stage units, so it goes back through
        // the view before they are compared.
        Rect stageRect = view.inverted().applyRect(r);
        for (size_t i = 0; i < list.size(); ++i)
            if (bounds[i].intersects(stageRect)) meeting.push_back(list[i]);
        replay(cr, meeting, view);
        cairo_restore(cr);
    });
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    double rawFull = rawFullFrame(scene, size);
    // The raw runs left the clip at frame 50. This untimed render brings it to frame 0, so that
    // the first timed frame is an ordinary step and not a jump.
    scene.clip->setPosition(clipAt(0).x, clipAt(0).y);
    renderer.render(scene.stage, view);

    int frame = 0;
    double area = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ++frame;
        scene.clip->setPosition(clipAt(frame).x, clipAt(frame).y);
        // Keeps the last frame's area only.
        area = renderer.render(scene.stage, view).dirtyArea;
    }
    double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                  double(state.iterations());
    report(state, ours, raw);
    // `ratio` compares with redrawing one region by hand, this one with redrawing the whole scene
    // by hand.
    state.counters["ratio_full_frame"] = ours / rawFull;
    state.counters["dirty_px"] = area;
}

// No warm-up and nothing marked dirty: renderFull is set against rawFullFrame, which replays the
// same scene at the same size.
void BM_RenderFull(benchmark::State& state) {
    const Size& size = SIZES[state.range(0)];
    Scene scene(false);
    Renderer renderer(size.w, size.h);
    Matrix view = viewFor(size);
    double raw = rawFullFrame(scene, size);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        renderer.renderFull(scene.stage, view);
    double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                  double(state.iterations());
    report(state, ours, raw);
}

} // namespace

// Argument: 0 for 1088x680, 1 for 1920x1080.
BENCHMARK(BM_StaticSceneFromCaches)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StaticGroupedSceneFromCaches)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovingClipFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFull)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
