// The renderer on small scenes whose pixels can be worked out: blend modes, masks, colour
// transforms, group alpha, bitmaps sharing pixels, and what the dirty regions redraw.
#include "RenderTestSupport.h"

#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/render/NodeData.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform;
using rendertest::pixelAt;

namespace {

std::shared_ptr<Shape> rect(double x, double y, double w, double h, uint32_t rgb,
                            double alpha = 1) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(rgb, alpha);
    s->graphics().drawRect(x, y, w, h);
    s->graphics().endFill();
    return s;
}

class RendererScene : public ::testing::Test {
protected:
    RendererScene() : stage(40, 40), renderer(40, 40) { stage.setColor(0x0000FF); }

    // Draws through the caches and checks that a fresh full render agrees.
    void draw() {
        renderer.render(stage, Matrix{});
        Renderer full(40, 40);
        full.renderFull(stage, Matrix{});
        auto d = rendertest::compareSurfaces(renderer.surface(), full.surface());
        EXPECT_LE(d.maxDiff, 3) << "cached frame differs from the full render at " << d.x << ","
                                << d.y;
    }
    uint32_t at(int x, int y) const { return pixelAt(renderer, x, y); }

    Stage stage;
    Renderer renderer;
};

TEST_F(RendererScene, EraseChildCutsThroughItsParentOnly) {
    auto parent = std::make_shared<Sprite>();
    parent->addChild(rect(0, 0, 20, 20, 0xFF0000));
    // Its black fill never shows: in erase mode it is the shape's alpha that takes the parent
    // away, over 5..15 on both axes.
    auto eraser = rect(5, 5, 10, 10, 0x000000);
    eraser->setBlendMode(BlendMode::Erase);
    parent->addChild(eraser);
    stage.addChild(parent);
    draw();
    EXPECT_EQ(at(2, 2), 0xFFFF0000u);
    EXPECT_EQ(at(10, 10), 0xFF0000FFu) << "the stage colour shows through the hole";
    EXPECT_EQ(at(30, 30), 0xFF0000FFu);
}

TEST_F(RendererScene, ObjectScaledToNothingHidesNothingElse) {
    // A keyframe may scale an object to 0; it draws nothing and its siblings still show.
    auto parent = std::make_shared<Sprite>();
    auto gone = rect(0, 0, 20, 20, 0x00FF00);
    // Zero scale gives a matrix with no inverse. The object must simply vanish and not spoil the
    // drawing of the siblings added after it.
    gone->setScale(0);
    parent->addChild(gone);
    parent->addChild(rect(20, 20, 10, 10, 0xFF0000));
    auto flat = rect(0, 30, 10, 10, 0xFFFF00);
    // Zero on one axis is enough to leave no area, while the x scale is still 1.
    flat->setScaleY(0);
    parent->addChild(flat);
    parent->addChild(rect(0, 0, 5, 5, 0xFFFFFF));
    stage.addChild(parent);
    draw();
    EXPECT_EQ(at(25, 25), 0xFFFF0000u);
    EXPECT_EQ(at(2, 2), 0xFFFFFFFFu);
    // Inside the 20 x 20 square that was scaled to nothing, so the stage must show.
    EXPECT_EQ(at(10, 10), 0xFF0000FFu);
    auto picture = std::make_shared<BitmapData>(10, 10, true, 0);
    BitmapData::DrawOptions squashed;
    // Here the view itself is flat: x is multiplied by 0 for the whole tree, so the picture stays
    // transparent although the parent has visible children.
    squashed.matrix = Matrix::scaling(0, 1);
    picture->draw(*parent, squashed);
    EXPECT_EQ(picture->getPixel32(5, 5), 0u);
}

TEST_F(RendererScene, AlphaModeChildKeepsItsParentOnlyWhereItIs) {
    auto parent = std::make_shared<Sprite>();
    parent->addChild(rect(0, 0, 20, 20, 0xFF0000));
    // Its white does not show; the parent's alpha is multiplied by the child's. Over x 0..10 that
    // is 1 * 0.5, so red and blue both end near 127.5, and from x 10 on it is 0.
    auto alpha = rect(0, 0, 10, 20, 0xFFFFFF, 0.5);
    alpha->setBlendMode(BlendMode::Alpha);
    parent->addChild(alpha);
    stage.addChild(parent);
    draw();
    uint32_t half = at(5, 5); // red at half alpha over blue
    EXPECT_NEAR(double((half >> 16) & 0xFF), 128, 2);
    EXPECT_NEAR(double(half & 0xFF), 127, 2);
    EXPECT_EQ(at(15, 5), 0xFF0000FFu) << "outside the alpha child the parent is cleared";
}

TEST_F(RendererScene, MaskLimitsWhereTheObjectShows) {
    auto content = rect(0, 0, 30, 30, 0x00FF00);
    auto mask = rect(10, 10, 10, 10, 0x000000);
    stage.addChild(content);
    stage.addChild(mask);
    content->setMask(mask);
    draw();
    EXPECT_EQ(at(15, 15), 0xFF00FF00u);
    EXPECT_EQ(at(5, 5), 0xFF0000FFu);
    EXPECT_EQ(at(25, 15), 0xFF0000FFu);
    // The mask moves: the masked area follows through the dirty regions.
    mask->setX(-10);
    draw();
    EXPECT_EQ(at(5, 15), 0xFF00FF00u);
    EXPECT_EQ(at(15, 15), 0xFF0000FFu);
}

