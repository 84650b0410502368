// A scene changed at random frame after frame (moves, colours, order, visibility, added and
// removed objects, playing clips, filters, masks, blend modes, shared bitmap pixels). Every
// frame drawn through the caches and dirty regions must equal a full render of the same
// scene. Tolerance: 3 per channel, for rounding: a cached raster is one more 8-bit
// premultiplied layer composited than drawing straight (one unit per step) and layers nest
// a few deep here. Beyond that, at most 20 pixels of a frame may differ by up to 24:
// Cairo's anti-aliasing of a shape that the edge of its surface or clip cuts differs
// slightly from that of the whole shape (a curve drawn at the same place into a 160 and a
// 400 pixel wide surface differs by up to 14 at a few pixels), and glow strength and
// colour multipliers amplify it. And a bitmap rotated or scaled without smoothing may show
// the neighbouring texel at a single pixel: its sample positions are fixed point (16.16) and
// land a hair apart when the raster sits at another offset; at most 4 pixels of a frame may
// differ by more than 24. A missed dirty region or a stale cache shows as whole objects
// (16 pixels at the least here) off by far more. With 300 seeds the worst frame had 13
// pixels over 3, and at most 1 over 24.
#include "RenderTestSupport.h"

#include "platform/display/Bitmap.h"
#include "platform/display/Clip.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>

using namespace platform;

namespace {

constexpr int W = 160, H = 120;
constexpr int MAX_DIFF = 3;        // every pixel but a few outliers
constexpr int OUTLIER_PIXELS = 20; // 0.1% of the frame may differ by more than 3...
constexpr int OUTLIER_MAX = 24;
constexpr int FLIPPED_PIXELS = 4; // ...and of those, 4 by more than 24

class RandomScene {
public:
    explicit RandomScene(uint32_t seed) : rng_(seed), stage_(W, H) {
        stage_.setColor(0x203040);
        pixels_ = std::make_shared<BitmapData>(12, 12, true, 0xFFFFCC00);
        for (int i = 0; i < 3; ++i) {
            auto group = std::make_shared<Sprite>();
            group->setPosition(real(0, W * 0.6), real(0, H * 0.6));
            for (int j = 0; j < 4; ++j)
                group->addChild(makeLeaf());
            stage_.addChild(group);
            containers_.push_back(group);
            all_.push_back(group);
        }
        auto clip = makeClip();
        stage_.addChild(clip);
        all_.push_back(clip);
    }

    Stage& stage() { return stage_; }
    const std::string& log() const { return log_; }

