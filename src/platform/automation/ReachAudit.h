// The rule every screen keeps for what a child drags: whatever she let go lies wholly in
// the screen's play area (on the stage, beside the HUD) and nothing else is drawn over it,
// so that a finger finds it again. Things dragged may lie over one another (a heap of
// pieces); anything else over them counts. The audit walks the display tree as it stands;
// it changes nothing and sends no events.
#pragma once

#include "platform/automation/ControlAudit.h"
#include "platform/display/Stage.h"
#include "platform/geom/Rect.h"

#include <vector>

namespace platform {

struct ReachAuditOptions {
    double tolerance = 0.5;  // stage units a drop may reach past the play area (rounding)
    double maxCovered = 0.2; // share of the sample points on it that something may cover
};

class ReachAudit {
public:
    // Every breach of the rule by the draggable objects given, one line per object and
    // problem, named as ControlAudit names controls.
    static std::vector<ControlFault> audit(Stage& stage,
                                           const std::vector<DisplayObjectPtr>& draggables,
                                           const Rect& playArea,
                                           const ReachAuditOptions& options = {});
};

} // namespace platform
