// The rule every screen keeps for what it writes: every line of every text the screen
// shows is seen whole. Measured from the laid out text (the glyphs of each line), a line
// breaks the rule when it runs past its own field's box (the field cuts it), past a mask
// above it, past the edge of the stage, or when something drawn after it lies over it.
// The audit walks the display tree as it stands; it changes nothing and sends no events.
//
// What it deliberately does not judge: texts under a layer that covers the whole stage (a
// window's backdrop) are out of play, and texts faded below a twentieth are not seen.
#pragma once

#include "platform/display/Stage.h"

#include <string>
#include <vector>

namespace platform {

struct TextFault {
    std::string field;   // the field's readable path, such as "houseTutorialBox.winMsg"
    std::string line;    // the line's own text
    std::string problem; // in plain words, naming what cuts or hides it
};

class TextAudit {
public:
    // Room a line's glyphs may stand over their box (antialiasing), in stage units.
    static constexpr double TOLERANCE = 1;

    static std::vector<TextFault> audit(Stage& stage);
    // "field: «line» problem" lines, for a test's failure message.
    static std::string describe(const std::vector<TextFault>& faults);
};

} // namespace platform