    // One frame of random changes.
    void change() {
        log_.clear();
        int count = integer(1, 4);
        for (int i = 0; i < count; ++i)
            changeOnce();
        stage_.advanceFrame();
    }

private:
    double real(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng_);
    }
    int integer(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    uint32_t colour() { return uint32_t(integer(0, 0xFFFFFF)); }
    template <class T> T& pick(std::vector<T>& v) {
        return v[size_t(integer(0, int(v.size()) - 1))];
    }

    void paint(Graphics& g) {
        g.clear();
        g.beginFill(colour(), integer(0, 3) == 0 ? real(0.3, 1) : 1);
        if (integer(0, 2) == 0) g.lineStyle(real(1, 4), colour());
        switch (integer(0, 2)) {
        case 0:
            g.drawRect(0, 0, real(4, 40), real(4, 30));
            break;
        case 1:
            g.drawCircle(real(0, 10), real(0, 10), real(3, 18));
            break;
        default:
            g.drawRoundRect(0, 0, real(8, 40), real(8, 30), 8);
            break;
        }
        g.endFill();
    }

    DisplayObjectPtr makeLeaf() {
        DisplayObjectPtr leaf;
        if (integer(0, 4) == 0) {
            leaf = std::make_shared<Bitmap>(pixels_);
        } else {
            auto s = std::make_shared<Shape>();
            paint(s->graphics());
            leaf = s;
        }
        leaf->setPosition(real(-10, 60), real(-10, 50));
        all_.push_back(leaf);
        return leaf;
    }

    std::shared_ptr<Clip> makeClip() {
        auto tl = std::make_shared<Timeline>();
        tl->totalFrames = 6;
        TimelineChild dot;
        dot.name = "dot";
        dot.firstFrame = 1;
        dot.lastFrame = 6;
        dot.create = [] {
            auto s = std::make_shared<Shape>();
            s->graphics().beginFill(0xFF66AA);
            s->graphics().drawCircle(0, 0, 6);
            return s;
        };
        Keyframe k1, k2;
        k1.frame = 1, k1.x = 0, k1.y = 0, k1.tween = true;
        k2.frame = 6, k2.x = 37.5, k2.y = 11.25;
        dot.keyframes = {k1, k2};
        TimelineChild blink = dot;
        blink.name = "blink";
        blink.firstFrame = 2, blink.lastFrame = 4;
        blink.keyframes = {};
        tl->children = {dot, blink};
        auto clip = std::make_shared<Clip>(tl);
        clip->setPosition(80, 60);
        return clip;
    }

    void note(const std::string& s) { log_ += s + "; "; }

    void changeOnce() {
        DisplayObjectPtr target = pick(all_);
        switch (integer(0, 16)) {
        case 0:
        case 1: // moves, by whole or fractional pixels
            if (integer(0, 1))
                target->setPosition(std::round(real(-20, W)), std::round(real(-20, H)));
            else
                target->setPosition(target->x() + real(-15, 15), target->y() + real(-15, 15));
            note("move");
            break;
        case 2:
            if (auto s = std::dynamic_pointer_cast<Shape>(target))
                paint(s->graphics()), note("recolour");
            break;
        case 3: {
            auto& c = pick(containers_);
            if (c->numChildren() > 1)
                c->setChildIndex(c->getChildAt(0).get(), c->numChildren() - 1);
            note("reorder");
            break;
        }
        case 4:
            target->setVisible(!target->visible());
            note("visibility");
            break;
        case 5:
            pick(containers_)->addChild(makeLeaf());
            note("add");
            break;
        case 6: {
            auto& c = pick(containers_);
            if (c->numChildren() > 0) c->removeChildAt(integer(0, c->numChildren() - 1));
            note("remove");
            break;
        }
        case 7: { // moves a leaf to another container
            auto& c = pick(containers_);
            if (!std::dynamic_pointer_cast<Container>(target) && target.get() != c.get())
                c->addChild(target);
            note("reparent");
            break;
        }
        case 8:
            if (integer(0, 2) == 0)
                target->setFilters({});
            else if (integer(0, 1))
                target->setFilters(
                    {std::make_shared<BlurFilter>(real(1, 8), real(1, 8), integer(1, 3))});
            else
                target->setFilters({std::make_shared<GlowFilter>(
                    colour(), 1, 5, 5, real(1, 3), 1, integer(0, 1), integer(0, 3) == 0)});
            note("filters");
            break;
        case 9: {
            auto& c = pick(containers_);
            if (c->mask())
                c->setMask(nullptr);
            else if (auto leaf = std::dynamic_pointer_cast<Shape>(target);
                     leaf && leaf->stage() && !c->contains(leaf.get()))
                c->setMask(leaf);
            note("mask");
            break;
        }
        case 10:
            target->setAlpha(integer(0, 1) ? 1.0 : real(0.2, 0.9));
            note("alpha");
            break;
        case 11: {
            ColorTransform ct;
            if (integer(0, 1))
                ct = ColorTransform::tint(colour());
            else
                ct.redMultiplier = real(0, 1.5), ct.blueOffset = real(-80, 80);
            target->setColorTransform(integer(0, 2) == 0 ? ColorTransform{} : ct);
            note("colour transform");
            break;
        }
        case 12:
            if (!std::dynamic_pointer_cast<Container>(target))
                target->setBlendMode(integer(0, 2) == 0 ? BlendMode::Erase : BlendMode::Normal);
            note("blend");
            break;
        case 13:
            target->setCacheAsBitmap(!target->cacheAsBitmap());
            note("cacheAsBitmap");
            break;
        case 14:
            pixels_->fillRect({real(0, 8), real(0, 8), 4, 4}, 0xFF000000u | colour());
            note("pixels");
            break;
        case 15:
            target->setRotation(real(-45, 45));
            target->setScale(real(0.6, 1.6));
            note("scale and rotation");
            break;
        default:
            break; // a frame without changes of this kind: caches are made and used
        }
    }

    std::mt19937 rng_;
    Stage stage_;
    BitmapDataPtr pixels_;
    std::vector<std::shared_ptr<Sprite>> containers_;
    std::vector<DisplayObjectPtr> all_;
    std::string log_;
};

void dumpTree(const DisplayObject& o, int depth, const Matrix& m) {
    Matrix mm = o.matrix().then(m);
    Rect b = mm.applyRect(o.contentBounds());
    std::printf("%*s%s %p pos %.2f,%.2f rot %.1f sc %.2f vis %d a %.2f blend %d filt %zu mask %p "
                "isMask %d cab %d ct %d dev %.1f,%.1f %.1fx%.1f\n",
                depth * 2, "", o.typeName(), (const void*)&o, o.x(), o.y(), o.rotation(),
                o.scaleX(), o.visible(), o.alpha(), int(o.blendMode()), o.filterList().size(),
                (void*)o.mask().get(), o.isMask(), o.cacheAsBitmap(),
                o.colorTransform().isIdentity(), b.x, b.y, b.width, b.height);
    if (auto* c = dynamic_cast<const Container*>(&o))
        for (auto& ch : c->children())
            dumpTree(*ch, depth + 1, mm);
}

void runFrames(uint32_t seed, const Matrix& view, int frames) {
    RandomScene scene(seed);
    Renderer cached(W, H), full(W, H);
    int hits = 0;
    double area = 0;
    for (int frame = 0; frame < frames; ++frame) {
        if (frame > 0) scene.change();
        const RenderStats& stats = cached.render(scene.stage(), view);
        hits += stats.cacheHits;
        area += stats.dirtyArea;
        full.renderFull(scene.stage(), view);
        auto d = rendertest::compareSurfaces(cached.surface(), full.surface(), MAX_DIFF);
        int flipped =
            d.over ? rendertest::compareSurfaces(cached.surface(), full.surface(), OUTLIER_MAX).over
                   : 0;
        if (d.over > OUTLIER_PIXELS || flipped > FLIPPED_PIXELS) {
            ADD_FAILURE() << "seed " << seed << " frame " << frame << " after: " << scene.log()
                          << "differs by " << d.maxDiff << " at " << d.x << "," << d.y << std::hex
                          << " cached 0x" << d.a << " full 0x" << d.b << std::dec << "; " << d.over
                          << " pixels over, within " << d.overBounds.x << "," << d.overBounds.y
                          << " " << d.overBounds.width << "x" << d.overBounds.height;
            dumpTree(scene.stage(), 0, view);
            return;
        }
    }
    EXPECT_GT(hits, 0) << "the caches were used";
    EXPECT_LT(area, double(frames) * W * H) << "dirty regions were smaller than whole frames";
}

TEST(RandomScene, CachedFramesEqualFullRenders) {
    // RENDER_RANDOM_SEEDS=N runs more scenes (a soak: 300 seeds pass).
    const char* more = std::getenv("RENDER_RANDOM_SEEDS");
    uint32_t seeds = more ? uint32_t(std::max(1, std::atoi(more))) : 6;
    for (uint32_t seed = 1; seed <= seeds; ++seed)
        runFrames(seed, Matrix{}, 200);
}

TEST(RandomScene, CachedFramesEqualFullRendersThroughAScaledView) {
    for (uint32_t seed : {7u, 8u})
        runFrames(seed, Matrix{1.25, 0, 0, 1.25, 3.5, -2}, 200);
}

} // namespace
