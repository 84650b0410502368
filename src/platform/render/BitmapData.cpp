// BitmapData over a Cairo image surface: pixel access with (un)premultiplication, fills,
// drawing with Cairo, filters, and PNG through Cairo's stream functions.
#include "platform/render/BitmapData.h"

#include "platform/Errors.h"
#include "platform/fs/FileSystem.h"
#include "platform/render/CairoHandles.h"
#include "platform/render/FilterRaster.h"
#include "platform/render/PixelOps.h"
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace platform {

namespace {

// Backs a picture with one Cairo ARGB32 surface that is changed in two ways: by loops over raw
// pixel rows and by Cairo drawing. Raw access flushes the surface first and marks it dirty after a
// write, so that Cairo and the bytes agree. Single colours go through premultiply on the way in
// and unpremultiply on the way out, while copies between pictures move the stored values as they
// are. Operations that write into an opaque picture force alpha to 255 before raising the version,
// and a call that finds nothing to write leaves the version alone.
constexpr int MAX_SIDE = 8191;

// Half-open: x1 and y1 lie one past the last pixel, so x1 - x0 is the width. The default value is
// empty.
struct IntRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Whole pixels of `r` (edges rounded down) inside 0..w by 0..h.
IntRect pixelsOf(const Rect& r, int w, int h) {
    IntRect i;
    if (r.isEmpty()) return i;
    // Clamping comes before the cast because converting a double outside int's range is undefined.
    // Both edges are floored, not the width: x = 1.5 with width 2 gives 1 to 3, while x = 0.2 with
    // width 0.5 gives 0 to 0, which is empty.
    i.x0 = static_cast<int>(std::clamp(std::floor(r.x), 0.0, double(w)));
    i.y0 = static_cast<int>(std::clamp(std::floor(r.y), 0.0, double(h)));
    i.x1 = static_cast<int>(std::clamp(std::floor(r.right()), 0.0, double(w)));
    i.y1 = static_cast<int>(std::clamp(std::floor(r.bottom()), 0.0, double(h)));
    return i;
}

// The stride is in bytes, so the offset is added to the byte pointer before the cast to pixels.
// There is no range check: y must lie within the surface, and the caller flushes before reading or
// writing through the result.
uint32_t* rowOf(cairo_surface_t* s, int y) {
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) +
                                       size_t(y) * cairo_image_surface_get_stride(s));
}

// DEST_OUT keeps the target times (1 - source alpha) and DEST_IN keeps it times the source alpha.
// Over a target alpha of 200, a source alpha of 255 leaves 0 with Erase and 200 with Alpha. The
// source's colour plays no part in either.
cairo_operator_t operatorFor(BlendMode mode) {
    switch (mode) {
    case BlendMode::Erase:
        return CAIRO_OPERATOR_DEST_OUT;
    case BlendMode::Alpha:
        return CAIRO_OPERATOR_DEST_IN;
    default:
        return CAIRO_OPERATOR_OVER;
    }
}

// Borrows the vector, which must outlive the decoding; offset counts the bytes already handed to
// Cairo.
struct PngReader {
    const std::vector<uint8_t>* bytes;
    size_t offset = 0;
};

cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<PngReader*>(closure);
    // The offset never passes the size, so the subtraction cannot wrap. A request for more than is
    // left fails whole: with 10 bytes, offset 8 and length 4, 2 < 4 gives READ_ERROR, which
    // decodePng then finds as the surface's status.
    if (r->bytes->size() - r->offset < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes->data() + r->offset, length);
    r->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