// A jigsaw piece: its whole picture masked by its cut, the piece drawn once into a cache.
// Only what the cut shows is rasterised, wherever the cut moves.
TEST_F(RendererScene, AMaskedPictureIsRasterisedOnlyWhereItsMaskShows) {
    auto piece = std::make_shared<Sprite>();
    auto cut = rect(10, 10, 10, 10, 0x000000);
    auto image = std::make_shared<Sprite>();
    image->addChild(rect(0, 0, 40, 40, 0x00FF00));
    piece->addChild(cut);
    piece->addChild(image);
    image->setMask(cut);
    piece->setCacheAsBitmap(true);
    stage.addChild(piece);
    RenderStats first = renderer.render(stage, Matrix{});
    EXPECT_GT(first.cachedPixels, 0);
    EXPECT_LE(first.cachedPixels, 16 * 16) << "the piece's cache spans its whole picture";
    const RenderStats& second = renderer.render(stage, Matrix{});
    EXPECT_EQ(second.dirtyArea, 0) << "a mask seen for the first time counts as moved";
    EXPECT_EQ(second.cacheRebuilds, 0);
    draw();
    EXPECT_EQ(at(15, 15), 0xFF00FF00u);
    EXPECT_EQ(at(5, 5), 0xFF0000FFu);
    EXPECT_EQ(at(25, 25), 0xFF0000FFu);
    // The cut moves alone, inside the piece: the picture shows where it went.
    cut->setPosition(15, 5);
    draw();
    EXPECT_EQ(at(30, 20), 0xFF00FF00u);
    EXPECT_EQ(at(15, 15), 0xFF0000FFu);
    piece->setX(-20);
    draw();
    EXPECT_EQ(at(10, 20), 0xFF00FF00u);
    EXPECT_EQ(at(30, 20), 0xFF0000FFu);
}

// A masked object drawn for the first time is not taken for changed at the next frame:
// nothing is redrawn, and a cached ancestor keeps its cache.
TEST_F(RendererScene, AMaskedObjectIsNotRedrawnTheFrameAfterItFirstShows) {
    auto holder = std::make_shared<Sprite>();
    holder->setCacheAsBitmap(true);
    auto shown = rect(0, 0, 30, 30, 0xFF0000);
    auto mask = rect(5, 5, 10, 10, 0xFFFFFF);
    holder->addChild(shown);
    holder->addChild(mask);
    shown->setMask(mask);
    stage.addChild(holder);
    draw();
    const RenderStats& next = renderer.render(stage, Matrix{});
    EXPECT_EQ(next.dirtyArea, 0) << "redrawn though nothing changed";
    EXPECT_EQ(next.cacheRebuilds, 0);
    mask->setX(12);
    draw();
    EXPECT_EQ(at(6, 6), 0xFF0000FFu) << "the mask moved away";
    EXPECT_EQ(at(20, 8), 0xFFFF0000u) << "the mask moved here";
}

TEST_F(RendererScene, ColourTransformAndTintArithmetic) {
    auto grey = rect(0, 0, 10, 10, 0x808080);
    ColorTransform ct;
    // A channel becomes value * multiplier + offset, held to 0..255. From 128: red 64 + 20 = 84
    // (0x54), green 128 - 200 -> 0, blue 192 (0xC0).
    ct.redMultiplier = 0.5;
    ct.redOffset = 20;
    ct.greenOffset = -200;
    ct.blueMultiplier = 1.5;
    grey->setColorTransform(ct);
    auto tinted = rect(20, 0, 10, 10, 0xFFFFFF);
    tinted->setColorTransform(ColorTransform::tint(0x3366CC));
    stage.addChild(grey);
    stage.addChild(tinted);
    draw();
    EXPECT_EQ(at(5, 5), ct.apply(0xFF808080)); // 0xFF540000 | blue 192
    EXPECT_EQ(at(5, 5), 0xFF5400C0u);
    EXPECT_EQ(at(25, 5), 0xFF3366CCu);
    // Colour transforms of parent and child both apply.
    auto parent = std::make_shared<Sprite>();
    auto child = rect(0, 20, 10, 10, 0xFF0000);
    ColorTransform halfRed;
    halfRed.redMultiplier = 0.5;
    child->setColorTransform(halfRed);
    parent->addChild(child);
    ColorTransform plusGreen;
    plusGreen.greenOffset = 100;
    parent->setColorTransform(plusGreen);
    stage.addChild(parent);
    draw();
    // The child's transform is the argument of concat, the parent's the receiver. Red is 255 * 0.5
    // = 127.5 -> 0x80 from the child, green 0 + 100 = 0x64 from the parent.
    EXPECT_EQ(at(5, 25), plusGreen.concat(halfRed).apply(0xFFFF0000)); // 0xFF806400
}

