// What the stage draws, for the audits: see DrawnObjects.h.
#include "platform/automation/DrawnObjects.h"

#include "platform/display/SimpleButton.h"
#include "platform/display/TextField.h"

namespace platform::audit {

namespace {

// Visits depth first, recording an object before its children, so a parent's index is below those
// of its descendants and a subtree fills one unbroken run of the list. The clips are passed by
// value: a mask found on one branch does not leak to its siblings.
void walk(const DisplayObjectPtr& object, double alpha, bool reachable, std::vector<Rect> clips,
          std::vector<Drawn>& out) {
    // Returning before the recursion leaves out the whole subtree, not just this object.
    if (!object->visible() || object->isMask()) return;
    double parentAlpha = alpha;
    // Opacity multiplies on the way down: a child at 0.08 in a container at 0.5 is recorded with
    // 0.04, which is below DRAWN_ALPHA, while its parentAlpha stays 0.5.
    alpha *= object->alpha();
    if (auto mask = object->mask()) clips.push_back(mask->getBounds(nullptr));
    out.push_back({object, alpha, parentAlpha, reachable, clips});
    auto* container = dynamic_cast<Container*>(object.get());
    if (!container || dynamic_cast<SimpleButton*>(object.get())) return;
    // The flag shuts out the children only; the container keeps the reachability it was given.
    bool childrenReachable = reachable && container->mouseChildren();
    for (const auto& child : container->children())
        walk(child, alpha, childrenReachable, clips, out);
}

} // namespace

std::vector<Drawn> drawnObjects(Stage& stage) {
    std::vector<Drawn> drawn;
    for (const auto& child : stage.children())
        walk(child, 1, stage.mouseChildren(), {}, drawn);
    return drawn;
}

bool isStageSized(const Rect& r, const Stage& stage) {
    // Half a unit of slack on each side: on a stage 800 wide, a box from 0.4 to 799.6 still counts
    // as covering it.
    return r.x <= 0.5 && r.y <= 0.5 && r.right() >= stage.stageWidth() - 0.5 &&
           r.bottom() >= stage.stageHeight() - 0.5;
}

// An object counts as inside itself, and a null object is inside nothing unless the loop finds a
// match, which it cannot.
bool isInside(const DisplayObject* object, const DisplayObject* ancestor) {
    for (const DisplayObject* o = object; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

Rect clipped(Rect r, const std::vector<Rect>& clips) {
    for (const Rect& c : clips)
        r = r.intersection(c);
    return r;
}

long drawnAt(const std::vector<Drawn>& drawn, Point p) {
    // Walks from the last drawn object down, so the first hit is the topmost. The index is signed
    // because it has to fall to -1 to end the loop.
    for (long i = long(drawn.size()) - 1; i >= 0; --i) {
        const Drawn* it = &drawn[size_t(i)];
        const DisplayObject& o = *it->object;
        if (it->alpha < DRAWN_ALPHA) continue;
        bool outsideClip = false;
        // The point must lie in the bounds of every mask above; the mask's box is tested here, not
        // its drawn shape.
        for (const Rect& c : it->clips)
            outsideClip = outsideClip || !c.contains(p);
        if (outsideClip) continue;
        // The walk did not list a button's children, so the button is hit-tested as a whole, with
        // stage coordinates.
        if (dynamic_cast<const SimpleButton*>(&o)) {
            if (o.hitTestPoint(p.x, p.y, true)) return i;
            continue;
        }
        // A text field without text hides nothing, so the search goes on beneath it.
        if (auto* text = dynamic_cast<const TextField*>(&o); text && text->text().empty()) continue;
        if (o.hitTestContent(o.globalToLocal(p), true)) return i;
    }
    return -1;
}

size_t firstInPlay(const std::vector<Drawn>& drawn, const Stage& stage) {
    // Each later layer that qualifies overwrites the index, so the topmost one wins.
    size_t first = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
        const DisplayObject& o = *drawn[i].object;
        if (drawn[i].alpha < DRAWN_ALPHA || dynamic_cast<const SimpleButton*>(&o)) continue;
        if (!isStageSized(o.getBounds(nullptr), stage)) continue;
        // A frame around the stage (a border with a hole) covers nothing inside.
        bool fills = true;
        // On a stage of 800 by 600 the nine points lie at x 200, 400, 600 and y 150, 300, 450; a
        // single miss disqualifies the layer.
        for (double fy : {0.25, 0.5, 0.75})
            for (double fx : {0.25, 0.5, 0.75})
                fills =
                    fills &&
                    o.hitTestContent(
                        o.globalToLocal({stage.stageWidth() * fx, stage.stageHeight() * fy}), true);
        if (fills) first = i;
    }
    return first;
}

} // namespace platform::audit
