// A picture of a container's children with one filter over them all (the character's
// outline: a glow around the whole dressed body). Each child is drawn into a raster of
// its own and the rasters are stacked, bottom first, into the picture before the filter
// is run. When some children change, only their rasters are drawn again, and the stack
// and the filter are worked out again only over the region those children covered before
// and cover now: the picture stays the same, pixel for pixel, as one built afresh.
//
// The picture is drawn at one pixel per unit of the container's space, on whole units, so
// that a layer that stays the same keeps its raster wherever the others reach.
#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Filters.h"
#include "platform/geom/Rect.h"
#include "platform/render/BitmapData.h"
#include "platform/render/CairoHandles.h"

#include <memory>
#include <vector>

namespace platform {

class LayerStack {
public:
    // A child of the container, drawn as it stands there (matrix, colour transform, alpha,
    // filters) whatever its own visibility; `shown` false leaves it out of the picture.
    struct Layer {
        DisplayObjectPtr object;
        bool shown = true;
    };

    explicit LayerStack(std::shared_ptr<Filter> filter);

    // Children the stack can draw exactly: drawn in the normal blend mode, neither masked
    // nor masks. Others need the container drawn whole.
    static bool stackable(const DisplayObject& child);

    // Draws every layer afresh (bottom first) and makes the picture.
    void build(std::vector<Layer> layers);
    // Draws again the `changed` layers and those shown or hidden since, and makes the
    // picture again where they changed it. `layers` are the layers as they are now: the
    // same objects in the same order as built, or false is answered with nothing done.
    bool redraw(const std::vector<Layer>& layers, const std::vector<const DisplayObject*>& changed);

    // The picture, filter applied, and its place in the container's space (whole units).
    // A redraw writes into the same picture while its area stays the same. None before
    // the first build, or when nothing is shown.
    const BitmapDataPtr& picture() const { return picture_; }
    const Rect& area() const { return area_; }

    // How many layers have been drawn (for tests and measurements).
    uint64_t layersDrawn() const { return layersDrawn_; }

private:
    struct Raster {
        DisplayObjectPtr object;
        bool shown = true;
        CairoSurface surface; // none when not shown or empty
        Rect area;            // whole units of the container's space
    };
    void draw(Raster& layer);
    // The area the picture needs: every raster, grown by the filter's reach.
    Rect neededArea() const;
    // Moves the stack and the picture onto `area`, keeping what they hold where both are.
    void resize(const Rect& area);
    // Stacks the rasters again over `region` and runs the filter where that changes it.
    void update(const Rect& region);

    std::shared_ptr<Filter> filter_;
    std::vector<Raster> layers_;
    Rect area_;
    CairoSurface stack_; // the rasters stacked, before the filter
    BitmapDataPtr picture_;
    uint64_t layersDrawn_ = 0;
};

} // namespace platform