TEST_F(RendererScene, ContainerAlphaAppliesToTheGroup) {
    auto parent = std::make_shared<Sprite>();
    parent->addChild(rect(0, 0, 20, 10, 0xFF0000));
    parent->addChild(rect(10, 0, 20, 10, 0xFF0000)); // overlaps the first at x 10..20
    parent->setAlpha(0.5);
    stage.addChild(parent);
    draw();
    // With alpha applied to each rectangle in turn, the overlap would be 1 - 0.5 * 0.5 = 0.75
    // opaque and its red about 191 instead of 128.
    EXPECT_EQ(at(5, 5), at(15, 5)) << "the overlap is not darker: alpha applies to the group";
    EXPECT_NEAR(double((at(5, 5) >> 16) & 0xFF), 128, 2);
}

TEST_F(RendererScene, SharedBitmapPixelsRedrawEveryBitmap) {
    auto data = std::make_shared<BitmapData>(4, 4, true, 0xFFFFFF00);
    auto a = std::make_shared<Bitmap>(data);
    auto b = std::make_shared<Bitmap>(data);
    b->setX(20);
    auto holder = std::make_shared<Sprite>(); // a static parent gets a raster cache
    holder->addChild(b);
    holder->graphics().beginFill(0x00FF00);
    holder->graphics().drawRect(30, 30, 5, 5);
    stage.addChild(a);
    stage.addChild(holder);
    for (int i = 0; i < 3; ++i)
        draw();
    data->fillRect({0, 0, 4, 4}, 0xFFFF00FF);
    draw();
    EXPECT_EQ(at(1, 1), 0xFFFF00FFu);
    EXPECT_EQ(at(21, 1), 0xFFFF00FFu);
}

TEST_F(RendererScene, DirtyRegionsRedrawOnlyWhatChanged) {
    for (int i = 0; i < 5; ++i)
        stage.addChild(rect(i * 8, 0, 6, 6, 0x00FF00));
    auto mover = rect(0, 0, 4, 4, 0xFF0000);
    mover->setPosition(2, 20);
    stage.addChild(mover);
    draw(); // the first frame is whole
    draw();
    EXPECT_EQ(renderer.render(stage, Matrix{}).dirtyRects, 0) << "nothing changed";

    mover->setX(10);
    const RenderStats& stats = renderer.render(stage, Matrix{});
    EXPECT_GT(stats.dirtyRects, 0);
    EXPECT_LT(stats.dirtyArea, 200) << "only the old and new place of the mover";
    EXPECT_EQ(at(3, 21), 0xFF0000FFu);
    EXPECT_EQ(at(11, 21), 0xFFFF0000u);

    // A removed child clears its old place; a hidden one too.
    stage.removeChild(mover);
    draw();
    EXPECT_EQ(at(11, 21), 0xFF0000FFu);
    stage.getChildAt(0)->setVisible(false);
    draw();
    EXPECT_EQ(at(2, 2), 0xFF0000FFu);
}

// Many small things moving far apart (sprinkles falling over a scene) are redrawn as a few
// small regions: those beyond the most a frame keeps apart are merged with their nearest,
// not the whole screen between them.
TEST(RendererDirty, ManySmallChangesFarApartStayAFewSmallRegions) {
    Stage stage(400, 300);
    stage.addChild(rect(0, 0, 400, 300, 0x203040));
    std::vector<std::shared_ptr<Shape>> sprinkles;
    for (int i = 0; i < 20; ++i) {
        sprinkles.push_back(rect(10 + (i % 10) * 38, 20 + (i / 10) * 200, 6, 6, 0xFFCC00));
        stage.addChild(sprinkles.back());
    }
    Renderer renderer(400, 300);
    renderer.render(stage, Matrix{});
    renderer.render(stage, Matrix{});
    for (const auto& sprinkle : sprinkles)
        sprinkle->setY(sprinkle->y() + 5);
    const RenderStats& stats = renderer.render(stage, Matrix{});
    EXPECT_LE(stats.dirtyRects, 12);
    EXPECT_LT(stats.dirtyArea, 0.1 * 400 * 300) << "the screen between them was redrawn";
    Renderer full(400, 300);
    full.renderFull(stage, Matrix{});
    EXPECT_LE(rendertest::compareSurfaces(renderer.surface(), full.surface()).maxDiff, 3);
}

TEST_F(RendererScene, StaticObjectsAreDrawnFromTheirCaches) {
    auto group = std::make_shared<Sprite>();
    for (int i = 0; i < 4; ++i)
        group->addChild(rect(i * 7, 0, 5, 5, 0x00FF00 + i * 40));
    group->setPosition(4, 10); // away from the edges, where caches are cut
    stage.addChild(group);
    draw();
    draw();
    // A whole-pixel move of the group is a blit of its cache.
    group->setX(5);
    draw();
    group->setX(7);
    const RenderStats& stats = renderer.render(stage, Matrix{});
    EXPECT_GE(stats.cacheHits, 1);
    EXPECT_EQ(stats.cacheRebuilds, 0);
    EXPECT_EQ(stats.objectsDrawn, 0) << "no vectors were rasterised";
}

