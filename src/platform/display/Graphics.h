// Vector drawing commands of a shape or sprite, replayed by the renderer through Cairo.
// Fills and strokes follow the drawing API of the display tree: a fill or line style
// applies to the path drawn after it until the next style; drawRect and the other
// figures start a sub-path of their own. Colours are 0xRRGGBB with a separate alpha.
#pragma once

#include "platform/geom/Matrix.h"
#include "platform/geom/Rect.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

typedef struct _cairo cairo_t;

namespace platform {

enum class GradientType { Linear, Radial };

struct GradientStop {
    double ratio;   // 0..255 along the gradient, as in the drawing API
    uint32_t color; // 0xRRGGBB
    double alpha;
};

// A gradient box: the gradient runs from 0 to 1 along x of the unit square mapped by
// `matrix` (for radial, from the centre to the edge of the unit circle).
struct Gradient {
    GradientType type = GradientType::Linear;
    std::vector<GradientStop> stops;
    Matrix matrix;
    // A matrix that maps the gradient across a box, as createGradientBox does.
    static Matrix box(double width, double height, double rotationRadians = 0, double tx = 0,
                      double ty = 0);
};

struct FillStyle {
    enum class Kind { None, Solid, Gradient } kind = Kind::None;
    uint32_t color = 0;
    double alpha = 1;
    Gradient gradient;
};

struct LineStyle {
    double thickness = -1; // < 0: no line
    uint32_t color = 0;
    double alpha = 1;
    bool roundCaps = true;
};

class Graphics {
public:
    // Called when the commands change (the owner marks itself dirty).
    std::function<void()> onChange;

    void clear();
    void beginFill(uint32_t color, double alpha = 1);
    void beginGradientFill(const Gradient& gradient);
    void endFill();
    void lineStyle(double thickness = -1, uint32_t color = 0, double alpha = 1);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double cx, double cy, double x, double y); // quadratic
    void cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
    void drawRect(double x, double y, double w, double h);
    // ellipseWidth and ellipseHeight are the diameters of the corner ellipses.
    void drawRoundRect(double x, double y, double w, double h, double ellipseWidth,
                       double ellipseHeight = -1);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double w, double h);
    void drawPolygon(const std::vector<Point>& points);
    // SVG path data (M, L, H, V, C, S, Q, T, A, Z, relative forms too). Throws
    // ArgumentError naming the offset of the first bad token.
    void drawSvgPath(std::string_view pathData);

    // Shares another graphics' commands (copy on write): many objects made from one class
    // of a library draw the same figures without each holding a copy.
    void shareFrom(const Graphics& other);

    bool isEmpty() const { return data_->ops.empty(); }
    // Bounds of everything drawn, including half of each stroke's thickness.
    Rect bounds() const;
    // Whether the point is inside a filled area or on a stroke (shape test).
    bool hitTest(Point p) const;
    // Replays the commands into a Cairo context in its current user space.
    void render(cairo_t* cr) const;
    size_t commandCount() const { return data_->ops.size(); }

private:
    struct Op {
        enum Kind { Fill, Line, EndFill, MoveTo, LineTo, CurveTo, CubicTo, Close } kind;
        double v[6] = {0, 0, 0, 0, 0, 0};
        int style = -1; // index into fills_ or lines_
    };
    struct Data {
        std::vector<Op> ops;
        std::vector<FillStyle> fills;
        std::vector<LineStyle> lines;
        mutable bool boundsValid = false;
        mutable Rect bounds;
    };
    // The commands, for writing: a copy of its own first when they are shared.
    Data& own();
    void push(Op op);
    void changed();
    std::shared_ptr<Data> data_ = std::make_shared<Data>();
};

} // namespace platform
