// Draws a display tree into a premultiplied ARGB32 surface with Cairo. The renderer keeps
// a raster cache per static vector subtree and per cache-as-bitmap object, and redraws
// only the regions that changed since the previous frame: a frame in which little moves
// costs little. renderFull draws everything without caches or dirty regions; both give
// the same pixels within rounding.
#pragma once

#include "platform/display/Stage.h"
#include "platform/geom/Matrix.h"
#include "platform/render/BitmapData.h"

#include <memory>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace platform {

// What one frame cost, in work rather than time, so that it compares across machines.
struct RenderStats {
    int dirtyRects = 0;
    double dirtyArea = 0;    // pixels redrawn
    std::vector<Rect> rects; // the regions redrawn, in whole pixels of the surface
    int objectsDrawn = 0;    // vector shapes, bitmaps and texts drawn from their own content
    int cacheHits = 0;       // raster caches shown as they were
    int cacheRebuilds = 0;   // raster caches made afresh
    double cachedPixels = 0; // pixels of the caches made afresh
    // Pixels covered by vectors, texts and filters worked out this frame (into the frame,
    // a layer or a cache); blits of bitmaps and caches do not count.
    double rasterisedPixels = 0;
};

class Renderer {
public:
    // A target surface of the given size in pixels.
    Renderer(int pixelWidth, int pixelHeight);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    int pixelWidth() const;
    int pixelHeight() const;
    // A new size invalidates everything.
    void resize(int pixelWidth, int pixelHeight);

    // Draws the stage through `view` (stage coordinates to pixels, the fit-to-window
    // transform). Only what changed since the last call is redrawn; the stage's colour
    // fills the background, content beyond the stage's size shows where the view puts it.
    // Clears the dirty flags of the tree.
    const RenderStats& render(Stage& stage, const Matrix& view);
    // Draws everything from scratch, without caches or dirty regions.
    void renderFull(Stage& stage, const Matrix& view);

    cairo_surface_t* surface() const;
    // A copy of the present frame.
    BitmapDataPtr snapshot() const;

    // Draws one object (its subtree, with filters, masks, blend modes) into a context
    // whose user space is the target's pixels, `toTarget` mapping the object's own
    // coordinates there. Used by BitmapData::draw; no caches.
    static void drawObject(cairo_t* cr, const DisplayObject& object, const Matrix& toTarget,
                           const ColorTransform& colorTransform, bool smoothing = true);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
