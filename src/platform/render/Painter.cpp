// The drawing walk. An object is drawn straight into the target unless it needs a layer
// of its own (filters, a mask, a blend mode, a colour transform other than the identity,
// or children that erase or set alpha); a layer covers the object's bounds within the
// region being drawn (grown by the filters' reach), and is then composited. A raster cache
// is such a layer over the whole bounds, kept while the subtree and its scale and rotation
// stay the same; a moved subtree shows it moved by whole device pixels.
#include "platform/render/Painter.h"

#include "platform/display/Bitmap.h"
#include "platform/display/Container.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/render/FilterRaster.h"
#include "platform/render/NodeData.h"
#include "platform/render/PixelOps.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

cairo_matrix_t toCairo(const Matrix& m) {
    return {m.a, m.b, m.c, m.d, m.tx, m.ty};
}

// Anti-aliasing and miter joins reach a little beyond the geometric bounds.
constexpr double VECTOR_MARGIN = 2;
constexpr double PIXEL_MARGIN = 1;

ColorTransform ownTransform(const DisplayObject& object) {
    ColorTransform ct = object.colorTransform();
    ct.alphaMultiplier *= object.alpha();
    return ct;
}

bool hasLayeredChild(const DisplayObject& object) {
    const auto* c = dynamic_cast<const Container*>(&object);
    if (!c) return false;
    for (const auto& child : c->children())
        if (child->blendMode() == BlendMode::Erase || child->blendMode() == BlendMode::Alpha)
            return true;
    return false;
}

// A bitmap without effects blits as fast as its cache would.
bool worthCaching(const DisplayObject& object, const ColorTransform& ct) {
    if (dynamic_cast<const Stage*>(&object)) return false;
    if (dynamic_cast<const Bitmap*>(&object))
        return !object.filterList().empty() || !ct.isAlphaOnly() || object.cacheAsBitmap();
    return true;
}

cairo_operator_t operatorFor(BlendMode blend) {
    switch (blend) {
    case BlendMode::Erase:
        return CAIRO_OPERATOR_DEST_OUT;
    case BlendMode::Alpha:
        return CAIRO_OPERATOR_DEST_IN;
    default:
        return CAIRO_OPERATOR_OVER;
    }
}

void clearRegion(cairo_t* cr) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_restore(cr);
}

// The device area of the surface that the context draws into (a group's, if one is open).
Rect targetExtent(cairo_t* cr) {
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return {};
    double dx = 0, dy = 0;
    cairo_surface_get_device_offset(target, &dx, &dy);
    return {-dx, -dy, double(cairo_image_surface_get_width(target)),
            double(cairo_image_surface_get_height(target))};
}

} // namespace

Rect Painter::bounds(const DisplayObject& object, const Matrix& toDevice) {
    Rect r = unmaskedBounds(object, toDevice);
    // A jigsaw piece's whole picture under its cut: only the cut's part is drawn. With
    // filters the picture around the cut reaches into it, so it is kept.
    const DisplayObject* mask = object.mask().get();
    if (mask && mask != &object && object.filterList().empty())
        r = r.intersection(bounds(*mask, placed(*mask, mask->transformTo(&object).then(toDevice))));
    return r;
}

Rect Painter::unmaskedBounds(const DisplayObject& object, const Matrix& toDevice) {
    NodeData* rd = options_.caches ? &nodeData(object) : nullptr;
    if (rd && rd->boundsValid && rd->boundsMatrix == toDevice &&
        (object.dirtyFlags() == 0 || rd->boundsFrame == options_.frame))
        return rd->bounds;

    Rect local;
    double margin = VECTOR_MARGIN;
    if (const auto* shape = dynamic_cast<const Shape*>(&object)) {
        local = shape->graphics().bounds();
    } else if (const auto* sprite = dynamic_cast<const Sprite*>(&object)) {
        local = sprite->graphics().bounds();
    } else if (dynamic_cast<const Bitmap*>(&object)) {
        local = object.contentBounds();
        margin = PIXEL_MARGIN;
    } else if (dynamic_cast<const TextField*>(&object)) {
        local = object.contentBounds();
    }
    Rect r = local.isEmpty() ? Rect{} : toDevice.applyRect(local).inflated(margin, margin);
    if (const auto* c = dynamic_cast<const Container*>(&object)) {
        for (const auto& child : c->children()) {
            // Masks count: where a mask moves, what it masks changes.
            if (!child->visible() && !child->isMask()) continue;
            r = r.united(bounds(*child, placed(*child, child->matrix().then(toDevice))));
        }
    }
    if (!object.filterList().empty())
        r = filtersReach(r, object.filterList(), options_.filterScale);

    if (rd) {
        rd->bounds = r;
        rd->boundsMatrix = toDevice;
        rd->boundsFrame = options_.frame;
        rd->boundsValid = true;
    }
    return r;
}

