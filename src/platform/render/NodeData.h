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

    // A cache being made ahead over several frames (one too big for a frame's budget): its
    // surface over `warmingArea` for `warmingMatrix`, drawn down to `warmedRows`. It becomes
    // the cache once whole.
    CairoSurface warming;
    Rect warmingArea;
    Matrix warmingMatrix;
    ColorTransform warmingTransform;
    int warmedRows = 0;

    // Earlier rasters of a vector shape under other scales or rotations, newest last: a
    // shape that turns or stretches in a looping animation finds its raster again when
    // the loop comes back to the same frame, instead of rasterising it every frame.
    struct Raster {
        CairoSurface surface;
        Rect area;
        bool cut = false;
        Matrix matrix;
    };
    std::vector<Raster> turns;
    static constexpr size_t MAX_TURNS = 32;
    static constexpr double MAX_TURN_AREA = 256.0 * 256.0; // pixels of each kept raster

    // Keeps the present raster among the turns while there is room. A loop longer than
    // the room keeps its first frames, rather than throwing away each raster before its
    // turn comes back.
    void keepTurn() {
        if (cache && cacheArea.area() <= MAX_TURN_AREA && turns.size() < MAX_TURNS)
            turns.push_back({std::move(cache), cacheArea, cacheCut, cacheMatrix});
        cache.reset();
    }
    bool roomForTurns() const { return turns.size() < MAX_TURNS; }
    // Makes a kept raster made under the same shape of matrix the present one.
    bool recallTurn(const Matrix& m);

    // The key of the last uncached draw: a cache is made when the next draw has the same.
    bool stable = false;
    Matrix lastMatrix;
    ColorTransform lastTransform;
    std::vector<std::shared_ptr<Filter>> lastFilters;

    // For masked objects: where the mask stood relative to the object when last checked.
    const DisplayObject* mask = nullptr;
    Matrix maskMatrix;

    // For containers: the children as last collected, in order, with the device bounds each
    // was drawn at, so that a child added or taken away redraws its own region rather
    // than the whole container. `layered`: the child erases or sets the container's alpha,
    // which reaches beyond its own bounds.
    struct DrawnChild {
        const DisplayObject* object;
        Rect bounds;
        bool layered;
    };
    std::vector<DrawnChild> drawnChildren;
    bool childrenKnown = false;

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
        warming.reset();
        warmedRows = 0;
        turns.clear();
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

inline bool NodeData::recallTurn(const Matrix& m) {
    for (auto it = turns.rbegin(); it != turns.rend(); ++it) {
        if (!sameRaster(it->matrix, m)) continue;
        Raster found = std::move(*it);
        turns.erase(std::next(it).base());
        keepTurn(); // there is room: one was just taken
        cache = std::move(found.surface);
        cacheArea = found.area;
        cacheCut = found.cut;
        cacheMatrix = found.matrix;
        return true;
    }
    return false;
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