TEST(RendererCaches, AContainerWithAMovingPartStopsBeingCachedAndItsStaticPartsKeepTheirs) {
    // A group of static shapes with one that moves every third frame, as the idle
    // animations of a scene do, under something else that moves every frame and keeps
    // having the group redrawn: at first the group is cached between its moves, then it
    // gives up, and the frames rebuild nothing while both keep moving.
    Stage stage(400, 240);
    Renderer renderer(400, 240);
    auto group = std::make_shared<Sprite>();
    for (int i = 0; i < 6; ++i)
        group->addChild(rect(10 + i * 30, 10, 20, 20, 0x00FF00 + i * 30));
    auto mover = rect(0, 0, 10, 10, 0xFF0000);
    group->addChild(mover);
    group->setPosition(3, 40);
    stage.addChild(group);
    auto flyer = rect(0, 0, 160, 30, 0xFFFFFF, 0.5); // over the group, in its own raster
    flyer->setPosition(10, 45);
    stage.addChild(flyer);
    auto rebuildsOver = [&](int frames, int start) {
        int rebuilds = 0;
        for (int f = start; f < start + frames; ++f) {
            if (f % 3 == 0) mover->setX(mover->x() == 0 ? 1 : 0);
            flyer->setY(f % 2 ? 45 : 46);
            rebuilds += renderer.render(stage, Matrix{}).cacheRebuilds;
        }
        return rebuilds;
    };
    EXPECT_GT(rebuildsOver(300, 0), 0) << "the group was never cached: nothing to give up";
    EXPECT_EQ(rebuildsOver(300, 300), 0) << "caches were still made and thrown away";
    Renderer full(400, 240);
    full.renderFull(stage, Matrix{});
    EXPECT_LE(rendertest::compareSurfaces(renderer.surface(), full.surface()).maxDiff, 3);
}

TEST(RendererCaches, AThingMovedByFractionsOfAPixelKeepsItsRaster) {
    // Through a scaled view a stage unit is a fraction of a device pixel: the shape stands
    // on whole pixels, so moving it is a blit in cached and straight drawing alike.
    Stage stage(200, 120);
    Renderer renderer(250, 150);
    Matrix view{1.25, 0, 0, 1.25, 0, 0};
    auto ball = std::make_shared<Shape>();
    ball->graphics().beginFill(0xFF8800);
    ball->graphics().drawCircle(0, 0, 12);
    ball->setPosition(40.3, 50.7);
    stage.addChild(ball);
    renderer.render(stage, view);
    ball->setX(39.3); // drawn the same way again: now cached
    renderer.render(stage, view);
    Renderer full(250, 150);
    for (int i = 1; i <= 10; ++i) {
        ball->setPosition(40.3 + i, 50.7 + i * 0.5);
        const RenderStats& stats = renderer.render(stage, view);
        EXPECT_EQ(stats.rasterisedPixels, 0) << "move " << i;
        full.renderFull(stage, view);
        EXPECT_LE(rendertest::compareSurfaces(renderer.surface(), full.surface()).maxDiff, 3);
    }
}

TEST(RendererCaches, AShapeTurningInALoopIsRasterisedOnlyInItsFirstRound) {
    // An ear that swings through eight angles and back, as a mascot's idle loop does.
    Stage stage(200, 120);
    Renderer renderer(200, 120);
    auto ear = std::make_shared<Shape>();
    ear->graphics().beginFill(0x8844CC);
    ear->graphics().drawEllipse(-8, -30, 16, 30);
    ear->setPosition(100, 80);
    stage.addChild(ear);
    auto round = [&] {
        double rasterised = 0;
        for (int step = 0; step < 8; ++step) {
            ear->setRotation(step * 5.0 - 20);
            rasterised += renderer.render(stage, Matrix{}).rasterisedPixels;
        }
        return rasterised;
    };
    EXPECT_GT(round(), 0);
    round();
    EXPECT_EQ(round(), 0) << "the loop's rasters were made again";
    Renderer full(200, 120);
    full.renderFull(stage, Matrix{});
    EXPECT_LE(rendertest::compareSurfaces(renderer.surface(), full.surface()).maxDiff, 3);
}

TEST(RendererCaches, AnObjectPreparedOffTheStageIsRasterisedOverSeveralFramesBeforeItIsShown) {
    Stage stage(400, 300);
    Renderer renderer(400, 300);
    auto scene = std::make_shared<Sprite>();
    for (int i = 0; i < 12; ++i)
        scene->addChild(rect(10 + (i % 4) * 95, 10 + (i / 4) * 95, 90, 90, 0x102030 * (i + 1)));
    stage.prepare(scene);
    int frames = 0;
    double cached = 0;
    for (; frames < 20; ++frames) {
        const RenderStats& stats = renderer.render(stage, Matrix{});
        EXPECT_LE(stats.cachedPixels, 0.25 * 400 * 300 + 1) << "one frame took it all";
        cached += stats.cachedPixels;
        if (stats.cachedPixels == 0 && cached > 0) break;
    }
    EXPECT_GT(frames, 1) << "the work was spread";
    EXPECT_GE(cached, 12 * 90 * 90);
    stage.addChild(scene);
    const RenderStats& shown = renderer.render(stage, Matrix{});
    EXPECT_EQ(shown.rasterisedPixels, 0) << "its first frame blits";
    EXPECT_GE(shown.cacheHits, 12);
    Renderer full(400, 300);
    full.renderFull(stage, Matrix{});
    EXPECT_LE(rendertest::compareSurfaces(renderer.surface(), full.surface()).maxDiff, 3);
    EXPECT_TRUE(stage.prepared().empty()) << "forgotten once shown";
}