void Painter::drawChild(cairo_t* cr, const DisplayObject& object, const Matrix& toDevice,
                        const Rect& clip) {
    if (!object.visible() || object.isMask()) return;
    drawNode(cr, object, placed(object, toDevice), clip, ownTransform(object), object.blendMode());
}

void Painter::drawAs(cairo_t* cr, const DisplayObject& object, const Matrix& toDevice,
                     const Rect& clip, const ColorTransform& ct, BlendMode blend) {
    drawNode(cr, object, placed(object, toDevice), clip, ct, blend);
}

void Painter::drawNode(cairo_t* cr, const DisplayObject& object, const Matrix& toDevice,
                       const Rect& clip, const ColorTransform& ct, BlendMode blend) {
    bool clears = blend == BlendMode::Alpha; // clears the parent's layer outside the object
    // An object scaled to nothing draws nothing; Cairo would refuse its matrix and stop
    // drawing everything after it.
    if (!toDevice.isInvertible()) {
        if (clears) clearRegion(cr);
        return;
    }
    Rect b = bounds(object, toDevice);
    if (!clears && !b.intersects(clip)) return;
    if (ct.isAlphaOnly() && ct.alphaMultiplier <= 0 && !clears) return;
    if (options_.watched && object.mask()) {
        options_.watched->emplace(&object, object.weak_from_this());
        // Drawn with the mask where it stands now: only a later move changes what shows.
        NodeData& drawn = nodeData(object);
        drawn.mask = object.mask().get();
        drawn.maskMatrix = object.mask()->transformTo(&object);
    }

    if (options_.caches && worthCaching(object, ct) &&
        drawCached(cr, object, toDevice, clip, ct, blend,
                   object.mask() ? unmaskedBounds(object, toDevice) : b))
        return;

    const auto& filters = object.filterList();
    bool layered = !filters.empty() || object.mask() || blend != BlendMode::Normal ||
                   !ct.isIdentity() || hasLayeredChild(object);
    if (!layered) {
        drawContent(cr, object, toDevice, clip);
        return;
    }
    // Filters need the pixels within their reach of the region drawn.
    Rect need = filters.empty() ? clip : filtersInput(clip, filters, options_.filterScale);
    Rect area = b.intersection(need).roundedOut();
    if (area.isEmpty()) {
        if (clears) clearRegion(cr);
        return;
    }
    CairoSurface layer = makeLayer(object, toDevice, area, ct);
    double alpha = ct.isAlphaOnly() ? std::clamp(ct.alphaMultiplier, 0.0, 1.0) : 1.0;
    composite(cr, layer.get(), 0, 0, area, object, toDevice, clip, blend, alpha);
}

