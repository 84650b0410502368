// The walk that draws a display subtree through Cairo: leaves (vector graphics, bitmaps,
// text), layers for colour transforms, filters, masks and blend modes, and, when asked,
// the raster caches of static subtrees. All coordinates are device pixels of the target.
#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/render/CairoHandles.h"
#include "platform/render/Renderer.h"

#include <memory>
#include <unordered_map>

namespace platform {

struct NodeData;

class Painter {
public:
    struct Options {
        bool caches = false;    // use and make raster caches (the renderer's frames)
        double filterScale = 1; // device pixels per stage pixel, for filter sizes
        bool smoothing = true;  // bitmaps with smoothing on are filtered
        uint64_t frame = 0;     // for the bounds kept per frame
        RenderStats* stats = nullptr;
        // Bitmaps and masked objects met while drawing, for the renderer's change checks.
        std::unordered_map<const DisplayObject*, std::weak_ptr<const DisplayObject>>* watched =
            nullptr;
        // Objects that were given a raster cache, so that the caches of objects taken off
        // the stage can be freed.
        std::unordered_map<const DisplayObject*, std::weak_ptr<const DisplayObject>>* cached =
            nullptr;
        // Largest cache in pixels. A cache stops at the edge of the surface it is drawn
        // into, as straight drawing does (Cairo's anti-aliasing of a shape cut by a
        // surface's edge differs a little from that of the whole shape); a cut cache is
        // only reused in place.
        double maxCacheArea = 4096.0 * 4096.0;
        cairo_surface_t* screen = nullptr; // the renderer's own surface
        // Pixels that new caches may still take this frame: beyond it subtrees are drawn
        // straight and cached on a later frame, so that a scene that has just appeared is
        // rasterised into its caches over several frames. The first cache of a frame is
        // always made. None: no limit.
        double* cacheBudget = nullptr;
        // Caches larger than this (a quarter of the frame) are made only for subtrees that
        // stayed the same for BIG_SETTLE frames: a container that covers the screen
        // usually holds something that moves.
        double bigCacheArea = 0;
    };
    static constexpr uint64_t BIG_SETTLE = 60;

    explicit Painter(const Options& options) : options_(options) {}

    // Draws an object as a child in the tree: invisible objects and masks are skipped.
    // `clip` is the device region that needs drawing (the context is clipped to it).
    void drawChild(cairo_t* cr, const DisplayObject& object, const Matrix& toDevice,
                   const Rect& clip);
    // Draws an object whatever its visibility, with `ct` and `blend` in place of its own
    // colour transform, alpha and blend mode.
    void drawAs(cairo_t* cr, const DisplayObject& object, const Matrix& toDevice, const Rect& clip,
                const ColorTransform& ct, BlendMode blend);

    // Makes the raster caches of an object that is not shown yet, as drawChild would find
    // them: of its vector leaves and of its filtered subtrees, while `budget` (pixels)
    // lasts. What does not fit waits for a later call, but for one that is bigger than
    // what is left: that one is drawn a band of rows at a time, the budget's worth each
    // call, when it has no filters; with filters it is made whole once a call has at
    // least half of `whole` (the frame's full budget) left.
    void warm(const DisplayObject& object, const Matrix& toDevice, double& budget, double whole);

    // Device bounds of the object and its visible descendants, filters included, within
    // the object's mask when it has one and no filters (nothing shows outside it).
    Rect bounds(const DisplayObject& object, const Matrix& toDevice);

private:
    // The bounds whatever the object's own mask: those of its raster cache, which stays
    // good while the object moves under its mask (a strip scrolled in its window).
    Rect unmaskedBounds(const DisplayObject& object, const Matrix& toDevice);
    void drawNode(cairo_t* cr, const DisplayObject& object, const Matrix& toDevice,
                  const Rect& clip, const ColorTransform& ct, BlendMode blend);
    void drawContent(cairo_t* cr, const DisplayObject& object, const Matrix& toDevice,
                     const Rect& clip);
    // The object drawn alone over `area`, with its filters and colour transform applied
    // (only the alpha of an alpha-only transform is left for compositing).
    CairoSurface makeLayer(const DisplayObject& object, const Matrix& toDevice, const Rect& area,
                           const ColorTransform& ct);
    // Makes `surface` the object's raster cache, made for `m` over `area` (cut by the
    // screen's edge when `cut`) under the transform `ct`.
    void keepCache(NodeData& rd, const DisplayObject& object, CairoSurface surface, const Matrix& m,
                   const Rect& area, bool cut, const ColorTransform& ct);
    // The next rows of the cache that warm makes over several calls, as many as `budget`
    // pays for (one at least).
    void warmRows(const DisplayObject& object, const Matrix& m, const Rect& area, bool cut,
                  const ColorTransform& ct, double& budget);
    // Puts a layer covering `layerArea` (moved by dx, dy) onto the target, through the
    // object's mask if it has one.
    void composite(cairo_t* cr, cairo_surface_t* layer, double dx, double dy, const Rect& layerArea,
                   const DisplayObject& object, const Matrix& toDevice, const Rect& clip,
                   BlendMode blend, double alpha);
    bool drawCached(cairo_t* cr, const DisplayObject& object, const Matrix& toDevice,
                    const Rect& clip, const ColorTransform& ct, BlendMode blend,
                    const Rect& fullBounds);

    Options options_;
};

} // namespace platform
