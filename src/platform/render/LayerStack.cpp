// The layer stack: see LayerStack.h. The rasters are stacked with Cairo's "over" in the
// order of the layers; the filter runs over a copy of the stacked pixels that reaches its
// input range beyond the pixels it writes, so a part of the picture comes out as the whole
// picture's filter would make it.
#include "platform/render/LayerStack.h"

#include "platform/render/FilterRaster.h"
#include "platform/render/NodeData.h"
#include "platform/render/Painter.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Copies the pixels of `r` (whole units, within both areas) between two images.
void copyPixels(const uint8_t* from, int fromStride, const Rect& fromArea, uint8_t* to,
                int toStride, const Rect& toArea, const Rect& r) {
    int w = static_cast<int>(r.width), h = static_cast<int>(r.height);
    // Each offset is counted from its own image's corner: with r.x at 12 and fromArea.x at 10, fx
    // is 2 and the copy starts 8 bytes into the row. Nothing is clipped here, so an `r` that
    // leaves either area would run outside the buffers.
    int fx = static_cast<int>(r.x - fromArea.x), fy = static_cast<int>(r.y - fromArea.y);
    int tx = static_cast<int>(r.x - toArea.x), ty = static_cast<int>(r.y - toArea.y);
    for (int y = 0; y < h; ++y)
        std::memcpy(to + size_t(ty + y) * toStride + size_t(tx) * 4,
                    from + size_t(fy + y) * fromStride + size_t(fx) * 4, size_t(w) * 4);
}

} // namespace

LayerStack::LayerStack(std::shared_ptr<Filter> filter) : filter_(std::move(filter)) {}

bool LayerStack::stackable(const DisplayObject& child) {
    // update() paints each raster with "over", so another blend mode would not come out as it does
    // in the container. draw() does not check this; the caller has to ask first.
    return child.blendMode() == BlendMode::Normal && !child.mask() && !child.isMask();
}

void LayerStack::build(std::vector<Layer> layers) {
    layers_.clear();
    for (Layer& l : layers) {
        Raster r;
        r.object = std::move(l.object);
        r.shown = l.shown;
        draw(r);
        layers_.push_back(std::move(r));
    }
    // The area is worked out from the rasters, so all of them are drawn first; update() in turn
    // needs the area, the stack and the picture in place.
    area_ = neededArea();
    stack_ = makeAreaSurface(area_);
    picture_ = std::make_shared<BitmapData>(int(area_.width), int(area_.height), true, 0);
    update(area_);
}

bool LayerStack::redraw(const std::vector<Layer>& layers,
                        const std::vector<const DisplayObject*>& changed) {
    // Both checks come before anything is changed, so after false the old picture still stands and
    // the caller can build().
    if (!picture_ || layers.size() != layers_.size()) return false;
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].object != layers_[i].object) return false;
    Rect region;
    for (size_t i = 0; i < layers.size(); ++i) {
        Raster& r = layers_[i];
        bool touched = std::find(changed.begin(), changed.end(), r.object.get()) != changed.end();
        if (!touched && r.shown == layers[i].shown) continue;
        // The old area is taken in before draw() overwrites it, so the pixels the layer leaves are
        // restacked too: a raster moving from 10..20 to 15..25 gives a region of 10..25.
        region = region.united(r.area);
        r.shown = layers[i].shown;
        draw(r);
        region = region.united(r.area);
    }
    if (Rect need = neededArea(); !(need == area_)) resize(need);
    // The region is cut to `area_`, so this follows the resize. If no layer changed it is empty
    // and update() returns at once.
    update(region);
    return true;
}

void LayerStack::draw(Raster& layer) {
    // Cleared first, so that each early return below leaves a layer that update() skips and that
    // adds nothing to neededArea().
    layer.surface.reset();
    layer.area = {};
    if (!layer.shown) return;
    const DisplayObject& object = *layer.object;
    // As pictures of objects are drawn: bitmaps inside are not smoothed.
    Painter::Options options;
    options.smoothing = false;
    Painter painter(options);
    // drawAs() rounds the position through placed() as well; bounds taken from the unrounded
    // matrix could miss the pixels it draws.
    Matrix toArea = placed(object, object.matrix());
    if (!toArea.isInvertible()) return;
    Rect area = painter.bounds(object, toArea).roundedOut();
    if (area.isEmpty()) return;
    layer.area = area;
    layer.surface = makeAreaSurface(area);
    {
        CairoContext cr(cairo_create(layer.surface.get()));
        ColorTransform ct = object.colorTransform();
        // drawAs() takes the transform as given and does not look at the object's alpha, so it is
        // folded in here: a multiplier of 0.5 and an alpha of 0.5 draw at 0.25.
        ct.alphaMultiplier *= object.alpha();
        painter.drawAs(cr.get(), object, object.matrix(), area, ct, object.blendMode());
    }
    cairo_surface_flush(layer.surface.get());
    ++layersDrawn_;
}

