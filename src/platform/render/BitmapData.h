// A 32-bit picture. Pixels are stored premultiplied (Cairo's ARGB32) and read and
// written unpremultiplied as 0xAARRGGBB; a pixel of alpha 0 reads 0x00000000. An opaque
// picture (transparent false) keeps alpha 255 everywhere. Coordinates outside the
// picture read 0 and are ignored on write. Every change raises the version, so that the
// bitmaps that show the picture are redrawn.
#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rect.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

class Filter;

class BitmapData : public std::enable_shared_from_this<BitmapData> {
public:
    // Throws ArgumentError for a size below 1 or above 8191 on a side.
    BitmapData(int width, int height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);
    ~BitmapData();
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    Rect rect() const { return {0, 0, double(width_), double(height_)}; }

    uint32_t getPixel32(int x, int y) const; // 0xAARRGGBB, unpremultiplied
    uint32_t getPixel(int x, int y) const;   // 0xRRGGBB
    void setPixel32(int x, int y, uint32_t argb);
    void setPixel(int x, int y, uint32_t rgb); // keeps the pixel's alpha
    void fillRect(const Rect& r, uint32_t argb);

    struct DrawOptions {
        Matrix matrix;
        ColorTransform colorTransform;
        BlendMode blendMode = BlendMode::Normal;
        std::optional<Rect> clipRect; // in this picture's pixels
        bool smoothing = false;
    };
    // Draws a display object (with its descendants, filters and masks, but not its own
    // position: its matrix is replaced by options.matrix) or another picture.
    void draw(const DisplayObject& source, const DrawOptions& options);
    void draw(const DisplayObject& source) { draw(source, DrawOptions{}); }
    void draw(const BitmapData& source, const DrawOptions& options);
    // Copies a rectangle of pixels as they are (no blending).
    void copyPixels(const BitmapData& source, const Rect& sourceRect, Point dest);
    // Applies a filter to a rectangle of the source and writes the result at dest.
    void applyFilter(const BitmapData& source, const Rect& sourceRect, Point dest,
                     const Filter& filter);
    // The region a filter would cover for sourceRect (the rectangle grown by its reach).
    Rect generateFilterRect(const Rect& sourceRect, const Filter& filter) const;
    std::shared_ptr<BitmapData> clone() const;

    // PNG. decodePng throws ArgumentError ("invalid PNG data: ...") for bad bytes.
    std::vector<uint8_t> encodePng() const;
    static std::shared_ptr<BitmapData> decodePng(const std::vector<uint8_t>& bytes);
    static std::shared_ptr<BitmapData> loadPng(const std::string& path); // IOError / ArgumentError

    // The Cairo surface (premultiplied ARGB32). After drawing into it directly, call
    // markChanged().
    cairo_surface_t* surface() const { return surface_; }
    void markChanged();
    uint64_t version() const { return version_; }

private:
    int width_, height_;
    bool transparent_;
    cairo_surface_t* surface_ = nullptr;
    uint64_t version_ = 1;
};

using BitmapDataPtr = std::shared_ptr<BitmapData>;

} // namespace platform
