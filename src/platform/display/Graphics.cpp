// Vector commands: recording, replay through Cairo, bounds and shape hit tests.
#include "platform/display/Graphics.h"

#include "platform/Errors.h"

#include <cairo.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace platform {

namespace {

// Kappa for drawing a quarter circle with one cubic curve.
constexpr double KAPPA = 0.5522847498307936;

// Makes the fill style the current source of cr. Colour channels are unpacked from 0xRRGGBB to
// Cairo's 0..1 range, so 0xFF8000 gives 1.0, about 0.502 and 0.
void setSource(cairo_t* cr, const FillStyle& f) {
    if (f.kind == FillStyle::Kind::Solid) {
        cairo_set_source_rgba(cr, ((f.color >> 16) & 0xFF) / 255.0, ((f.color >> 8) & 0xFF) / 255.0,
                              (f.color & 0xFF) / 255.0, f.alpha);
        return;
    }
    const Gradient& g = f.gradient;
    cairo_pattern_t* p = g.type == GradientType::Linear
                             ? cairo_pattern_create_linear(-819.2, 0, 819.2, 0)
                             : cairo_pattern_create_radial(0, 0, 0, 0, 0, 819.2);
    for (const auto& s : g.stops) {
        cairo_pattern_add_color_stop_rgba(
            p, std::clamp(s.ratio / 255.0, 0.0, 1.0), ((s.color >> 16) & 0xFF) / 255.0,
            ((s.color >> 8) & 0xFF) / 255.0, (s.color & 0xFF) / 255.0, s.alpha);
    }
    // The gradient box matrix maps the unit gradient square (-819.2..819.2) to user space;
    // Cairo wants the inverse (user space to pattern space).
    cairo_matrix_t m;
    cairo_matrix_init(&m, g.matrix.a, g.matrix.b, g.matrix.c, g.matrix.d, g.matrix.tx, g.matrix.ty);
    // A box of zero width or height gives a matrix without an inverse; the pattern then keeps
    // Cairo's default identity matrix.
    if (cairo_matrix_invert(&m) == CAIRO_STATUS_SUCCESS) cairo_pattern_set_matrix(p, &m);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so this releases only ours.
    cairo_pattern_destroy(p);
}

// A throwaway context for measuring and hit tests. One pixel is enough because Cairo's extents and
// in-fill queries ignore the surface size. The surface must stay declared before cr, which is
// built from it; copying the struct would destroy both handles twice.
struct ScratchContext {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    ~ScratchContext() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
};

} // namespace

Matrix Gradient::box(double width, double height, double rotationRadians, double tx, double ty) {
    // Maps the unit gradient square of 1638.4 units across onto the box.
    double sx = width / 1638.4, sy = height / 1638.4;
    double cs = std::cos(rotationRadians), sn = std::sin(rotationRadians);
    // Scales first, then rotates about the centre of the box. With box(100, 50, 0, 10, 20) the
    // centre is (60, 45), and x = -819.2 lands on 10 while x = 819.2 lands on 110.
    return {cs * sx, sn * sx, -sn * sy, cs * sy, tx + width / 2, ty + height / 2};
}

// Every write to the commands goes through here, so that objects sharing the data keep their
// figures. A reference obtained earlier may point to the shared copy and must not be written
// through.
Graphics::Data& Graphics::own() {
    if (data_.use_count() > 1) data_ = std::make_shared<Data>(*data_);
    return *data_;
}

// Call this after own() or after replacing data_: the flag lives in the shared data, and clearing
// it earlier would discard the cached bounds of the other sharers.
void Graphics::changed() {
    data_->boundsValid = false;
    if (onChange) onChange();
}

// Only the pointer is taken; the first write on either side makes the copy. onChange is called
// directly instead of through changed(), because bounds already measured for these commands remain
// valid. The callback of the other object is not taken over.
void Graphics::shareFrom(const Graphics& other) {
    data_ = other.data_;
    if (onChange) onChange();
}

void Graphics::push(Op op) {
    own().ops.push_back(op);
    changed();
}

void Graphics::clear() {
    // Shared commands are left to the other holders and replaced by an empty set, which avoids
    // copying them just to erase them. Data held alone is emptied in place and keeps its vectors'
    // capacity.
    if (data_.use_count() > 1) {
        data_ = std::make_shared<Data>();
    } else {
        data_->ops.clear();
        data_->fills.clear();
        data_->lines.clear();
    }
    changed();
}