// Cairo delivers the file in pieces, so each call appends to what earlier calls left in the
// vector.
cairo_status_t writePng(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillColor)
    : width_(width), height_(height), transparent_(transparent) {
    // Checked before the surface exists, so this throw has nothing to release.
    if (width < 1 || height < 1 || width > MAX_SIDE || height > MAX_SIDE)
        throw ArgumentError("invalid bitmap size " + std::to_string(width) + "x" +
                            std::to_string(height));
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        // Cairo returns an error surface rather than null. It is released here because the
        // destructor does not run for an object whose constructor throws.
        cairo_surface_destroy(surface_);
        throw ArgumentError(std::string("cannot make a bitmap: ") +
                            cairo_status_to_string(CAIRO_STATUS_NO_MEMORY));
    }
    // An opaque picture ignores the alpha given: 0x00FF0000 is filled as 0xFFFF0000.
    uint32_t fill = premultiply(transparent ? fillColor : (fillColor | 0xFF000000u));
    cairo_surface_flush(surface_);
    for (int y = 0; y < height; ++y)
        std::fill_n(rowOf(surface_, y), width, fill);
    cairo_surface_mark_dirty(surface_);
}

BitmapData::~BitmapData() {
    cairo_surface_destroy(surface_);
}

// Colours are stored premultiplied in 8 bits a channel, so at low alpha the value read can differ
// slightly from the one that was set.
uint32_t BitmapData::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    cairo_surface_flush(surface_);
    return unpremultiply(rowOf(surface_, y)[x]);
}

uint32_t BitmapData::getPixel(int x, int y) const {
    return getPixel32(x, y) & 0xFFFFFF;
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (!transparent_) argb |= 0xFF000000u;
    cairo_surface_flush(surface_);
    rowOf(surface_, y)[x] = premultiply(argb);
    cairo_surface_mark_dirty_rectangle(surface_, x, y, 1, 1);
    ++version_;
}

// Goes through setPixel32, which raises the version once. On a pixel of alpha 0 the new colour is
// lost, since premultiplying by 0 leaves nothing of it.
void BitmapData::setPixel(int x, int y, uint32_t rgb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint32_t alpha = getPixel32(x, y) & 0xFF000000u;
    setPixel32(x, y, alpha | (rgb & 0xFFFFFF));
}

void BitmapData::fillRect(const Rect& r, uint32_t argb) {
    // The rectangle is cut to the picture here, so the row loop needs no bounds checks; one wholly
    // outside comes back empty.
    IntRect i = pixelsOf(r, width_, height_);
    if (i.empty()) return;
    uint32_t fill = premultiply(transparent_ ? argb : (argb | 0xFF000000u));
    cairo_surface_flush(surface_);
    for (int y = i.y0; y < i.y1; ++y)
        std::fill(rowOf(surface_, y) + i.x0, rowOf(surface_, y) + i.x1, fill);
    cairo_surface_mark_dirty(surface_);
    ++version_;
}

// An opaque picture keeps alpha 255: what a drawing made partly transparent is shown as
// if over black, the way its premultiplied colour already reads.
static void makeOpaque(cairo_surface_t* s, int width, int height) {
    cairo_surface_flush(s);
    for (int y = 0; y < height; ++y) {
        // Only the alpha byte changes, because a premultiplied colour over black is that same
        // colour: 0x80400000 becomes 0xFF400000.
        uint32_t* row = rowOf(s, y);
        for (int x = 0; x < width; ++x)
            row[x] |= 0xFF000000u;
    }
    cairo_surface_mark_dirty(s);
}

void BitmapData::draw(const DisplayObject& source, const DrawOptions& options) {
    CairoContext cr(cairo_create(surface_));
    // The clip is set on the context before options.matrix comes into play, so it stays in this
    // picture's pixels.
    if (options.clipRect) {
        const Rect& c = *options.clipRect;
        cairo_rectangle(cr.get(), c.x, c.y, c.width, c.height);
        cairo_clip(cr.get());
    }
    // Erase and Alpha must act once, with the finished image of the source. Applied shape by
    // shape, Alpha would keep only what every shape covers. The group gathers the whole drawing
    // first, and one paint then combines it with the picture.
    bool layered = options.blendMode == BlendMode::Erase || options.blendMode == BlendMode::Alpha;
    if (layered) cairo_push_group(cr.get());
    Renderer::drawObject(cr.get(), source, options.matrix, options.colorTransform,
                         options.smoothing);
    if (layered) {
        cairo_pop_group_to_source(cr.get());
        cairo_set_operator(cr.get(), operatorFor(options.blendMode));
        cairo_paint(cr.get());
    }
    // The context is let go before the pixels are touched directly.
    cr.reset();
    if (!transparent_) makeOpaque(surface_, width_, height_);
    markChanged();
}

