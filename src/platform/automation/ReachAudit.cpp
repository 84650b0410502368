// The rule for what a child drags: see ReachAudit.h.
#include "platform/automation/ReachAudit.h"

#include "platform/automation/DrawnObjects.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Rounds to the nearest whole number, halves away from zero, for the messages only; the checks use
// the exact values.
std::string whole(double v) {
    return std::to_string(long(std::lround(v)));
}

} // namespace

// Each object goes through two separate checks, place and cover, and can yield a fault from both.
// The pointers in draggables are dereferenced without a test, so none may be null.
std::vector<ControlFault> ReachAudit::audit(Stage& stage,
                                            const std::vector<DisplayObjectPtr>& draggables,
                                            const Rect& playArea,
                                            const ReachAuditOptions& options) {
    using audit::isInside;
    std::vector<ControlFault> faults;
    // Listed once and shared by all the objects, which holds because nothing in the loop changes
    // the tree.
    std::vector<audit::Drawn> drawn = audit::drawnObjects(stage);
    Rect stageRect{0, 0, double(stage.stageWidth()), double(stage.stageHeight())};
    // The area is cut to the stage first and widened after, so the tolerance also applies at the
    // stage edge: an area from 0 to 800 accepts boxes from -0.5 to 800.5.
    Rect area = playArea.intersection(stageRect).inflated(options.tolerance, options.tolerance);
    auto inOne = [&](const DisplayObject* o) {
        return std::any_of(draggables.begin(), draggables.end(),
                           [&](const DisplayObjectPtr& d) { return isInside(o, d.get()); });
    };
    for (const DisplayObjectPtr& d : draggables) {
        std::string name = ControlAudit::pathOf(*d);
        Rect b = d->getBounds(nullptr);
        if (b.isEmpty()) continue;
        // The intersection equals the box only when the box lies wholly inside the area.
        if (area.intersection(b) != b) {
            std::string sides;
            // Collects each side that is passed, so a box over a corner reads "right, bottom".
            auto side = [&](bool out, const char* word) {
                if (out) sides += (sides.empty() ? "" : ", ") + std::string(word);
            };
            side(b.x < area.x, "left");
            side(b.right() > area.right(), "right");
            side(b.y < area.y, "top");
            side(b.bottom() > area.bottom(), "bottom");
            faults.push_back({name, "lies past the play area (" + sides + ") at " + whole(b.x) +
                                        " " + whole(b.y) + ", " + whole(b.width) + " x " +
                                        whole(b.height)});
        }
        // The sample points where the object itself is drawn: something else on top there
        // hides it.
        std::vector<Point> points;
        for (double fy : {0.2, 0.35, 0.5, 0.65, 0.8})
            for (double fx : {0.2, 0.35, 0.5, 0.65, 0.8}) {
                Point p{b.x + b.width * fx, b.y + b.height * fy};
                // Only points that hit the object's own shape are kept, so the empty corners of an
                // irregular piece do not count as covered.
                if (d->hitTestPoint(p.x, p.y, true)) points.push_back(p);
            }
        // With no point on the shape there is nothing to measure cover against.
        if (points.empty()) continue;
        int covered = 0;
        std::string coveredBy;
        for (Point p : points) {
            long top = audit::drawnAt(drawn, p);
            // A negative index means nothing is drawn there. The test for draggables also takes in
            // the object itself and the parts inside it, which are often what is on top.
            if (top < 0 || inOne(drawn[size_t(top)].object.get())) continue;
            ++covered;
            // Only the first cover met is named, though the count may include others.
            if (coveredBy.empty()) coveredBy = ControlAudit::pathOf(*drawn[size_t(top)].object);
        }
        // The share is of the points kept, not of all 25, and the limit itself still passes: with
        // 10 points and 0.2, two covered are accepted and three are a fault.
        if (covered > options.maxCovered * double(points.size()))
            faults.push_back({name, "is drawn over by " + coveredBy + " at " +
                                        std::to_string(covered) + " of " +
                                        std::to_string(points.size()) + " points"});
    }
    return faults;
}

} // namespace platform
