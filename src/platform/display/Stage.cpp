// Pointer targets, over/out tracking, keys, frames and the requested cursor.
#include "platform/display/Stage.h"

#include "platform/display/Clip.h"
#include "platform/display/SimpleButton.h"

#include <algorithm>

namespace platform {

namespace {

// The topmost pointer target inside `c` at the stage point, or none. `hit` tells whether
// anything inside was hit at all (an occluding hit without a target of its own goes to
// the nearest enabled container above it).
DisplayObjectPtr findTarget(const Container& c, Point p, bool& hit) {
    hit = false;
    const auto& kids = c.children();
    // Walks from the last child to the first, so the first match is the topmost one.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        const DisplayObjectPtr& child = *it;
        if (!child->visible() || child->isMask()) continue;
        auto* asContainer = dynamic_cast<Container*>(child.get());
        // A SimpleButton is kept out of this branch whatever its mouseChildren says: it is a
        // single target, and its state objects must not become targets themselves.
        if (asContainer && asContainer->mouseChildren() &&
            !dynamic_cast<SimpleButton*>(child.get())) {
            // Outside its mask nothing of the container shows, so its whole subtree is passed over
            // and the search goes on beneath it.
            if (auto m = child->mask(); m && !m->hitTestPoint(p.x, p.y, true)) continue;
            bool inner = false;
            if (auto t = findTarget(*asContainer, p, inner)) return t;
            Point local = child->globalToLocal(p);
            bool own = child->hitTestContent(local, true);
            // With no deeper target, the container answers for itself, either because a plain
            // drawing inside it was hit (inner) or because its own graphics were (own).
            if ((inner || own) && child->mouseEnabled()) return child;
            if (own) {
                // Drawn but disabled: transparent, so objects beneath may still be hit.
                continue;
            }
            continue;
        }
        // Leaves that take input, and containers whose children do not, are tested as one piece; a
        // disabled one lets the search continue beneath it.
        if (child->isInteractive()) {
            if (child->mouseEnabled() && child->hitTestPoint(p.x, p.y, true)) return child;
            continue;
        }
        // Shapes and bitmaps are hit on behalf of their container.
        if (child->hitTestPoint(p.x, p.y, true)) {
            // Ends the search at this level, since the drawing covers what is under it. For a
            // sprite holding one shape, the inner call returns null with hit set, and the sprite
            // itself becomes the target.
            hit = true;
            return nullptr;
        }
    }
    return nullptr;
}

} // namespace

Stage::Stage(int width, int height) : width_(width), height_(height) {}

// The size is stored before RESIZE goes out, so listeners already read the new one. The event is
// sent even when the size is unchanged.
void Stage::setStageSize(int w, int h) {
    width_ = w;
    height_ = h;
    Event e(EventType::RESIZE);
    dispatchEvent(e);
}

// The result is never null, which lets callers dispatch to it without a check. The stage must be
// owned by a shared_ptr for shared_from_this to work.
DisplayObjectPtr Stage::pointerTargetAt(Point p) {
    bool hit = false;
    if (auto t = findTarget(*this, p, hit)) return t;
    return shared_from_this();
}

// The event carries pointer_ and pressed_ as they are at the call, so callers update both first.
void Stage::sendMouse(const DisplayObjectPtr& target, const char* type, bool bubbles) {
    MouseEvent e(type, bubbles, pointer_.x, pointer_.y, pressed_);
    target->dispatchEvent(e);
}

// Compares the old and new ancestor chains so that roll events reach just the objects really left
// or entered. Moving from button A to button B in one panel gives A mouse out and roll out, then B
// roll over and mouse over; the panel and the stage are in both chains and get no roll event.
void Stage::updateOver(const DisplayObjectPtr& target) {
    // The new chain: the target and every ancestor up to the stage.
    std::vector<DisplayObjectPtr> chain;
    for (DisplayObject* o = target.get(); o; o = o->parent())
        if (auto s = o->weak_from_this().lock()) chain.push_back(std::move(s));
    std::vector<DisplayObjectPtr> old;
    for (auto& w : overChain_) {
        // Objects destroyed since the last report drop out here, so the old target may turn out to
        // be the nearest surviving ancestor.
        if (auto o = w.lock()) old.push_back(o);
    }
    DisplayObjectPtr oldTarget = old.empty() ? nullptr : old.front();
    if (oldTarget == target) return;
    auto inChain = [](const std::vector<DisplayObjectPtr>& v, const DisplayObjectPtr& o) {
        return std::find(v.begin(), v.end(), o) != v.end();
    };
    if (oldTarget) {
        MouseEvent out(EventType::MOUSE_OUT, true, pointer_.x, pointer_.y, pressed_);
        out.relatedObject = target;
        oldTarget->dispatchEvent(out);
        for (auto& o : old) {
            if (inChain(chain, o)) continue;
            MouseEvent rollOut(EventType::ROLL_OUT, false, pointer_.x, pointer_.y, pressed_);
            rollOut.relatedObject = target;
            o->dispatchEvent(rollOut);
        }
    }
    // Stored as weak references, so being under the pointer does not keep a removed object alive.
    overChain_.clear();
    for (auto& o : chain)
        overChain_.push_back(o);
    if (target) {
        // Reversed, because the chain starts at the target: outer containers hear of the entry
        // before the objects inside them.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            if (inChain(old, *it)) continue;
            MouseEvent rollOver(EventType::ROLL_OVER, false, pointer_.x, pointer_.y, pressed_);
            rollOver.relatedObject = oldTarget;
            (*it)->dispatchEvent(rollOver);
        }
        MouseEvent over(EventType::MOUSE_OVER, true, pointer_.x, pointer_.y, pressed_);
        over.relatedObject = oldTarget;
        target->dispatchEvent(over);
    }
}