// A scene bigger than a frame's budget: its one large shape is rasterised a band of rows
// per frame, kept over the sweep of caches off the stage, and blitted whole when shown.
TEST(RendererCaches, AnObjectPreparedBiggerThanAFramesBudgetIsWarmedInBandsAndKeptUntilShown) {
    Stage stage(400, 300);
    Renderer renderer(400, 300);
    auto scene = std::make_shared<Sprite>();
    auto art = std::make_shared<Shape>();
    art->graphics().beginFill(0x336699);
    art->graphics().drawRect(0, 0, 400, 300);
    art->graphics().endFill();
    art->graphics().beginFill(0xFFCC00, 0.7);
    art->graphics().drawCircle(190.3, 140.6, 120.4); // edges across many bands
    art->graphics().endFill();
    scene->addChild(art);
    scene->addChild(rect(20, 20, 50, 50, 0xFF0000));
    stage.prepare(scene);
    int warming = 0;
    // Sixty frames: the last one sweeps the caches of objects off the stage.
    for (int frame = 0; frame < 60; ++frame) {
        const RenderStats& stats = renderer.render(stage, Matrix{});
        EXPECT_LE(stats.cachedPixels, 0.25 * 400 * 300 + 1) << "one frame took too much";
        if (stats.cachedPixels > 0) ++warming;
    }
    EXPECT_GE(warming, 4) << "the large shape was not spread";
    stage.addChild(scene);
    const RenderStats& shown = renderer.render(stage, Matrix{});
    EXPECT_EQ(shown.rasterisedPixels, 0) << "its first frame draws instead of blitting";
    Renderer full(400, 300);
    full.renderFull(stage, Matrix{});
    auto d = rendertest::compareSurfaces(renderer.surface(), full.surface());
    EXPECT_LE(d.maxDiff, 3) << "the banded cache differs at " << d.x << "," << d.y;
}

// A board of jigsaw pieces, each cached as a bitmap and showing its picture through its
// cut, warmed off the stage where it will stand: dealt (the pieces moved by whole units
// into a container on the stage) it blits every piece, and the frame after draws nothing
// again.
TEST(RendererCaches, PreparedPiecesCachedAsBitmapsBlitWhereverTheyAreDealt) {
    Stage stage(400, 300);
    Renderer renderer(400, 300);
    auto place = std::make_shared<Sprite>();
    place->setPosition(30, 20);
    stage.addChild(place);
    auto board = std::make_shared<Sprite>();
    for (int n = 0; n < 6; ++n) {
        auto piece = std::make_shared<Sprite>();
        auto cut = rect(n * 40, 0, 40, 40, 0x000000);
        auto image = std::make_shared<Sprite>();
        image->addChild(rect(0, 0, 240, 40, 0x2040C0 + n * 0x101000));
        piece->addChild(cut);
        piece->addChild(image);
        image->setMask(cut);
        piece->setCacheAsBitmap(true);
        board->addChild(piece);
    }
    auto stand = std::make_shared<Sprite>();
    stand->addChild(board);
    stand->setMatrix(place->concatenatedMatrix());
    stage.prepare(stand);
    for (int frame = 0; frame < 5; ++frame)
        renderer.render(stage, Matrix{});
    for (int n = 0; n < board->numChildren(); ++n)
        board->getChildAt(n)->setPosition(7 * n, 100 + 11 * n);
    place->addChild(board);
    const RenderStats& dealt = renderer.render(stage, Matrix{});
    EXPECT_EQ(dealt.cacheRebuilds, 0) << "a piece was rasterised again at the deal";
    EXPECT_EQ(dealt.rasterisedPixels, 0);
    const RenderStats& after = renderer.render(stage, Matrix{});
    EXPECT_EQ(after.cacheRebuilds, 0)
        << "the pieces' masks, seen for the first time, count as moved";
    EXPECT_EQ(after.dirtyArea, 0);
    Renderer full(400, 300);
    full.renderFull(stage, Matrix{});
    EXPECT_LE(rendertest::compareSurfaces(renderer.surface(), full.surface()).maxDiff, 3);
}

