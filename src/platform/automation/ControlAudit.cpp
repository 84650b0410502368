// The rule for a child's finger, checked over the display tree: see ControlAudit.h.
#include "platform/automation/ControlAudit.h"

#include "platform/automation/DrawnObjects.h"

#include "platform/display/DisplayEvents.h"
#include "platform/display/SimpleButton.h"
#include "platform/display/TextField.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace platform {

namespace {

using namespace audit;

bool answersThePointer(const DisplayObject& o) {
    if (auto* button = dynamic_cast<const SimpleButton*>(&o)) return button->enabled();
    // A window's content listens to every pointer report, the pointer leaving it too, only
    // to keep them from what lies beneath: a surface, not a control.
    if (o.hasEventListener(EventType::MOUSE_OUT)) return false;
    for (const char* type : {EventType::MOUSE_DOWN, EventType::MOUSE_UP, EventType::CLICK,
                             EventType::ROLL_OVER, EventType::MOUSE_OVER})
        if (o.hasEventListener(type)) return true;
    return o.buttonMode();
}

// Small controls (swatches, arrows, thumbnails, buttons) keep a gap between their boxes.
// Large spots are irregular art whose boxes may overlap where neither is drawn: they keep
// the middle halves of their boxes apart.
bool roomBetween(const Rect& a, const Rect& b, double gap) {
    constexpr double SMALL = 150;
    auto middle = [](const Rect& r) {
        return Rect{r.x + r.width / 4, r.y + r.height / 4, r.width / 2, r.height / 2};
    };
    bool small = std::max(a.width, a.height) <= SMALL || std::max(b.width, b.height) <= SMALL;
    if (!small) return !middle(a).intersects(middle(b));
    Rect grown{a.x - gap, a.y - gap, a.width + 2 * gap, a.height + 2 * gap};
    return !grown.intersects(b);
}

} // namespace

std::string ControlAudit::pathOf(const DisplayObject& object) {
    std::vector<std::string> parts;
    for (const DisplayObject* o = &object; o && parts.size() < 3; o = o->parent()) {
        if (dynamic_cast<const Stage*>(o)) break;
        std::string part = !o->name().empty() ? o->name() : o->className();
        if (part.empty() && o == &object) {
            part = std::string("(") + o->typeName() + ")";
        }
        if (!part.empty()) parts.push_back(part);
    }
    std::string out;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        out += (out.empty() ? "" : ".") + *it;
    return out;
}

DisplayObjectPtr ControlAudit::controlFor(DisplayObject& target) {
    for (DisplayObject* o = &target; o && !dynamic_cast<Stage*>(o); o = o->parent()) {
        if (!answersThePointer(*o)) continue;
        DisplayObject* control = o;
        if (!o->isInteractive() || o->alpha() < DRAWN_ALPHA) control = o->parent();
        if (control && !dynamic_cast<Stage*>(control)) return control->shared_from_this();
    }
    return nullptr;
}

std::vector<AuditedControl> ControlAudit::controls(Stage& stage) {
    std::vector<Drawn> drawn = drawnObjects(stage);
    size_t inPlayFrom = platform::audit::firstInPlay(drawn, stage);

    std::vector<AuditedControl> out;
    for (size_t i = inPlayFrom; i < drawn.size(); ++i) {
        const Drawn& d = drawn[i];
        DisplayObjectPtr object = d.object;
        if (!d.reachable || !answersThePointer(*object)) continue;
        // Listeners on a plain shape or on a see-through hit area belong to the container
        // that holds it.
        if (!object->isInteractive() || object->alpha() < DRAWN_ALPHA) {
            auto parent = object->parentShared();
            if (!parent || dynamic_cast<Stage*>(parent.get())) continue;
            object = parent;
        }
        if (!object->mouseEnabled()) continue;
        Rect bounds = clipped(object->getBounds(nullptr), d.clips);
        if (bounds.isEmpty() || isStageSized(bounds, stage)) continue;
        // A control faded out is not seen; one the child cannot see is not judged.
        if ((object == d.object ? d.alpha : d.parentAlpha) < DRAWN_ALPHA) continue;
        bool known = std::any_of(out.begin(), out.end(),
                                 [&](const AuditedControl& c) { return c.object == object; });
        if (!known) out.push_back({object, pathOf(*object), bounds});
    }
    // A panel that holds controls (a window's content stopping the pointer reports that
    // reach it) is not a control itself.
    std::vector<AuditedControl> leaves;
    for (const AuditedControl& c : out) {
        bool holdsOthers = std::any_of(out.begin(), out.end(), [&](const AuditedControl& o) {
            return o.object != c.object && isInside(o.object.get(), c.object.get());
        });
        if (!holdsOthers) leaves.push_back(c);
    }
    return leaves;
}