void BitmapData::draw(const BitmapData& source, const DrawOptions& options) {
    // A picture drawn into itself is drawn from a copy.
    std::shared_ptr<BitmapData> copy;
    const BitmapData* from = &source;
    if (&source == this) {
        copy = clone();
        from = copy.get();
    }
    CairoSurface transformed;
    cairo_surface_t* image = from->surface_;
    const ColorTransform& ct = options.colorTransform;
    // A transform that changes only alpha is left to the paint call below. Any other is worked
    // into a copy of the pixels, so that the source picture stays unchanged.
    if (!ct.isAlphaOnly()) {
        transformed = makeImageSurface(from->width_, from->height_);
        cairo_surface_flush(image);
        cairo_surface_flush(transformed.get());
        // One stride serves both surfaces, since they have the same format and width.
        int stride = cairo_image_surface_get_stride(image);
        std::memcpy(cairo_image_surface_get_data(transformed.get()),
                    cairo_image_surface_get_data(image), size_t(stride) * from->height_);
        applyColorTransform(cairo_image_surface_get_data(transformed.get()), from->width_,
                            from->height_, stride, ct);
        cairo_surface_mark_dirty(transformed.get());
        image = transformed.get();
    }
    CairoContext cr(cairo_create(surface_));
    if (options.clipRect) {
        const Rect& c = *options.clipRect;
        cairo_rectangle(cr.get(), c.x, c.y, c.width, c.height);
        cairo_clip(cr.get());
    }
    const Matrix& m = options.matrix;
    // This also keeps a singular matrix from Cairo, which would put the context into an error
    // state. The version is not raised.
    if (!m.isInvertible()) return; // scaled to nothing: nothing to draw
    // Cairo's field order is xx, yx, xy, yy, x0, y0, which matches a, b, c, d, tx, ty. The
    // clipRect was set before this transform and so is not moved by it.
    cairo_matrix_t cm = {m.a, m.b, m.c, m.d, m.tx, m.ty};
    cairo_transform(cr.get(), &cm);
    cairo_set_source_surface(cr.get(), image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr.get()),
                             options.smoothing ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    cairo_set_operator(cr.get(), operatorFor(options.blendMode));
    // When the transform was worked into the copy, its alpha is already there; using it here again
    // would apply it twice.
    double alpha = ct.isAlphaOnly() ? std::clamp(ct.alphaMultiplier, 0.0, 1.0) : 1.0;
    if (options.blendMode == BlendMode::Alpha) {
        cairo_paint_with_alpha(cr.get(), alpha); // everywhere: outside the source alpha is 0
    } else {
        // Given in the source's own pixels, since the matrix is now in force. The clip intersects
        // with clipRect rather than replacing it.
        cairo_rectangle(cr.get(), 0, 0, from->width_, from->height_);
        cairo_clip(cr.get());
        cairo_paint_with_alpha(cr.get(), alpha);
    }
    cr.reset();
    if (!transparent_) makeOpaque(surface_, width_, height_);
    markChanged();
}

