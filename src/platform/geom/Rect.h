// An axis-aligned rectangle of reals. A rectangle with width or height <= 0 is empty;
// the union with an empty rectangle is the other rectangle.
#pragma once

#include "platform/geom/Point.h"

#include <algorithm>

namespace platform {

// Keeps a corner and a size, and derives the right and bottom edges from them. Operations that
// combine or round rectangles work on edges and return to a size through fromEdges. They test for
// emptiness first, so that an empty rectangle's position does not affect the result.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    Point topLeft() const { return {x, y}; }
    Point center() const { return {x + width / 2, y + height / 2}; }
    // Written as a negation so that a NaN size counts as empty too.
    bool isEmpty() const { return !(width > 0 && height > 0); }
    double area() const { return isEmpty() ? 0 : width * height; }

    static Rect fromEdges(double l, double t, double r, double b) { return {l, t, r - l, b - t}; }

    bool contains(Point p) const {
        // Right and bottom edges are outside: with x 0 and width 10, 0 is in and 10 is not.
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    bool intersects(const Rect& o) const {
        // Strict comparisons: rectangles that only share an edge do not intersect.
        return !isEmpty() && !o.isEmpty() && o.x < right() && x < o.right() && o.y < bottom() &&
               y < o.bottom();
    }
    Rect intersection(const Rect& o) const {
        if (!intersects(o)) return {};
        return fromEdges(std::max(x, o.x), std::max(y, o.y), std::min(right(), o.right()),
                         std::min(bottom(), o.bottom()));
    }
    Rect united(const Rect& o) const {
        if (isEmpty()) return o;
        if (o.isEmpty()) return *this;
        return fromEdges(std::min(x, o.x), std::min(y, o.y), std::max(right(), o.right()),
                         std::max(bottom(), o.bottom()));
    }
    Rect inflated(double dx, double dy) const {
        // Negative amounts shrink: width 10 with dx -6 becomes -2, which is empty.
        return {x - dx, y - dy, width + 2 * dx, height + 2 * dy};
    }
    // The smallest rectangle of whole numbers that holds this one.
    Rect roundedOut() const {
        if (isEmpty()) return {};
        // Edges are rounded, not the size: x 0.5 with width 1 spans 0.5 to 1.5 and becomes 0 to 2.
        return fromEdges(std::floor(x), std::floor(y), std::ceil(right()), std::ceil(bottom()));
    }
    bool operator==(const Rect&) const = default;
};

} // namespace platform