// The warm-up leaves alone the frame that brought the scene (it paid for building it) and
// a frame that redrew half of the screen or more.
TEST(RendererCaches, TheWarmUpWaitsForAFrameThatDidLittleElse) {
    Stage stage(400, 300);
    Renderer renderer(400, 300);
    auto cover = rect(0, 0, 400, 160, 0x00FF00); // more than half of the screen
    stage.addChild(cover);
    renderer.render(stage, Matrix{});
    renderer.render(stage, Matrix{});
    auto scene = std::make_shared<Sprite>();
    scene->addChild(rect(10, 10, 90, 90, 0x102030));
    stage.prepare(scene);
    EXPECT_EQ(renderer.render(stage, Matrix{}).cachedPixels, 0) << "warmed on the frame it came";
    cover->setX(1);
    const RenderStats& busy = renderer.render(stage, Matrix{});
    EXPECT_GT(busy.dirtyArea, 0.5 * 400 * 300);
    EXPECT_EQ(busy.cachedPixels, 0) << "warmed on a frame that redrew most of the screen";
    EXPECT_GT(renderer.render(stage, Matrix{}).cachedPixels, 0) << "never warmed";
}

// A child added or taken away redraws its own region, not its container's (the stage's
// included); a change of order or a child that erases redraws the container.
TEST_F(RendererScene, AChildAddedOrTakenAwayRedrawsItsOwnRegion) {
    stage.addChild(rect(0, 0, 40, 40, 0x00FF00));
    auto box = std::make_shared<Sprite>();
    box->addChild(rect(0, 0, 30, 30, 0xFF0000));
    stage.addChild(box);
    draw();
    auto dot = rect(32, 32, 4, 4, 0xFFFFFF);
    auto inner = rect(2, 2, 4, 4, 0x000000);
    auto eraser = rect(10, 10, 4, 4, 0x000000);
    eraser->setBlendMode(BlendMode::Erase);
    struct Step {
        const char* what;
        std::function<void()> change;
        double most; // pixels redrawn
    };
    const Step steps[] = {
        {"a dot added to the stage", [&] { stage.addChild(dot); }, 100},
        {"the dot taken from the stage", [&] { stage.removeChild(dot); }, 100},
        {"a dot added to a container", [&] { box->addChild(inner); }, 100},
        {"the dot moved to the stage", [&] { stage.addChild(inner); }, 200},
        {"the dot taken away again", [&] { stage.removeChild(inner); }, 100},
        {"an eraser added to the container", [&] { box->addChild(eraser); }, 40 * 40},
        {"the eraser taken away", [&] { box->removeChild(eraser); }, 40 * 40},
        {"the container put beneath the rest", [&] { stage.setChildIndex(box.get(), 0); }, 40 * 40},
    };
    for (const Step& step : steps) {
        step.change();
        const RenderStats& stats = renderer.render(stage, Matrix{});
        EXPECT_LE(stats.dirtyArea, step.most) << step.what;
        EXPECT_GT(stats.dirtyArea, 0) << step.what;
        Renderer full(40, 40);
        full.renderFull(stage, Matrix{});
        auto d = rendertest::compareSurfaces(renderer.surface(), full.surface());
        EXPECT_LE(d.maxDiff, 3) << step.what << ": differs at " << d.x << "," << d.y;
    }
}

TEST_F(RendererScene, CachesOfObjectsTakenOffTheStageAreFreed) {
    auto kept = rect(5, 5, 10, 10, 0x00FF00);
    stage.addChild(kept);
    for (int i = 0; i < 3; ++i) {
        stage.setColor(0x0000FF); // redraws everything: drawn once straight, then cached
        draw();
    }
    auto* data = dynamic_cast<NodeData*>(kept->renderData.get());
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->cache) << "a static shape is cached";
    stage.removeChild(kept);
    for (int i = 0; i < 60; ++i)
        renderer.render(stage, Matrix{});
    EXPECT_FALSE(data->cache) << "the cache of an object off the stage is freed";
    EXPECT_EQ(at(10, 10), 0xFF0000FFu);
}

TEST(RendererDrawObject, BitmapDataDrawUsesTheGivenMatrixNotTheObjectsPlace) {
    auto s = rect(0, 0, 2, 2, 0xFF0000);
    // Far outside the 4 x 4 bitmap: if the object's own position counted, nothing would be drawn
    // and the checks at (1, 1) and (2, 2) would fail.
    s->setPosition(100, 100);
    BitmapData bmp(4, 4, true, 0);
    BitmapData::DrawOptions o;
    // Puts the 2 x 2 square on pixels 1 and 2 of both axes, leaving (0, 0) and (3, 3) empty.
    o.matrix = Matrix::translation(1, 1);
    bmp.draw(*s, o);
    EXPECT_EQ(bmp.getPixel32(0, 0), 0u);
    EXPECT_EQ(bmp.getPixel32(1, 1), 0xFFFF0000u);
    EXPECT_EQ(bmp.getPixel32(2, 2), 0xFFFF0000u);
    EXPECT_EQ(bmp.getPixel32(3, 3), 0u);
    // Erase through a display object.
    auto eraser = rect(0, 0, 1, 1, 0);
    o.matrix = Matrix::translation(1, 1);
    o.blendMode = BlendMode::Erase;
    // The eraser is one opaque pixel moved to (1, 1). It clears that pixel and leaves (2, 2) red;
    // its colour 0 plays no part.
    bmp.draw(*eraser, o);
    EXPECT_EQ(bmp.getPixel32(1, 1), 0u);
    EXPECT_EQ(bmp.getPixel32(2, 2), 0xFFFF0000u);
}

} // namespace