bool Painter::drawCached(cairo_t* cr, const DisplayObject& object, const Matrix& toDevice,
                         const Rect& clip, const ColorTransform& ct, BlendMode blend,
                         const Rect& fullBounds) {
    NodeData& rd = nodeData(object);
    const auto& filters = object.filterList();
    ColorTransform rasterCt = ct.isAlphaOnly() ? ColorTransform{} : ct;
    // The cache stops where straight drawing into this target would stop.
    Rect whole = fullBounds.roundedOut();
    Rect area = whole;
    if (Rect limits = targetExtent(cr); !limits.isEmpty()) {
        if (!filters.empty()) limits = filtersInput(limits, filters, options_.filterScale);
        area = whole.intersection(limits).roundedOut();
    }
    double dx = rd.cache ? std::round(toDevice.tx - rd.cacheMatrix.tx) : 0;
    double dy = rd.cache ? std::round(toDevice.ty - rd.cacheMatrix.ty) : 0;
    bool hit = rd.cache && sameRaster(rd.cacheMatrix, toDevice) && rd.cacheTransform == rasterCt &&
               rd.cacheFilters == filters &&
               (!rd.cacheCut || (dx == 0 && dy == 0 && area == rd.cacheArea));
    // A vector shape that only turned or stretched since its raster was made.
    bool turned = false;
    if (!hit && dynamic_cast<const Shape*>(&object) &&
        (rd.cache ? rd.cacheTransform == rasterCt && rd.cacheFilters == filters &&
                        !sameRaster(rd.cacheMatrix, toDevice)
                  : rd.stable && rd.lastTransform == rasterCt && rd.lastFilters == filters &&
                        !sameRaster(rd.lastMatrix, toDevice))) {
        turned = true;
        if (rd.recallTurn(toDevice)) {
            dx = std::round(toDevice.tx - rd.cacheMatrix.tx);
            dy = std::round(toDevice.ty - rd.cacheMatrix.ty);
            hit = !rd.cacheCut || (dx == 0 && dy == 0 && area == rd.cacheArea);
        } else {
            rd.keepTurn();
        }
    }
    if (!hit) {
        // A subtree is cached once it was drawn the same way twice: moving things are not.
        bool repeat = rd.stable && sameRaster(rd.lastMatrix, toDevice) &&
                      rd.lastTransform == rasterCt && rd.lastFilters == filters;
        bool fits = !area.isEmpty() && area.width * area.height <= options_.maxCacheArea &&
                    area.width <= 8192 && area.height <= 8192;
        // Layers are cut by the region being redrawn, which changes from frame to frame: a
        // cache cut there would not be reused, so only the screen's edge may cut one.
        bool cut = !(area == whole);
        bool cutByScreen = cairo_get_group_target(cr) == options_.screen;
        bool big = options_.bigCacheArea > 0 && area.area() > options_.bigCacheArea;
        bool wanted =
            object.cacheAsBitmap() ||
            ((repeat || (turned && rd.roomForTurns() && area.area() <= NodeData::MAX_TURN_AREA)) &&
             rd.settled(options_.frame) &&
             (!big || options_.frame >= rd.changedFrame + BIG_SETTLE));
        bool affordable = object.cacheAsBitmap() || !options_.cacheBudget || !options_.stats ||
                          options_.stats->cacheRebuilds == 0 ||
                          area.width * area.height <= *options_.cacheBudget;
        if ((repeat || turned) && !affordable) {
            // Drawn straight again, and still a candidate next frame.
            return false;
        }
        if (!wanted || !fits || (cut && !cutByScreen)) {
            rd.cache.reset();
            rd.stable = true;
            rd.lastMatrix = toDevice;
            rd.lastTransform = rasterCt;
            rd.lastFilters = filters;
            return false;
        }
        keepCache(rd, object, makeLayer(object, toDevice, area, ct), toDevice, area, cut, ct);
        if (options_.cacheBudget) *options_.cacheBudget -= area.width * area.height;
        if (options_.stats) options_.stats->cachedPixels += area.width * area.height;
    } else if (options_.stats) {
        ++options_.stats->cacheHits;
    }
    dx = std::round(toDevice.tx - rd.cacheMatrix.tx);
    dy = std::round(toDevice.ty - rd.cacheMatrix.ty);
    double alpha = ct.isAlphaOnly() ? std::clamp(ct.alphaMultiplier, 0.0, 1.0) : 1.0;
    Rect shown{rd.cacheArea.x + dx, rd.cacheArea.y + dy, rd.cacheArea.width, rd.cacheArea.height};
    composite(cr, rd.cache.get(), dx, dy, shown, object, toDevice, clip, blend, alpha);
    return true;
}

void Painter::warm(const DisplayObject& object, const Matrix& toDevice, double& budget,
                   double whole) {
    if (!object.visible() || object.isMask() || object.mask()) return;
    Matrix m = placed(object, toDevice);
    if (!m.isInvertible()) return;
    NodeData& rd = nodeData(object);
    ColorTransform ct = ownTransform(object);
    const auto* container = dynamic_cast<const Container*>(&object);
    bool leaf = !container || container->children().empty();
    bool filtered = !object.filterList().empty();
    // Drawings of a sprite's own go into one raster with its children, and so does a
    // subtree cached as a bitmap, as drawChild caches it.
    const auto* sprite = dynamic_cast<const Sprite*>(&object);
    bool drawsItself = sprite && !sprite->graphics().isEmpty();
    bool oneRaster = leaf || filtered || drawsItself || object.cacheAsBitmap();
    if (oneRaster && worthCaching(object, ct) && options_.screen) {
        if (rd.cache) return;
        Rect all = bounds(object, m).roundedOut();
        Rect screen{0, 0, double(cairo_image_surface_get_width(options_.screen)),
                    double(cairo_image_surface_get_height(options_.screen))};
        Rect area = all.intersection(screen).roundedOut();
        bool cut = !(area == all);
        if (area.isEmpty() || (cut && filtered)) return;
        if (!filtered && area.area() > budget) {
            warmRows(object, m, area, cut, ct, budget);
            return;
        }
        // A filtered one bigger than the whole budget waits for a frame that left half of it.
        if (area.area() > budget && (area.area() <= whole || budget < whole / 2)) return;
        keepCache(rd, object, makeLayer(object, m, area, ct), m, area, cut, ct);
        if (options_.stats) options_.stats->cachedPixels += area.area();
        budget -= area.area();
        return;
    }
    if (container)
        for (const auto& child : container->children())
            if (budget > 0) warm(*child, child->matrix().then(m), budget, whole);
}