Rect LayerStack::neededArea() const {
    Rect all;
    for (const Raster& r : layers_)
        all = all.united(r.area);
    if (all.isEmpty()) return {0, 0, 1, 1}; // an empty picture still has a pixel
    if (filter_) all = filtersReach(all, {filter_}, 1);
    return all.roundedOut();
}

void LayerStack::resize(const Rect& area) {
    Rect kept = area.intersection(area_).roundedOut();
    CairoSurface stack = makeAreaSurface(area);
    auto picture = std::make_shared<BitmapData>(int(area.width), int(area.height), true, 0);
    if (!kept.isEmpty()) {
        // The pixels are read and written behind Cairo's back: pending drawing is flushed before,
        // and the new surfaces are marked dirty after.
        cairo_surface_flush(stack_.get());
        cairo_surface_flush(picture_->surface());
        copyPixels(cairo_image_surface_get_data(stack_.get()),
                   cairo_image_surface_get_stride(stack_.get()), area_,
                   cairo_image_surface_get_data(stack.get()),
                   cairo_image_surface_get_stride(stack.get()), area, kept);
        copyPixels(cairo_image_surface_get_data(picture_->surface()),
                   cairo_image_surface_get_stride(picture_->surface()), area_,
                   cairo_image_surface_get_data(picture->surface()),
                   cairo_image_surface_get_stride(picture->surface()), area, kept);
        cairo_surface_mark_dirty(stack.get());
        cairo_surface_mark_dirty(picture->surface());
    }
    // `area_` places the old pixels during the copies above, so it is replaced only once they are
    // done.
    area_ = area;
    stack_ = std::move(stack);
    picture_ = std::move(picture);
}

void LayerStack::update(const Rect& region) {
    Rect changed = region.intersection(area_).roundedOut();
    if (changed.isEmpty()) return;
    {
        CairoContext cr(cairo_create(stack_.get()));
        cairo_rectangle(cr.get(), changed.x, changed.y, changed.width, changed.height);
        cairo_clip(cr.get());
        // The old stack is wiped within the clip first; otherwise translucent layers would build
        // up over their earlier selves.
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr.get());
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
        for (const Raster& r : layers_) {
            if (!r.surface || !r.area.intersects(changed)) continue;
            cairo_set_source_surface(cr.get(), r.surface.get(), 0, 0);
            cairo_paint(cr.get());
        }
    }
    cairo_surface_flush(stack_.get());

    // The pixels the filter may have changed, and the stacked pixels it reads for them.
    std::vector<std::shared_ptr<Filter>> filters;
    if (filter_) filters.push_back(filter_);
    Rect out = filtersReach(changed, filters, 1).intersection(area_).roundedOut();
    // With a filter reaching 5 pixels each way, a change over 20..30 alters 15..35, which reads
    // 10..40. Cutting at `area_` loses only empty pixels, since it holds every raster.
    Rect in = filtersInput(out, filters, 1).intersection(area_).roundedOut();
    int w = static_cast<int>(in.width), h = static_cast<int>(in.height);
    std::vector<uint8_t> pixels(size_t(w) * h * 4);
    // The filter works in place, so it gets a copy: `stack_` has to stay unfiltered for the next
    // update.
    copyPixels(cairo_image_surface_get_data(stack_.get()),
               cairo_image_surface_get_stride(stack_.get()), area_, pixels.data(), w * 4, in, in);
    if (filter_) applyFilterInPlace(pixels.data(), w, h, w * 4, *filter_, 1);
    cairo_surface_t* target = picture_->surface();
    cairo_surface_flush(target);
    // Only `out` is written back. The rim of `in` around it was filtered without all of its own
    // input and may be wrong.
    copyPixels(pixels.data(), w * 4, in, cairo_image_surface_get_data(target),
               cairo_image_surface_get_stride(target), area_, out);
    cairo_surface_mark_dirty(target);
    picture_->markChanged();
}

} // namespace platform
