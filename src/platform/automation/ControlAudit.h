// The rule every screen keeps for a child's finger: every visible control (anything that
// answers a press or reacts when the finger arrives: buttons, spots, thumbnails, swatches,
// arrows) takes a press at its centre, is at least 50 stage units in both directions,
// keeps room from its neighbours, lies on the stage and is drawn over by nothing else
// (no other control, bubble, character or HUD part). The audit walks the display tree as
// it stands; it changes nothing and sends no events.
//
// What it deliberately does not judge: controls under a layer that covers the whole
// stage (a modal backdrop, or a scene drawn over an older one) are out of play, and
// objects that cover the whole stage themselves are backdrops, not controls.
#pragma once

#include "platform/display/Stage.h"
#include "platform/geom/Rect.h"

#include <string>
#include <vector>

namespace platform {

struct ControlAuditOptions {
    double minSize = 50;     // stage units, in both directions
    double minGap = 2;       // stage units between the boxes of two controls
    double maxCovered = 0.2; // share of the sample points that something else may draw over
};

struct AuditedControl {
    DisplayObjectPtr object;
    std::string name; // readable path, such as "pallete.c3" or "WindowAvatar.proxCabelo"
    Rect bounds;      // on the stage, clipped by the masks above it
};

struct ControlFault {
    std::string control; // the control's readable path
    std::string problem; // in plain words, naming what is in the way
};

class ControlAudit {
public:
    // The controls in play on the stage, in drawing order.
    static std::vector<AuditedControl> controls(Stage& stage);
    // Every breach of the rule, one line per control and problem.
    static std::vector<ControlFault> audit(Stage& stage, const ControlAuditOptions& options = {});
    // "name: problem" lines, for a test's failure message.
    static std::string describe(const std::vector<ControlFault>& faults);
    // The control that a press on `target` reaches: the first object from the target up
    // that answers the pointer (as the audit counts controls), or none.
    static DisplayObjectPtr controlFor(DisplayObject& target);
    // The readable path of an object: its name (or class) behind its nearest named
    // ancestors, up to three steps.
    static std::string pathOf(const DisplayObject& object);
};

} // namespace platform