void Painter::warmRows(const DisplayObject& object, const Matrix& m, const Rect& area, bool cut,
                       const ColorTransform& ct, double& budget) {
    NodeData& rd = nodeData(object);
    if (budget < area.width) return; // not a row's worth left: the next call goes on
    ColorTransform rasterCt = ct.isAlphaOnly() ? ColorTransform{} : ct;
    if (!rd.warming || !(rd.warmingArea == area) || !(rd.warmingMatrix == m) ||
        !(rd.warmingTransform == rasterCt)) {
        rd.warming = makeAreaSurface(area);
        rd.warmingArea = area;
        rd.warmingMatrix = m;
        rd.warmingTransform = rasterCt;
        rd.warmedRows = 0;
    }
    int width = static_cast<int>(area.width), height = static_cast<int>(area.height);
    int rows = std::min(static_cast<int>(budget / area.width), height - rd.warmedRows);
    // Rows drawn through a clip of whole pixels are the rows of the whole drawing.
    Rect band{area.x, area.y + rd.warmedRows, area.width, double(rows)};
    {
        CairoContext lc(cairo_create(rd.warming.get()));
        cairo_rectangle(lc.get(), band.x, band.y, band.width, band.height);
        cairo_clip(lc.get());
        drawContent(lc.get(), object, m, band);
    }
    cairo_surface_flush(rd.warming.get());
    if (!ct.isAlphaOnly()) {
        int stride = cairo_image_surface_get_stride(rd.warming.get());
        applyColorTransform(cairo_image_surface_get_data(rd.warming.get()) +
                                size_t(stride) * size_t(rd.warmedRows),
                            width, rows, stride, ct);
    }
    cairo_surface_mark_dirty(rd.warming.get());
    rd.warmedRows += rows;
    budget -= band.area();
    if (options_.stats) options_.stats->cachedPixels += band.area();
    if (rd.warmedRows < height) return;
    keepCache(rd, object, std::move(rd.warming), m, area, cut, ct);
}

void Painter::keepCache(NodeData& rd, const DisplayObject& object, CairoSurface surface,
                        const Matrix& m, const Rect& area, bool cut, const ColorTransform& ct) {
    rd.cache = std::move(surface);
    rd.warming.reset();
    rd.warmedRows = 0;
    rd.cacheFrame = options_.frame;
    rd.cacheArea = area;
    rd.cacheCut = cut;
    rd.cacheMatrix = m;
    rd.cacheTransform = ct.isAlphaOnly() ? ColorTransform{} : ct;
    rd.cacheFilters = object.filterList();
    if (options_.cached) options_.cached->emplace(&object, object.weak_from_this());
    if (options_.stats) ++options_.stats->cacheRebuilds;
}

CairoSurface Painter::makeLayer(const DisplayObject& object, const Matrix& toDevice,
                                const Rect& area, const ColorTransform& ct) {
    CairoSurface layer = makeAreaSurface(area);
    {
        CairoContext lc(cairo_create(layer.get()));
        drawContent(lc.get(), object, toDevice, area);
    }
    cairo_surface_flush(layer.get());
    uint8_t* data = cairo_image_surface_get_data(layer.get());
    int stride = cairo_image_surface_get_stride(layer.get());
    int w = static_cast<int>(area.width), h = static_cast<int>(area.height);
    for (const auto& f : object.filterList()) {
        if (!f) continue;
        applyFilterInPlace(data, w, h, stride, *f, options_.filterScale);
        if (options_.stats) options_.stats->rasterisedPixels += area.width * area.height;
    }
    if (!ct.isAlphaOnly()) applyColorTransform(data, w, h, stride, ct);
    cairo_surface_mark_dirty(layer.get());
    return layer;
}

