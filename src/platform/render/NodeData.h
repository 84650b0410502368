// What the renderer keeps per display object: the bounds it was last drawn at (for dirty
// regions), its bounds this frame, and its raster cache with the key it was made for.
#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"
#include "platform/render/CairoHandles.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace platform {

struct NodeData : RenderData {
    // Device bounds when the object was last drawn or collected as dirty.
    Rect lastBounds;

    // Bounds under a matrix, valid while the object is clean or within one frame.
    Rect bounds;
    Matrix boundsMatrix;
    uint64_t boundsFrame = 0;
    bool boundsValid = false;

    // The raster cache: the object drawn with its filters and colour transform (all but its
    // alpha, blend mode and mask), covering `cacheArea` (device pixels) for `cacheMatrix`.
    CairoSurface cache;
    Rect cacheArea;
    bool cacheCut = false; // the area stops at the target's edge
    Matrix cacheMatrix;
    ColorTransform cacheTransform;
    std::vector<std::shared_ptr<Filter>> cacheFilters;

    // The key of the last uncached draw: a cache is made when the next draw has the same.
    bool stable = false;
    Matrix lastMatrix;
    ColorTransform lastTransform;
    std::vector<std::shared_ptr<Filter>> lastFilters;

    // For masked objects: where the mask stood relative to the object when last checked.
    const DisplayObject* mask = nullptr;
    Matrix maskMatrix;

    // For bitmaps: the pixel version last seen.
    uint64_t pixelsVersion = 0;

    // When a cache is made: only once the subtree has stayed the same for `settle` frames.
    // A subtree whose caches keep being thrown away soon after they were made (something
    // inside it moves every few frames) waits twice as long each time, so that it stops
    // being cached at all and its static parts keep caches of their own instead.
    uint64_t changedFrame = 0; // the last frame the subtree's pixels changed
    uint64_t cacheFrame = 0;   // the frame the cache was made
    uint32_t settle = 1;

    static constexpr uint64_t SHORT_LIFE = 300; // frames: ten seconds at 30 a second
    static constexpr uint32_t MAX_SETTLE = 1024;

    // The subtree's pixels changed on `frame`: its cache no longer shows it.
    void dropCache(uint64_t frame) {
        if (cache) settle = frame - cacheFrame < SHORT_LIFE ? std::min(settle * 2, MAX_SETTLE) : 1;
        changedFrame = frame;
        freeCache();
    }
    // The cache goes for room, not for a change.
    void freeCache() {
        cache.reset();
        stable = false;
    }
    bool settled(uint64_t frame) const { return frame >= changedFrame + settle; }
};

// Whether a raster made under `a` can be shown under `b` by moving it whole pixels.
inline bool sameRaster(const Matrix& a, const Matrix& b) {
    double dx = a.tx - b.tx, dy = a.ty - b.ty;
    auto near = [](double x, double y) { return std::abs(x - y) < 1e-9; };
    return near(a.a, b.a) && near(a.b, b.b) && near(a.c, b.c) && near(a.d, b.d) &&
           std::abs(dx - std::round(dx)) < 1e-6 && std::abs(dy - std::round(dy)) < 1e-6;
}

// A cache-as-bitmap object, a vector shape and a text sit on whole device pixels, so that
// their rasters move whole: a thing that glides by fractions of a pixel (a stage unit
// through a scaled view) keeps its raster, and stands at most half a pixel from its exact
// place, in cached and straight drawing alike.
inline Matrix placed(const DisplayObject& object, const Matrix& toDevice) {
    if (!object.cacheAsBitmap() && !dynamic_cast<const Shape*>(&object) &&
        !dynamic_cast<const TextField*>(&object))
        return toDevice;
    Matrix m = toDevice;
    m.tx = std::round(m.tx);
    m.ty = std::round(m.ty);
    return m;
}

// The renderer's data of an object, made on first use. The renderer draws objects it was
// given as mutable (the stage), so writing their render data through a const view is safe.
inline NodeData& nodeData(const DisplayObject& object) {
    auto& slot = const_cast<DisplayObject&>(object).renderData;
    auto* data = dynamic_cast<NodeData*>(slot.get());
    if (!data) {
        slot = std::make_unique<NodeData>();
        data = static_cast<NodeData*>(slot.get());
    }
    return *data;
}

} // namespace platform
