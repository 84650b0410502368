// What the stage draws, as the audits of the screens see it: every visible object in
// drawing order with the opacity and the masks above it, which of them is drawn on top at
// a point, and where the layers that are out of play end. Shared by the control audit and
// the text audit; it changes nothing and sends no events.
#pragma once

#include "platform/display/Stage.h"
#include "platform/geom/Rect.h"

#include <vector>

namespace platform::audit {

constexpr double DRAWN_ALPHA = 0.05; // below this an object counts as not drawn

// One drawn object, with what the walk knows about it on the way down.
struct Drawn {
    DisplayObjectPtr object;
    double alpha = 1;        // the product of the alphas down to the object
    double parentAlpha = 1;  // the same for its parent
    bool reachable = true;   // no ancestor keeps the pointer from its children
    std::vector<Rect> clips; // the stage bounds of the masks above (and on) the object
};

// Everything visible on the stage, in drawing order (a button counts as one object).
std::vector<Drawn> drawnObjects(Stage& stage);

// The index of the object drawn on top at a stage point, whatever its pointer flags, or -1.
long drawnAt(const std::vector<Drawn>& drawn, Point p);

// The index of the topmost layer that covers the whole stage (a modal backdrop, a scene
// drawn over an older one): what lies beneath it is out of play. 0 when there is none.
size_t firstInPlay(const std::vector<Drawn>& drawn, const Stage& stage);

bool isStageSized(const Rect& r, const Stage& stage);
bool isInside(const DisplayObject* object, const DisplayObject* ancestor);
Rect clipped(Rect r, const std::vector<Rect>& clips);

} // namespace platform::audit
