// Every text seen whole, checked over the display tree: see TextAudit.h.
#include "platform/automation/TextAudit.h"

#include "platform/automation/ControlAudit.h"
#include "platform/automation/DrawnObjects.h"
#include "platform/display/TextField.h"

#include <algorithm>
#include <sstream>

namespace platform {

namespace {

using namespace audit;

// The stage box of a rectangle in an object's own space.
Rect onStage(const DisplayObject& object, const Rect& local) {
    Point corners[] = {object.localToGlobal({local.x, local.y}),
                       object.localToGlobal({local.right(), local.y}),
                       object.localToGlobal({local.x, local.bottom()}),
                       object.localToGlobal({local.right(), local.bottom()})};
    double left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const Point& c : corners) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        top = std::min(top, c.y);
        bottom = std::max(bottom, c.y);
    }
    return {left, top, right - left, bottom - top};
}

// Which side of `outer` the rectangle runs past, or none.
const char* sidePast(const Rect& r, const Rect& outer, double tolerance) {
    if (r.bottom() > outer.bottom() + tolerance) return "bottom";
    if (r.y < outer.y - tolerance) return "top";
    if (r.right() > outer.right() + tolerance) return "right";
    if (r.x < outer.x - tolerance) return "left";
    return nullptr;
}

} // namespace

std::vector<TextFault> TextAudit::audit(Stage& stage) {
    std::vector<Drawn> drawn = drawnObjects(stage);
    size_t from = platform::audit::firstInPlay(drawn, stage);
    Rect stageRect{0, 0, double(stage.stageWidth()), double(stage.stageHeight())};
    std::vector<TextFault> faults;
    for (size_t i = from; i < drawn.size(); ++i) {
        auto* field = dynamic_cast<const TextField*>(drawn[i].object.get());
        if (!field || field->text().empty() || drawn[i].alpha < 0.05) continue;
        std::string name = ControlAudit::pathOf(*field);
        Rect box = field->contentBounds();
        for (const TextField::DrawnLine& line : field->drawnLines()) {
            if (line.ink.isEmpty()) continue;
            auto fault = [&](const std::string& problem) {
                faults.push_back({name, line.text, problem});
            };
            if (const char* side = sidePast(line.ink, box, TOLERANCE)) {
                fault(std::string("runs past the ") + side + " of its box");
                continue;
            }
            // A line wholly scrolled out of its mask or off the stage is not shown at all;
            // one shown in part is cut.
            Rect ink = onStage(*field, line.ink);
            Rect seen = clipped(ink, drawn[i].clips).intersection(stageRect);
            if (seen.isEmpty() || seen.width < 0.5 || seen.height < 0.5) continue;
            if (const char* side = sidePast(ink, stageRect, TOLERANCE)) {
                fault(std::string("runs past the ") + side + " of the stage");
                continue;
            }
            if (sidePast(ink, seen, TOLERANCE)) {
                fault("is cut by a mask above it");
                continue;
            }
            // Points along the middle of the line: nothing drawn after the field may lie
            // over any of them.
            int covered = 0;
            std::string by;
            for (double f : {0.1, 0.3, 0.5, 0.7, 0.9}) {
                long top = drawnAt(drawn, {ink.x + ink.width * f, ink.y + ink.height / 2});
                if (top < 0 || size_t(top) <= i) continue;
                // The same words drawn again on top (a text over its own outline) hide
                // nothing.
                auto* over = dynamic_cast<const TextField*>(drawn[size_t(top)].object.get());
                if (over && over->text() == field->text()) continue;
                ++covered;
                if (by.empty()) by = ControlAudit::pathOf(*drawn[size_t(top)].object);
            }
            if (covered > 0) fault("is drawn over by " + by);
        }
    }
    return faults;
}

std::string TextAudit::describe(const std::vector<TextFault>& faults) {
    std::ostringstream out;
    for (const TextFault& f : faults)
        out << "  " << f.field << ": \u00ab" << f.line << "\u00bb " << f.problem << "\n";
    return out.str();
}

} // namespace platform