void Graphics::beginFill(uint32_t color, double alpha) {
    FillStyle f;
    f.kind = FillStyle::Kind::Solid;
    f.color = color & 0xFFFFFF;
    f.alpha = std::clamp(alpha, 0.0, 1.0);
    // After this call the data has one holder, so the own() inside push() makes no second copy and
    // the index below refers to the same list.
    Data& d = own();
    d.fills.push_back(f);
    Op op{Op::Fill};
    // Operations refer to styles by index. Styles are only appended until clear() drops them
    // together with the operations, so indices stay valid, also in a copy.
    op.style = static_cast<int>(d.fills.size() - 1);
    push(op);
}

void Graphics::beginGradientFill(const Gradient& gradient) {
    FillStyle f;
    f.kind = FillStyle::Kind::Gradient;
    f.gradient = gradient;
    Data& d = own();
    d.fills.push_back(f);
    Op op{Op::Fill};
    op.style = static_cast<int>(d.fills.size() - 1);
    push(op);
}

void Graphics::endFill() {
    push(Op{Op::EndFill});
}

void Graphics::lineStyle(double thickness, uint32_t color, double alpha) {
    LineStyle l;
    // Kept as given: a negative thickness is recorded too, and the replay reads it as the end of
    // the line.
    l.thickness = thickness;
    l.color = color & 0xFFFFFF;
    l.alpha = std::clamp(alpha, 0.0, 1.0);
    Data& d = own();
    d.lines.push_back(l);
    Op op{Op::Line};
    op.style = static_cast<int>(d.lines.size() - 1);
    push(op);
}

void Graphics::moveTo(double x, double y) {
    Op op{Op::MoveTo};
    op.v[0] = x, op.v[1] = y;
    push(op);
}

void Graphics::lineTo(double x, double y) {
    Op op{Op::LineTo};
    op.v[0] = x, op.v[1] = y;
    push(op);
}

void Graphics::curveTo(double cx, double cy, double x, double y) {
    Op op{Op::CurveTo};
    op.v[0] = cx, op.v[1] = cy, op.v[2] = x, op.v[3] = y;
    push(op);
}

void Graphics::cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    Op op{Op::CubicTo};
    op.v[0] = c1x, op.v[1] = c1y, op.v[2] = c2x, op.v[3] = c2y, op.v[4] = x, op.v[5] = y;
    push(op);
}

void Graphics::drawRect(double x, double y, double w, double h) {
    moveTo(x, y);
    lineTo(x + w, y);
    lineTo(x + w, y + h);
    lineTo(x, y + h);
    // Close draws the fourth edge and puts the pen back at (x, y).
    push(Op{Op::Close});
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
    if (eh < 0) eh = ew;
    // A radius is at most half the side, so opposite corners never overlap: a width of 20 with ew
    // = 30 gives min(15, 10) = 10, and the top edge shrinks to nothing.
    double rx = std::min(std::abs(ew) / 2, std::abs(w) / 2);
    double ry = std::min(std::abs(eh) / 2, std::abs(h) / 2);
    if (rx <= 0 || ry <= 0) return drawRect(x, y, w, h);
    double kx = rx * KAPPA, ky = ry * KAPPA;
    double r = x + w, b = y + h;
    moveTo(x + rx, y);
    lineTo(r - rx, y);
    cubicCurveTo(r - rx + kx, y, r, y + ry - ky, r, y + ry);
    lineTo(r, b - ry);
    cubicCurveTo(r, b - ry + ky, r - rx + kx, b, r - rx, b);
    lineTo(x + rx, b);
    cubicCurveTo(x + rx - kx, b, x, b - ry + ky, x, b - ry);
    lineTo(x, y + ry);
    cubicCurveTo(x, y + ry - ky, x + rx - kx, y, x + rx, y);
    push(Op{Op::Close});
}

void Graphics::drawCircle(double x, double y, double radius) {
    drawEllipse(x - radius, y - radius, radius * 2, radius * 2);
}