std::vector<ControlFault> ControlAudit::audit(Stage& stage, const ControlAuditOptions& options) {
    std::vector<Drawn> drawn = drawnObjects(stage);
    std::vector<AuditedControl> all = controls(stage);
    std::vector<ControlFault> faults;
    auto fault = [&](const AuditedControl& c, const std::string& problem) {
        faults.push_back({c.name, problem});
    };
    auto round = [](double v) { return std::to_string(int(std::lround(v))); };
    // The control that answers a press at a point: the first control met going up from
    // the pointer target.
    auto controlAt = [&](Point p) -> const AuditedControl* {
        DisplayObjectPtr target = stage.pointerTargetAt(p);
        for (const DisplayObject* o = target.get(); o; o = o->parent())
            for (const AuditedControl& c : all)
                if (c.object.get() == o) return &c;
        return nullptr;
    };

    Rect stageRect{0, 0, double(stage.stageWidth()), double(stage.stageHeight())};
    for (const AuditedControl& c : all) {
        const Rect& b = c.bounds;
        if (b.width < options.minSize || b.height < options.minSize)
            fault(c, "is " + round(b.width) + " x " + round(b.height) + " stage units, under " +
                         round(options.minSize));
        // Art may bleed past the edge; the middle of the control may not.
        Rect onStage = stageRect.intersection(b);
        if (!stageRect.contains(b.center()) || onStage.width < options.minSize ||
            onStage.height < options.minSize)
            fault(c, "lies off the stage");

        Point centre = b.center();
        const AuditedControl* answering = controlAt(centre);
        if (answering != &c) {
            DisplayObjectPtr target = stage.pointerTargetAt(centre);
            std::string who = answering ? answering->name : pathOf(*target);
            fault(c, "a press at its centre goes to " + who);
        }

        // Sample points over the inner part of the box: nothing drawn after the control
        // (above it) may lie there.
        size_t last = 0;
        while (last < drawn.size() && drawn[last].object != c.object)
            ++last;
        while (last + 1 < drawn.size() && isInside(drawn[last + 1].object.get(), c.object.get()))
            ++last;
        int covered = 0, samples = 0;
        std::string coveredBy;
        for (double fy : {0.3, 0.5, 0.7})
            for (double fx : {0.3, 0.5, 0.7}) {
                Point p{b.x + b.width * fx, b.y + b.height * fy};
                ++samples;
                long top = drawnAt(drawn, p);
                if (top < 0 || size_t(top) <= last) continue;
                ++covered;
                if (coveredBy.empty()) coveredBy = pathOf(*drawn[size_t(top)].object);
            }
        if (covered > options.maxCovered * samples)
            fault(c, "is drawn over by " + coveredBy + " at " + std::to_string(covered) + " of " +
                         std::to_string(samples) + " points");

        for (const AuditedControl& other : all) {
            if (&other <= &c) continue;
            if (isInside(other.object.get(), c.object.get()) ||
                isInside(c.object.get(), other.object.get()))
                continue;
            if (!roomBetween(b, other.bounds, options.minGap))
                fault(c, "has no room from " + other.name);
        }
    }
    return faults;
}

std::string ControlAudit::describe(const std::vector<ControlFault>& faults) {
    std::ostringstream out;
    for (const ControlFault& f : faults)
        out << "  " << f.control << ": " << f.problem << "\n";
    return out.str();
}

} // namespace platform
