// SVG path data turned into drawing commands (Graphics::drawSvgPath).
#include "platform/display/Graphics.h"

#include "platform/Errors.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

namespace platform {

namespace {

// Reads SVG path text and issues the matching drawing calls. PathReader is a cursor over the text
// that hands out commands, numbers and flags and throws ArgumentError with the offset on bad
// input. drawSvgPath loops over the commands, tracking the current point, the sub-path start and
// the last control point, and arcTo turns arcs into cubic curves. The text is only viewed, so it
// must outlive the reader.
class PathReader {
public:
    explicit PathReader(std::string_view s) : s_(s) {}

    void skipSeparators() {
        while (pos_ < s_.size() &&
               (std::isspace(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == ','))
            pos_++;
    }
    bool atEnd() {
        skipSeparators();
        return pos_ >= s_.size();
    }
    // An e is not taken as a command letter, because in numbers it introduces an exponent.
    bool atCommand() {
        skipSeparators();
        return pos_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[pos_])) &&
               s_[pos_] != 'e' && s_[pos_] != 'E';
    }
    bool atNumber() {
        skipSeparators();
        if (pos_ >= s_.size()) return false;
        char c = s_[pos_];
        return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.';
    }
    // Has no end check of its own; call it only after atCommand has returned true.
    char command() {
        skipSeparators();
        return s_[pos_++];
    }
    double number() {
        skipSeparators();
        // strtod needs a terminated string, which a string_view does not promise, so a short
        // stretch is copied. It stops at the first character that cannot continue the number, so
        // "10-5" reads as 10 and then -5.
        std::string buf(s_.substr(pos_, std::min<size_t>(64, s_.size() - pos_)));
        char* end = nullptr;
        double v = std::strtod(buf.c_str(), &end);
        if (end == buf.c_str()) fail("a number was expected");
        pos_ += static_cast<size_t>(end - buf.c_str());
        return v;
    }
    // Takes exactly one character, so flags may be written without separators: "01" is two flags,
    // where number() would read a single 1.
    bool flag() {
        skipSeparators();
        if (pos_ < s_.size() && (s_[pos_] == '0' || s_[pos_] == '1')) return s_[pos_++] == '1';
        fail("an arc flag (0 or 1) was expected");
        return false;
    }
    [[noreturn]] void fail(const std::string& why) const {
        throw ArgumentError("SVG path: " + why + " at offset " + std::to_string(pos_));
    }

private:
    std::string_view s_;
    size_t pos_ = 0;
};

// An elliptical arc as cubic curves (endpoint to centre parameterisation).
void arcTo(Graphics& g, double x1, double y1, double rx, double ry, double phiDeg, bool large,
           bool sweep, double x2, double y2) {
    // An ellipse with a zero radius is flat, and the divisions below need both radii nonzero, so a
    // straight line is drawn.
    if (rx == 0 || ry == 0) {
        g.lineTo(x2, y2);
        return;
    }
    rx = std::abs(rx), ry = std::abs(ry);
    double phi = phiDeg * std::numbers::pi / 180, cs = std::cos(phi), sn = std::sin(phi);
    // Half the chord, turned into the ellipse's own axes, where the centre is simplest to find.
    double dx = (x1 - x2) / 2, dy = (y1 - y2) / 2;
    double x1p = cs * dx + sn * dy, y1p = -sn * dx + cs * dy;
    double lambda = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
    // Radii too small to span the endpoints grow until they just do. From (0,0) to (4,0) with
    // radii 1, x1p is -2 and lambda is 4, so both radii become 2 and the centre lands at (2,0).
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    double num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
    double den = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
    // After the scaling above, rounding can leave num slightly negative; the clamp keeps sqrt from
    // giving NaN.
    double coef = den == 0 ? 0 : std::sqrt(std::max(0.0, num / den));
    // Two ellipses pass through both endpoints; the flags choose between their centres, which lie
    // on opposite sides of the chord.
    if (large == sweep) coef = -coef;
    double cxp = coef * rx * y1p / ry, cyp = -coef * ry * x1p / rx;
    double cx = cs * cxp - sn * cyp + (x1 + x2) / 2, cy = sn * cxp + cs * cyp + (y1 + y2) / 2;
    // The signed angle from u to v, between -pi and pi, from their cross and dot products.
    auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    double t1 = angle(1, 0, (x1p - cxp) / rx, (y1p - cyp) / ry);
    double dt = angle((x1p - cxp) / rx, (y1p - cyp) / ry, (-x1p - cxp) / rx, (-y1p - cyp) / ry);
    // The angle found is the short way round. When its sign disagrees with the sweep flag, a full
    // turn is added or taken off: 90 degrees without sweep becomes -270.
    if (!sweep && dt > 0) dt -= 2 * std::numbers::pi;
    if (sweep && dt < 0) dt += 2 * std::numbers::pi;
    // One curve covers at most a quarter turn, which keeps the error small; an arc of 200 degrees
    // takes three.
    int segments = static_cast<int>(std::ceil(std::abs(dt) / (std::numbers::pi / 2)));
    // k is the control point distance along the tangent on a unit circle, about 0.5523 for a
    // quarter turn. It takes the sign of step, so both directions work.
    double step = dt / segments, k = 4.0 / 3 * std::tan(step / 4);
    for (int i = 0; i < segments; ++i) {
        double a1 = t1 + i * step, a2 = a1 + step;
        double e1x = std::cos(a1), e1y = std::sin(a1), e2x = std::cos(a2), e2y = std::sin(a2);
        // Takes a unit circle point to the real ellipse: scaled by the radii, rotated by phi,
        // moved to the centre.
        auto map = [&](double ux, double uy, double& ox, double& oy) {
            ox = cx + rx * ux * cs - ry * uy * sn;
            oy = cy + rx * ux * sn + ry * uy * cs;
        };
        double c1x, c1y, c2x, c2y, ex, ey;
        map(e1x - k * e1y, e1y + k * e1x, c1x, c1y);
        map(e2x + k * e2y, e2y - k * e2x, c2x, c2y);
        map(e2x, e2y, ex, ey);
        g.cubicCurveTo(c1x, c1y, c2x, c2y, ex, ey);
    }
}

} // namespace