void BitmapData::copyPixels(const BitmapData& source, const Rect& sourceRect, Point dest) {
    IntRect s = pixelsOf(sourceRect, source.width_, source.height_);
    if (s.empty()) return;
    // If the source rectangle was cut on the left or top, the target moves by the same amount.
    // With sourceRect.x = -3 and dest.x = 10, s.x0 is 0 and dx is 10 + 3 = 13.
    int dx =
        static_cast<int>(std::floor(dest.x)) + (s.x0 - static_cast<int>(std::floor(sourceRect.x)));
    int dy =
        static_cast<int>(std::floor(dest.y)) + (s.y0 - static_cast<int>(std::floor(sourceRect.y)));
    // Clip the destination and move the source with it.
    int x0 = std::max(dx, 0), y0 = std::max(dy, 0);
    int x1 = std::min(dx + (s.x1 - s.x0), width_), y1 = std::min(dy + (s.y1 - s.y0), height_);
    if (x1 <= x0 || y1 <= y0) return;
    // With dx = -2, x0 is 0 and reading starts 2 pixels further into the source.
    int sx = s.x0 + (x0 - dx), sy = s.y0 + (y0 - dy);
    int w = x1 - x0;
    cairo_surface_flush(source.surface_);
    cairo_surface_flush(surface_);
    for (int y = y0; y < y1; ++y) {
        const uint32_t* from = rowOf(source.surface_, sy + (y - y0)) + sx;
        std::memmove(rowOf(surface_, y) + x0, from, size_t(w) * 4);
        if (!transparent_)
            for (int x = x0; x < x1; ++x)
                rowOf(surface_, y)[x] |= 0xFF000000u;
    }
    cairo_surface_mark_dirty(surface_);
    ++version_;
}

void BitmapData::applyFilter(const BitmapData& source, const Rect& sourceRect, Point dest,
                             const Filter& filter) {
    IntRect s = pixelsOf(sourceRect, source.width_, source.height_);
    if (s.empty()) return;
    Rect src = Rect::fromEdges(s.x0, s.y0, s.x1, s.y1);
    // The filter runs over a buffer as large as its reach, so that blur or glow spreading past the
    // source rectangle has room.
    Rect grown = filter.reach(src).roundedOut();
    int gw = static_cast<int>(grown.width), gh = static_cast<int>(grown.height);
    if (gw > 2 * MAX_SIDE || gh > 2 * MAX_SIDE) throw ArgumentError("filter too large");
    // The source rectangle, with the filter's margin of transparent pixels around it.
    CairoSurface work = makeImageSurface(gw, gh);
    cairo_surface_flush(source.surface_);
    cairo_surface_flush(work.get());
    uint8_t* data = cairo_image_surface_get_data(work.get());
    int stride = cairo_image_surface_get_stride(work.get());
    std::memset(data, 0, size_t(stride) * gh);
    // Where the source's corner sits inside the buffer: with s.x0 = 10 and grown.x = 7 the left
    // margin ox is 3.
    int ox = s.x0 - static_cast<int>(grown.x), oy = s.y0 - static_cast<int>(grown.y);
    for (int y = s.y0; y < s.y1; ++y)
        std::memcpy(data + size_t(y - s.y0 + oy) * stride + size_t(ox) * 4,
                    rowOf(source.surface_, y) + s.x0, size_t(s.x1 - s.x0) * 4);
    applyFilterInPlace(data, gw, gh, stride, filter);
    cairo_surface_mark_dirty(work.get());
    // The result lands with the source rectangle's corner at dest.
    int dx = static_cast<int>(std::floor(dest.x)) - ox,
        dy = static_cast<int>(std::floor(dest.y)) - oy;
    // The margin lands around dest too: dest.x = 20 with ox = 3 starts at 17. Parts outside this
    // picture are dropped. The result is complete in its own buffer by now, so the source may be
    // this same picture.
    int x0 = std::max(dx, 0), y0 = std::max(dy, 0);
    int x1 = std::min(dx + gw, width_), y1 = std::min(dy + gh, height_);
    if (x1 <= x0 || y1 <= y0) return;
    cairo_surface_flush(surface_);
    for (int y = y0; y < y1; ++y) {
        const auto* from =
            reinterpret_cast<const uint32_t*>(data + size_t(y - dy) * stride) + (x0 - dx);
        uint32_t* to = rowOf(surface_, y) + x0;
        std::memcpy(to, from, size_t(x1 - x0) * 4);
        if (!transparent_)
            for (int x = 0; x < x1 - x0; ++x)
                to[x] |= 0xFF000000u;
    }
    cairo_surface_mark_dirty(surface_);
    ++version_;
}