// Four cubic quarters, starting at the rightmost point and going towards greater y first. x and y
// are the corner of the enclosing box, not the centre.
void Graphics::drawEllipse(double x, double y, double w, double h) {
    double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry;
    double kx = rx * KAPPA, ky = ry * KAPPA;
    moveTo(cx + rx, cy);
    cubicCurveTo(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
    cubicCurveTo(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
    cubicCurveTo(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
    cubicCurveTo(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
    push(Op{Op::Close});
}

void Graphics::drawPolygon(const std::vector<Point>& points) {
    // An empty list records nothing, so onChange is not called.
    if (points.empty()) return;
    moveTo(points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i)
        lineTo(points[i].x, points[i].y);
    push(Op{Op::Close});
}

namespace {

// Replays the recorded commands as fills and strokes. For each fill group (from one
// fill style to the next or to endFill) the filled path is drawn first and its strokes
// on top of it, as the drawing API does.
struct Replayer {
    virtual ~Replayer() = default;
    virtual void fill(cairo_t* cr, const FillStyle& style) = 0;
    virtual void stroke(cairo_t* cr, const LineStyle& style) = 0;
};

} // namespace

// The operation and data types are private to Graphics. As a template, run() gets them by
// deduction from the arguments and never has to name them.
struct GraphicsReplay {
    template <class Ops, class Fills, class Lines>
    static void run(cairo_t* cr, const Ops& ops, const Fills& fills, const Lines& lines,
                    Replayer& out);
};

template <class Ops, class Fills, class Lines>
void GraphicsReplay::run(cairo_t* cr, const Ops& ops, const Fills& fills, const Lines& lines,
                         Replayer& out) {
    using Op = typename Ops::value_type;
    // Segments of the current fill group, and stroke runs with their styles.
    struct Seg {
        int kind;
        double v[6];
    };
    // The same segments are collected twice, once for the fill and once for the strokes, since one
    // filled figure may be outlined in several line styles.
    std::vector<Seg> fillPath;
    struct Run {
        int style;
        std::vector<Seg> segs;
    };
    std::vector<Run> runs;
    int fillStyle = -1, lineStyleIdx = -1;
    // The pen position and the start of the current sub-path. Close returns the pen to the start.
    double curX = 0, curY = 0, startX = 0, startY = 0;

    auto addPath = [&](cairo_t* c, const std::vector<Seg>& segs) {
        cairo_new_path(c);
        for (const Seg& s : segs) {
            switch (s.kind) {
            case Op::MoveTo:
                cairo_move_to(c, s.v[0], s.v[1]);
                break;
            case Op::LineTo:
                cairo_line_to(c, s.v[0], s.v[1]);
                break;
            case Op::CubicTo:
                cairo_curve_to(c, s.v[0], s.v[1], s.v[2], s.v[3], s.v[4], s.v[5]);
                break;
            case Op::Close:
                cairo_close_path(c);
                break;
            default:
                break;
            }
        }
    };
    // Ends a fill group. It must run before fillStyle changes, because the collected path belongs
    // to the old style.
    auto flush = [&]() {
        if (fillStyle >= 0 && !fillPath.empty()) {
            addPath(cr, fillPath);
            out.fill(cr, fills[fillStyle]);
        }
        for (const Run& r : runs) {
            // A run holding just its initial MoveTo has nothing to stroke; runs with style -1
            // stand for "no line".
            if (r.style < 0 || r.segs.size() < 2) continue;
            addPath(cr, r.segs);
            out.stroke(cr, lines[r.style]);
        }
        fillPath.clear();
        runs.clear();
        // The line style outlives the fill group, so a new run opens at the pen. For lineStyle,
        // beginFill, drawRect, endFill, the rectangle is filled and stroked at endFill, and the
        // run opened here is skipped by the final flush.
        if (lineStyleIdx >= 0) runs.push_back({lineStyleIdx, {{Op::MoveTo, {curX, curY}}}});
    };
    auto segment = [&](Seg s, bool isMove) {
        if (fillStyle >= 0) fillPath.push_back(s);
        if (lineStyleIdx >= 0) {
            if (runs.empty()) runs.push_back({lineStyleIdx, {{Op::MoveTo, {curX, curY}}}});
            // A move straight after the start of a run replaces the starting point instead of
            // adding a second one, which keeps the count of segments meaningful for the check in
            // flush.
            if (isMove && runs.back().segs.size() == 1) runs.back().segs.clear();
            runs.back().segs.push_back(s);
        }
    };

    for (const Op& op : ops) {
        switch (op.kind) {
        case Op::Fill:
            flush();
            fillStyle = op.style;
            // Drawing may begin without a moveTo, so the path starts at the pen.
            fillPath.push_back({Op::MoveTo, {curX, curY}});
            startX = curX, startY = curY;
            break;
        case Op::EndFill:
            flush();
            fillStyle = -1;
            break;
        case Op::Line:
            // A line style does not flush: the fill continues across it, and only the strokes are
            // split into runs.
            lineStyleIdx = lines[op.style].thickness >= 0 ? op.style : -1;
            runs.push_back({lineStyleIdx, {{Op::MoveTo, {curX, curY}}}});
            break;
        case Op::MoveTo:
            segment({Op::MoveTo, {op.v[0], op.v[1]}}, true);
            curX = startX = op.v[0], curY = startY = op.v[1];
            break;
        case Op::LineTo:
            segment({Op::LineTo, {op.v[0], op.v[1]}}, false);
            curX = op.v[0], curY = op.v[1];
            break;
        case Op::CurveTo: {
            // The quadratic curve as a cubic one.
            double c1x = curX + 2.0 / 3 * (op.v[0] - curX), c1y = curY + 2.0 / 3 * (op.v[1] - curY);
            // Each control point lies two thirds of the way from its end point to the quadratic
            // control point. From (0, 0) with control (30, 60) to (60, 0), the cubic controls are
            // (20, 40) and (40, 40).
            double c2x = op.v[2] + 2.0 / 3 * (op.v[0] - op.v[2]);
            double c2y = op.v[3] + 2.0 / 3 * (op.v[1] - op.v[3]);
            segment({Op::CubicTo, {c1x, c1y, c2x, c2y, op.v[2], op.v[3]}}, false);
            curX = op.v[2], curY = op.v[3];
            break;
        }
        case Op::CubicTo:
            segment({Op::CubicTo, {op.v[0], op.v[1], op.v[2], op.v[3], op.v[4], op.v[5]}}, false);
            curX = op.v[4], curY = op.v[5];
            break;
        case Op::Close:
            segment({Op::Close, {}}, false);
            curX = startX, curY = startY;
            break;
        }
    }
    // Draws the last group, which needs no endFill.
    flush();
}

namespace {

// Shared by painting, measuring and hit tests, so that all three work with the same stroke
// outline. A thickness of 0 becomes 1/16 of a unit in user space.
void applyLine(cairo_t* cr, const LineStyle& l) {
    cairo_set_line_width(cr, std::max(l.thickness, 1.0 / 16)); // hairlines stay visible
    cairo_set_line_cap(cr, l.roundCaps ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

struct Painter : Replayer {
    void fill(cairo_t* cr, const FillStyle& f) override {
        setSource(cr, f);
        // With the even-odd rule, a figure drawn inside another one in the same fill group cuts a
        // hole. Measurer and HitTester set the same rule so that they agree with what is painted.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
    }
    void stroke(cairo_t* cr, const LineStyle& l) override {
        cairo_set_source_rgba(cr, ((l.color >> 16) & 0xFF) / 255.0, ((l.color >> 8) & 0xFF) / 255.0,
                              (l.color & 0xFF) / 255.0, l.alpha);
        applyLine(cr, l);
        cairo_stroke(cr);
    }
};

struct Measurer : Replayer {
    Rect box;
    void fill(cairo_t* cr, const FillStyle&) override {
        double x1, y1, x2, y2;
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
        box = box.united(Rect::fromEdges(x1, y1, x2, y2));
        // The extents query leaves the path in place, unlike cairo_fill, so it is dropped here.
        cairo_new_path(cr);
    }
    void stroke(cairo_t* cr, const LineStyle& l) override {
        double x1, y1, x2, y2;
        applyLine(cr, l);
        cairo_stroke_extents(cr, &x1, &y1, &x2, &y2);
        box = box.united(Rect::fromEdges(x1, y1, x2, y2));
        cairo_new_path(cr);
    }
};

// One fill or stroke containing the point is enough. Colour and alpha are ignored, so a fill with
// alpha 0 is still hit.
struct HitTester : Replayer {
    Point p;
    bool hit = false;
    void fill(cairo_t* cr, const FillStyle&) override {
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        hit = hit || cairo_in_fill(cr, p.x, p.y);
        cairo_new_path(cr);
    }
    void stroke(cairo_t* cr, const LineStyle& l) override {
        applyLine(cr, l);
        hit = hit || cairo_in_stroke(cr, p.x, p.y);
        cairo_new_path(cr);
    }
};

} // namespace

// Measured by a replay on first use, then cached in the shared data, so one measurement serves
// every object that shares the commands. Without commands the result is a default Rect.
Rect Graphics::bounds() const {
    const Data& d = *data_;
    if (d.boundsValid) return d.bounds;
    Measurer m;
    if (!d.ops.empty()) {
        ScratchContext s;
        GraphicsReplay::run(s.cr, d.ops, d.fills, d.lines, m);
    }
    d.bounds = m.box;
    d.boundsValid = true;
    return d.bounds;
}

bool Graphics::hitTest(Point p) const {
    const Data& d = *data_;
    // The cheap box test spares most misses a replay; its margin of one unit leaves points near
    // the edge to the exact test. p is in the coordinates of the commands.
    if (d.ops.empty() || !bounds().inflated(1, 1).contains(p)) return false;
    HitTester h;
    h.p = p;
    ScratchContext s;
    GraphicsReplay::run(s.cr, d.ops, d.fills, d.lines, h);
    return h.hit;
}

void Graphics::render(cairo_t* cr) const {
    const Data& d = *data_;
    if (d.ops.empty()) return;
    // The replay changes the source, fill rule and line settings; save and restore keep them from
    // reaching whatever the caller draws next.
    cairo_save(cr);
    Painter p;
    GraphicsReplay::run(cr, d.ops, d.fills, d.lines, p);
    cairo_restore(cr);
}

} // namespace platform
