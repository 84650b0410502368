// The rule for what a child drags: see ReachAudit.h.
#include "platform/automation/ReachAudit.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

bool isInside(const DisplayObject* object, const DisplayObject* ancestor) {
    for (const DisplayObject* o = object; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

std::string whole(double v) {
    return std::to_string(long(std::lround(v)));
}

} // namespace

std::vector<ControlFault> ReachAudit::audit(Stage& stage,
                                            const std::vector<DisplayObjectPtr>& draggables,
                                            const Rect& playArea,
                                            const ReachAuditOptions& options) {
    std::vector<ControlFault> faults;
    Rect stageRect{0, 0, double(stage.stageWidth()), double(stage.stageHeight())};
    Rect area = playArea.intersection(stageRect).inflated(options.tolerance, options.tolerance);
    auto inOne = [&](const DisplayObject* o) {
        return std::any_of(draggables.begin(), draggables.end(),
                           [&](const DisplayObjectPtr& d) { return isInside(o, d.get()); });
    };
    for (const DisplayObjectPtr& d : draggables) {
        std::string name = ControlAudit::pathOf(*d);
        Rect b = d->getBounds(nullptr);
        if (b.isEmpty()) continue;
        if (area.intersection(b) != b) {
            std::string sides;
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
                if (d->hitTestPoint(p.x, p.y, true)) points.push_back(p);
            }
        if (points.empty()) continue;
        std::vector<DisplayObjectPtr> tops = ControlAudit::topmostAt(stage, points);
        int covered = 0;
        std::string coveredBy;
        for (const DisplayObjectPtr& top : tops) {
            if (!top || inOne(top.get())) continue;
            ++covered;
            if (coveredBy.empty()) coveredBy = ControlAudit::pathOf(*top);
        }
        if (covered > options.maxCovered * double(points.size()))
            faults.push_back({name, "is drawn over by " + coveredBy + " at " +
                                        std::to_string(covered) + " of " +
                                        std::to_string(points.size()) + " points"});
    }
    return faults;
}

} // namespace platform