// A cover over a screen being built, as the loading picture of a change of screen: nothing
// under it is drawn while it is opaque; once asked, what lies under it is drawn into a
// picture a band a frame; each step of its fade then blends it over that picture, while
// what moves under it is still shown; the frame it leaves in blits the picture. Every
// frame shows what a full render shows.
class RendererCover : public ::testing::Test {
protected:
    static constexpr int W = 400, H = 300;
    RendererCover() : stage(W, H), renderer(W, H) {
        stage.setColor(0x203040);
        world = std::make_shared<Sprite>();
        canvas = std::make_shared<Sprite>();
        top = std::make_shared<Sprite>();
        top->addChild(rect(380, 280, 10, 10, 0xFFFFFF)); // above the cover: a cursor
        stage.addChild(world);
        stage.addChild(canvas);
        stage.addChild(top);
        cover = std::make_shared<Sprite>();
        cover->addChild(rect(0, 0, W, H, 0xEEDDCC));
        cover->addChild(rect(150, 100, 100, 100, 0x884422));
        cover->setCacheAsBitmap(true);
    }
    // A screen of many overlapping shapes (drawn whole, it rasterises several screens).
    static void shapes(Sprite& into) {
        for (int i = 0; i < 40; ++i) {
            auto s = std::make_shared<Shape>();
            s->graphics().beginFill(0x112233 * uint32_t(i + 1), 0.8);
            s->graphics().drawCircle(20 + (i * 37) % W, 15 + (i * 53) % H, 60 + i % 5 * 10);
            s->graphics().endFill();
            into.addChild(s);
        }
    }
    void build() {
        shapes(*world);
        mover = rect(10, 10, 20, 20, 0xFF0000);
        world->addChild(mover);
        pixels = std::make_shared<BitmapData>(8, 8, false, 0xFF00FF00);
        auto bitmap = std::make_shared<Bitmap>(pixels);
        bitmap->setX(300);
        bitmap->setY(40);
        world->addChild(bitmap);
    }
    const RenderStats& frame(const char* what) {
        const RenderStats& stats = renderer.render(stage, Matrix{});
        Renderer full(W, H);
        full.renderFull(stage, Matrix{});
        auto d = rendertest::compareSurfaces(renderer.surface(), full.surface());
        EXPECT_LE(d.maxDiff, 3) << what << ": differs from a full render at " << d.x << "," << d.y;
        return stats;
    }
    // What drawing the shapes of the screen whole rasterises.
    static double wholeScreen() {
        Stage alone(W, H);
        auto copy = std::make_shared<Sprite>();
        shapes(*copy);
        alone.addChild(copy);
        Renderer fresh(W, H);
        return fresh.render(alone, Matrix{}).rasterisedPixels;
    }

    Stage stage;
    Renderer renderer;
    std::shared_ptr<Sprite> world, canvas, top, cover;
    std::shared_ptr<Shape> mover;
    std::shared_ptr<BitmapData> pixels;
};

TEST_F(RendererCover, TheScreenUnderACoverIsDrawnInBandsAndTheFadeBlendsItsPicture) {
    frame("before");
    canvas->addChild(cover);
    stage.setCover(cover);
    frame("the cover put up");
    build();
    double whole = wholeScreen();
    ASSERT_GT(whole, 2.0 * W * H);
    const RenderStats& built = frame("the screen built under the cover");
    EXPECT_LT(built.rasterisedPixels, 0.05 * whole) << "drawn under an opaque cover";
    EXPECT_EQ(built.dirtyArea, 0) << "the screen already shows the cover there";

    stage.drawUnderCover();
    for (int band = 0; band < Stage::COVER_BANDS; ++band) {
        mover->setX(mover->x() + 40); // through bands drawn and bands to come
        pixels->fillRect({0, 0, 8, 8}, 0xFF000000u | uint32_t(band * 40));
        const RenderStats& stats = frame("a band");
        EXPECT_LT(stats.rasterisedPixels, 2.0 * whole / Stage::COVER_BANDS)
            << "band " << band << " drew more than its share";
        EXPECT_GT(stats.rasterisedPixels, 0) << "band " << band;
        EXPECT_EQ(stats.dirtyArea, 0) << "band " << band << ": what moves under it is hidden";
    }
    for (int step = 1; step <= 10; ++step) {
        cover->setAlpha(1 - step * 0.1);
        mover->setY(mover->y() + 7);
        if (step == 5) pixels->fillRect({0, 0, 8, 8}, 0xFF0000FF);
        const RenderStats& stats = frame("a step of the fade");
        EXPECT_LT(stats.rasterisedPixels, 0.05 * whole) << "step " << step << " drew the screen";
        EXPECT_GE(stats.dirtyArea, 0.9 * W * H) << "step " << step;
    }
    canvas->removeChild(cover);
    const RenderStats& gone = frame("the cover gone");
    EXPECT_LT(gone.rasterisedPixels, 0.05 * whole) << "its last frame blits the picture";
    EXPECT_FALSE(stage.cover()) << "given back once the cover has left";
    mover->setX(5);
    frame("the screen after");
}

