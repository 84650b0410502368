// RAII owners for Cairo contexts, surfaces and patterns.
#pragma once

#include "platform/geom/Rect.h"

#include <cairo.h>

#include <memory>

namespace platform {

// Each overload drops one reference through the Cairo call for its type, so the three owning
// pointers can share this deleter; a handle given to them must bring a reference of its own.
struct CairoDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};

using CairoContext = std::unique_ptr<cairo_t, CairoDeleter>;
using CairoSurface = std::unique_ptr<cairo_surface_t, CairoDeleter>;
using CairoPattern = std::unique_ptr<cairo_pattern_t, CairoDeleter>;

inline CairoSurface makeImageSurface(int width, int height) {
    // Cairo reports failure through the surface's status, not a null pointer.
    return CairoSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

// A surface over an area of whole pixels: drawing in the coordinates the area is given in
// lands in it.
inline CairoSurface makeAreaSurface(const Rect& area) {
    CairoSurface s = makeImageSurface(static_cast<int>(area.width), static_cast<int>(area.height));
    cairo_surface_set_device_offset(s.get(), -area.x, -area.y);
    return s;
}

} // namespace platform