void Painter::composite(cairo_t* cr, cairo_surface_t* layer, double dx, double dy,
                        const Rect& layerArea, const DisplayObject& object, const Matrix& toDevice,
                        const Rect& clip, BlendMode blend, double alpha) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, operatorFor(blend));
    cairo_set_source_surface(cr, layer, dx, dy);
    const DisplayObject* mask = object.mask().get();
    if (mask && mask != &object) {
        // The mask is drawn where it stands relative to the object, into an alpha layer
        // over what the layer covers of the region drawn.
        Rect area = layerArea.intersection(clip).roundedOut();
        if (area.isEmpty()) {
            cairo_restore(cr);
            if (blend == BlendMode::Alpha) clearRegion(cr);
            return;
        }
        CairoSurface maskLayer = makeAreaSurface(area);
        {
            CairoContext mc(cairo_create(maskLayer.get()));
            Matrix maskToDevice = mask->transformTo(&object).then(toDevice);
            drawAs(mc.get(), *mask, maskToDevice, area, ownTransform(*mask), BlendMode::Normal);
            if (alpha < 1) {
                cairo_set_operator(mc.get(), CAIRO_OPERATOR_DEST_IN);
                cairo_set_source_rgba(mc.get(), 0, 0, 0, alpha);
                cairo_paint(mc.get());
            }
        }
        cairo_mask_surface(cr, maskLayer.get(), 0, 0);
    } else {
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
}

void Painter::drawContent(cairo_t* cr, const DisplayObject& object, const Matrix& toDevice,
                          const Rect& clip) {
    // Counted: objects whose own content is drawn (containers only walk their children).
    if (options_.stats && !dynamic_cast<const Container*>(&object)) ++options_.stats->objectsDrawn;
    cairo_matrix_t cm = toCairo(toDevice);
    auto rasterised = [&](const Rect& local) {
        if (options_.stats && !local.isEmpty())
            options_.stats->rasterisedPixels +=
                toDevice.applyRect(local).roundedOut().intersection(clip).area();
    };
    if (const auto* shape = dynamic_cast<const Shape*>(&object)) {
        rasterised(shape->graphics().bounds());
        cairo_save(cr);
        cairo_set_matrix(cr, &cm);
        shape->graphics().render(cr);
        cairo_restore(cr);
    } else if (const auto* bitmap = dynamic_cast<const Bitmap*>(&object)) {
        const auto& data = bitmap->bitmapData();
        if (!data) return;
        if (options_.watched) {
            options_.watched->emplace(&object, object.weak_from_this());
            nodeData(object).pixelsVersion = bitmap->pixelsVersion();
        }
        Matrix m = toDevice;
        bool unscaled = std::abs(m.a - 1) < 1e-9 && std::abs(m.d - 1) < 1e-9 &&
                        std::abs(m.b) < 1e-9 && std::abs(m.c) < 1e-9;
        if (bitmap->pixelSnapping() == PixelSnapping::Always ||
            (bitmap->pixelSnapping() == PixelSnapping::Auto && unscaled)) {
            m.tx = std::round(m.tx);
            m.ty = std::round(m.ty);
        }
        cairo_matrix_t bm = toCairo(m);
        cairo_save(cr);
        cairo_set_matrix(cr, &bm);
        cairo_set_source_surface(cr, data->surface(), 0, 0);
        cairo_pattern_t* p = cairo_get_source(cr);
        cairo_pattern_set_filter(p, bitmap->smoothing() && options_.smoothing
                                        ? CAIRO_FILTER_BILINEAR
                                        : CAIRO_FILTER_NEAREST);
        cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
        cairo_rectangle(cr, 0, 0, data->width(), data->height());
        cairo_fill(cr);
        cairo_restore(cr);
    } else if (const auto* text = dynamic_cast<const TextField*>(&object)) {
        rasterised(object.contentBounds());
        cairo_save(cr);
        cairo_set_matrix(cr, &cm);
        text->render(cr);
        cairo_restore(cr);
    }
    if (const auto* sprite = dynamic_cast<const Sprite*>(&object);
        sprite && !sprite->graphics().isEmpty()) {
        if (options_.stats) ++options_.stats->objectsDrawn;
        rasterised(sprite->graphics().bounds());
        cairo_save(cr);
        cairo_set_matrix(cr, &cm);
        sprite->graphics().render(cr);
        cairo_restore(cr);
    }
    if (const auto* container = dynamic_cast<const Container*>(&object)) {
        for (const auto& child : container->children())
            drawChild(cr, *child, child->matrix().then(toDevice), clip);
    }
}

} // namespace platform