// A cover whose picture is never asked for fades over the screen itself (a screen that
// answers during the fade), and a child added to the stage under everything during the
// picture is drawn into it: both still show what a full render shows.
TEST_F(RendererCover, ACoverWithoutAPictureOrWithTheStageChangedShowsTheScreenAsItIs) {
    canvas->addChild(cover);
    stage.setCover(cover);
    build();
    frame("built under the cover");
    for (int step = 1; step <= 3; ++step) {
        cover->setAlpha(1 - step * 0.3);
        mover->setX(mover->x() + 9);
        frame("a fade without a picture");
    }
    cover->setAlpha(1);
    frame("opaque again");
    stage.drawUnderCover();
    frame("the first band");
    auto extra = std::make_shared<Sprite>();
    extra->addChild(rect(30, 30, 40, 40, 0x00FFFF));
    stage.addChildAt(extra, 0); // under everything
    for (int band = 0; band < Stage::COVER_BANDS; ++band)
        frame("the bands again");
    cover->setAlpha(0.5);
    frame("the fade over the picture made again");
    canvas->removeChild(cover);
    frame("the cover gone");
    EXPECT_FALSE(stage.cover());
}

// Stage children that come and go while the cover is up (the ring a press leaves, on top
// of everything or pushed under the canvases by a change of screen) are redrawn where they
// are or were, into the picture when under the cover: the picture is kept, and each step
// of the fade still blends it rather than drawing the screen again.
TEST_F(RendererCover, ChildrenComingAndGoingWhileTheCoverIsUpKeepItsPicture) {
    canvas->addChild(cover);
    stage.setCover(cover);
    build();
    double whole = wholeScreen();
    auto ring = std::make_shared<Sprite>();
    ring->addChild(rect(100, 100, 60, 60, 0xFF5FA2));
    ring->setAlpha(0.5);
    stage.addChildAt(ring, 0); // where a change of screen leaves it
    frame("built under the cover");
    stage.drawUnderCover();
    struct Change {
        int frame;
        int at; // where the ring goes among the stage's children; -1: it leaves
    };
    // Frames 0-5 are the bands, 6-15 the steps of the fade.
    const Change changes[] = {{2, -1}, {4, 3}, {6, -1}, {8, 1}, {9, -1}, {11, 0}, {12, -1}};
    for (int i = 0; i < Stage::COVER_BANDS + 10; ++i) {
        bool band = i < Stage::COVER_BANDS;
        if (!band) cover->setAlpha(1 - (i - Stage::COVER_BANDS + 1) * 0.1);
        for (const Change& change : changes)
            if (change.frame == i) {
                if (change.at < 0)
                    stage.removeChild(ring);
                else
                    stage.addChildAt(ring, change.at);
            }
        const RenderStats& stats = frame(band ? "a band, a ring coming and going"
                                              : "a step of the fade, a ring coming and going");
        if (band)
            EXPECT_LT(stats.rasterisedPixels, 2.0 * whole / Stage::COVER_BANDS) << "frame " << i;
        else
            EXPECT_LT(stats.rasterisedPixels, 0.15 * whole) << "frame " << i << " drew the screen";
    }
    canvas->removeChild(cover);
    const RenderStats& gone = frame("the cover gone");
    EXPECT_LT(gone.rasterisedPixels, 0.05 * whole) << "its last frame blits the picture";
    EXPECT_FALSE(stage.cover());
}

// A screen given to the renderer to prepare and put on the stage under the cover is warmed
// where it stands while the cover is up: once the cover has gone, drawing it again (here
// under a veil laid over the whole stage) blits its caches.
TEST_F(RendererCover, AScreenPreparedUnderTheCoverIsCachedBeforeTheCoverLeaves) {
    canvas->addChild(cover);
    stage.setCover(cover);
    for (int i = 0; i < 12; ++i) {
        auto s = std::make_shared<Shape>();
        s->graphics().beginFill(0x332211 * uint32_t(i + 1), 0.8);
        s->graphics().drawCircle(60 + (i % 4) * 90, 60 + (i / 4) * 90, 75);
        s->graphics().endFill();
        world->addChild(s);
    }
    stage.prepare(world);
    frame("built under the cover");
    frame("the first frame it is warmed in");
    stage.drawUnderCover();
    for (int band = 0; band < Stage::COVER_BANDS; ++band)
        frame("a band");
    for (int step = 1; step <= 10; ++step) {
        cover->setAlpha(1 - step * 0.1);
        frame("a step of the fade");
    }
    canvas->removeChild(cover);
    frame("the cover gone");
    auto veil = rect(0, 0, W, H, 0x000000);
    veil->setAlpha(0.25);
    top->addChild(veil);
    const RenderStats& again = frame("the screen drawn again");
    EXPECT_LE(again.objectsDrawn, 2) << "its shapes were drawn, not blitted";
    EXPECT_GE(again.cacheHits, 12);
}