// Uses nothing of this picture: the result is neither cut to its size nor rounded to whole pixels.
Rect BitmapData::generateFilterRect(const Rect& sourceRect, const Filter& filter) const {
    return filter.reach(sourceRect);
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
    // Same size and format mean the same stride, so one memcpy moves every row. The copy's version
    // starts again at 1.
    auto copy = std::make_shared<BitmapData>(width_, height_, transparent_, 0);
    cairo_surface_flush(surface_);
    cairo_surface_flush(copy->surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    std::memcpy(cairo_image_surface_get_data(copy->surface_),
                cairo_image_surface_get_data(surface_), size_t(stride) * height_);
    cairo_surface_mark_dirty(copy->surface_);
    return copy;
}

std::vector<uint8_t> BitmapData::encodePng() const {
    std::vector<uint8_t> out;
    cairo_surface_flush(surface_);
    cairo_status_t status = cairo_surface_write_to_png_stream(surface_, writePng, &out);
    if (status != CAIRO_STATUS_SUCCESS)
        throw IOError(std::string("cannot encode PNG: ") + cairo_status_to_string(status));
    return out;
}

std::shared_ptr<BitmapData> BitmapData::decodePng(const std::vector<uint8_t>& bytes) {
    static const uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), SIGNATURE, 8) != 0)
        throw ArgumentError("invalid PNG data: not a PNG signature");
    // The size from the header chunk first: a picture too large is refused before any of
    // it is decoded (16000 x 16000 would take a gigabyte).
    if (bytes.size() >= 24 && std::memcmp(bytes.data() + 12, "IHDR", 4) == 0) {
        auto word = [&](size_t at) {
            return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
                   uint32_t(bytes[at + 2]) << 8 | uint32_t(bytes[at + 3]);
        };
        uint32_t w = word(16), h = word(20);
        if (w < 1 || h < 1 || w > uint32_t(MAX_SIDE) || h > uint32_t(MAX_SIDE))
            throw ArgumentError("invalid PNG data: size " + std::to_string(w) + "x" +
                                std::to_string(h));
    }
    // Starts at offset 0: Cairo reads the signature again itself.
    PngReader reader{&bytes};
    CairoSurface image(cairo_image_surface_create_from_png_stream(readPng, &reader));
    cairo_status_t status = cairo_surface_status(image.get());
    if (status != CAIRO_STATUS_SUCCESS)
        throw ArgumentError(std::string("invalid PNG data: ") + cairo_status_to_string(status));
    int w = cairo_image_surface_get_width(image.get()),
        h = cairo_image_surface_get_height(image.get());
    // Checks what was really decoded, which also covers data that skipped the header test above.
    if (w < 1 || h < 1 || w > MAX_SIDE || h > MAX_SIDE)
        throw ArgumentError("invalid PNG data: size " + std::to_string(w) + "x" +
                            std::to_string(h));
    auto bitmap = std::make_shared<BitmapData>(w, h, true, 0);
    // Cairo may decode to another format (no alpha, 16 bits); painting converts it.
    CairoContext cr(cairo_create(bitmap->surface_));
    // SOURCE replaces the target pixels, alpha included, instead of blending with them.
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr.get(), image.get(), 0, 0);
    cairo_paint(cr.get());
    cr.reset();
    cairo_surface_flush(bitmap->surface_);
    return bitmap;
}

std::shared_ptr<BitmapData> BitmapData::loadPng(const std::string& path) {
    return decodePng(FileSystem::readBytes(path)); // IOError for a folder in its place too
}

// For changes made through Cairo or surface(): without the dirty mark Cairo could go on using
// stale contents.
void BitmapData::markChanged() {
    cairo_surface_mark_dirty(surface_);
    ++version_;
}

} // namespace platform