// The nearest object, from the target upwards, that has button mode and the hand cursor both on
// decides. Callers run this last, so changes made by event handlers already count.
void Stage::updateCursor(const DisplayObjectPtr& target) {
    cursor_ = CursorShape::Arrow;
    for (DisplayObject* o = target.get(); o; o = o->parent()) {
        if (o->buttonMode() && o->useHandCursor()) {
            cursor_ = CursorShape::Hand;
            break;
        }
    }
}

void Stage::pointerDown(double x, double y) {
    pointer_ = {x, y};
    pressed_ = true;
    DisplayObjectPtr target = pointerTargetAt(pointer_);
    // Done before the press is sent, because a touch can land with no move ahead of it; the target
    // then gets its roll over before its mouse down.
    updateOver(target);
    // Set before the event is dispatched, so a handler that calls cancelPress really clears it.
    pressTarget_ = target;
    sendMouse(target, EventType::MOUSE_DOWN, true);
    updateCursor(target);
}

void Stage::pointerUp(double x, double y) {
    pointer_ = {x, y};
    pressed_ = false;
    DisplayObjectPtr target = pointerTargetAt(pointer_);
    updateOver(target);
    sendMouse(target, EventType::MOUSE_UP, true);
    // A click needs the press and the release on the same object. If the pressed one has been
    // destroyed, lock gives null and there is no click.
    if (auto pressedOn = pressTarget_.lock(); pressedOn && pressedOn == target) {
        sendMouse(target, EventType::CLICK, true);
    }
    pressTarget_.reset();
    updateCursor(target);
}

// Sends nothing. A later pointerUp still delivers its mouse up, but with no press target it cannot
// make a click.
void Stage::cancelPress() {
    pressed_ = false;
    pressTarget_.reset();
}

void Stage::letGo() {
    if (!pressed_) return;
    // Cleared before dispatch, so the event reports the button as up and a nested letGo returns at
    // once.
    pressed_ = false;
    pressTarget_.reset();
    DisplayObjectPtr target = pointerTargetAt(pointer_);
    sendMouse(target, EventType::MOUSE_UP, true);
    updateCursor(target);
}

void Stage::pointerMove(double x, double y) {
    pointer_ = {x, y};
    DisplayObjectPtr target = pointerTargetAt(pointer_);
    updateOver(target);
    sendMouse(target, EventType::MOUSE_MOVE, true);
    updateCursor(target);
}

// Keys and text are dispatched on the stage itself, whatever lies under the pointer.
void Stage::keyDown(uint32_t keyCode, uint32_t charCode) {
    KeyboardEvent e(EventType::KEY_DOWN, keyCode, charCode);
    dispatchEvent(e);
}

void Stage::keyUp(uint32_t keyCode, uint32_t charCode) {
    KeyboardEvent e(EventType::KEY_UP, keyCode, charCode);
    dispatchEvent(e);
}

void Stage::textInput(const std::string& text) {
    TextEvent e(EventType::TEXT_INPUT, text);
    dispatchEvent(e);
}

void Stage::setActive(bool active) {
    // Repeated reports of the same state are dropped, so listeners hear one event per change.
    if (active == active_) return;
    active_ = active;
    Event e(active ? EventType::ACTIVATE : EventType::DEACTIVATE);
    dispatchEvent(e);
}

// Adds a parent before its children and does not look at visibility, so hidden clips are gathered
// too. The lists hold strong references, which keep every entry alive while handlers change the
// tree.
void Stage::collectClips(DisplayObject& o, std::vector<std::shared_ptr<DisplayObject>>& clips,
                         std::vector<std::shared_ptr<DisplayObject>>& listeners) {
    auto self = o.weak_from_this().lock();
    if (!self) return;
    if (dynamic_cast<Clip*>(&o)) clips.push_back(self);
    if (o.hasEventListener(EventType::ENTER_FRAME)) listeners.push_back(self);
    if (auto* c = dynamic_cast<Container*>(&o)) {
        for (const auto& k : c->children())
            collectClips(*k, clips, listeners);
    }
}

void Stage::advanceFrame() {
    frames_++;
    // Collected first: clips and listeners added during this frame wait for the next one.
    std::vector<std::shared_ptr<DisplayObject>> clips, listeners;
    collectClips(*this, clips, listeners);
    for (auto& c : clips) {
        // An earlier clip's frame may have taken this one off the stage; it is then skipped. The
        // cast holds because collectClips puts only Clip objects in this list.
        if (c->stage() == this) static_cast<Clip&>(*c).advanceFrame();
    }
    for (auto& l : listeners) {
        if (l.get() != this && l->stage() != this) continue;
        Event e(EventType::ENTER_FRAME);
        // The qualified name calls the EventDispatcher version directly, past any override in a
        // derived class.
        l->EventDispatcher::dispatchEvent(e);
    }
    // The pointer may now be over something else (things moved under it).
}

} // namespace platform