void Graphics::drawSvgPath(std::string_view data) {
    PathReader r(data);
    double cx = 0, cy = 0, sx = 0, sy = 0; // current point and sub-path start
    double lcx = 0, lcy = 0;               // last control point, for S and T
    char last = 0;
    while (!r.atEnd()) {
        if (!r.atCommand()) r.fail("a path command was expected");
        char cmd = r.command();
        bool rel = std::islower(static_cast<unsigned char>(cmd));
        char up = static_cast<char>(std::toupper(static_cast<unsigned char>(cmd)));
        bool first = true;
        // One round per group of arguments, since a command letter may be followed by several
        // groups. The offset is taken afresh each round, so relative groups build on one another:
        // "m 10 10 5 5" moves to (10,10) and draws a line to (15,15).
        do {
            double ox = rel ? cx : 0, oy = rel ? cy : 0;
            switch (up) {
            case 'M': {
                double x = r.number() + ox, y = r.number() + oy;
                if (first) {
                    moveTo(x, y);
                    sx = x, sy = y;
                } else {
                    lineTo(x, y); // further pairs after M are lines
                }
                cx = x, cy = y;
                break;
            }
            case 'L': {
                double x = r.number() + ox, y = r.number() + oy;
                lineTo(x, y);
                cx = x, cy = y;
                break;
            }
            case 'H':
                cx = r.number() + ox;
                lineTo(cx, cy);
                break;
            case 'V':
                cy = r.number() + oy;
                lineTo(cx, cy);
                break;
            case 'C': {
                // Separate declarators are evaluated left to right, so the numbers are read in
                // path order; as arguments of a single call their order would not be fixed.
                double x1 = r.number() + ox, y1 = r.number() + oy, x2 = r.number() + ox,
                       y2 = r.number() + oy, x = r.number() + ox, y = r.number() + oy;
                cubicCurveTo(x1, y1, x2, y2, x, y);
                lcx = x2, lcy = y2, cx = x, cy = y;
                break;
            }
            case 'S': {
                bool smooth = last == 'C' || last == 'S';
                // The first control point mirrors the previous one about the current point. After
                // "C 0 10 10 10 10 0" it is (10,-10). After any other command it is the current
                // point itself.
                double x1 = smooth ? 2 * cx - lcx : cx, y1 = smooth ? 2 * cy - lcy : cy;
                double x2 = r.number() + ox, y2 = r.number() + oy, x = r.number() + ox,
                       y = r.number() + oy;
                cubicCurveTo(x1, y1, x2, y2, x, y);
                lcx = x2, lcy = y2, cx = x, cy = y;
                break;
            }
            case 'Q': {
                double x1 = r.number() + ox, y1 = r.number() + oy, x = r.number() + ox,
                       y = r.number() + oy;
                curveTo(x1, y1, x, y);
                lcx = x1, lcy = y1, cx = x, cy = y;
                break;
            }
            case 'T': {
                bool smooth = last == 'Q' || last == 'T';
                double x1 = smooth ? 2 * cx - lcx : cx, y1 = smooth ? 2 * cy - lcy : cy;
                double x = r.number() + ox, y = r.number() + oy;
                curveTo(x1, y1, x, y);
                // The derived control point is stored, so a chain of T commands keeps mirroring:
                // after "Q 5 10 10 0", "T 20 0" uses (15,-10) and a further "T 30 0" uses (25,10).
                lcx = x1, lcy = y1, cx = x, cy = y;
                break;
            }
            case 'A': {
                double rx = r.number(), ry = r.number(), rot = r.number();
                bool large = r.flag(), sweep = r.flag();
                double x = r.number() + ox, y = r.number() + oy;
                arcTo(*this, cx, cy, rx, ry, rot, large, sweep, x, y);
                cx = x, cy = y;
                break;
            }
            case 'Z':
                push(Op{Op::Close});
                // Closing returns the pen to the sub-path start, which a relative command after it
                // builds on.
                cx = sx, cy = sy;
                break;
            default:
                r.fail(std::string("unknown command '") + cmd + "'");
            }
            last = up;
            // Z consumes no numbers, so looping on a number after it would never end; the outer
            // loop reports that number as an error instead.
            first = false;
        } while (up != 'Z' && r.atNumber());
    }
}

} // namespace platform
