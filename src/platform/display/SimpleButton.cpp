// Button states follow the pointer: over on entry, down on press, back on release.
#include "platform/display/SimpleButton.h"

namespace platform {

// Shows one of its state objects as its only child and swaps it as pointer events arrive. Roll and
// press handlers record where the pointer is and whether it is down, then setState picks the
// object and show puts it in the tree. Hit testing ignores the shown child and uses the hit or up
// state, so the active area stays put while the picture changes.
SimpleButton::SimpleButton(DisplayObjectPtr up, DisplayObjectPtr over, DisplayObjectPtr down,
                           DisplayObjectPtr hit)
    : up_(std::move(up)), over_(std::move(over)), down_(std::move(down)), hit_(std::move(hit)) {
    setMouseChildren(false);
    setButtonMode(true);
    addEventListener(EventType::ROLL_OVER, this, &SimpleButton::onOver);
    addEventListener(EventType::ROLL_OUT, this, &SimpleButton::onOut);
    addEventListener(EventType::MOUSE_DOWN, this, &SimpleButton::onDown);
    addEventListener(EventType::MOUSE_UP, this, &SimpleButton::onUp);
    show(up_);
}

// Returns early when s is already the sole child, so it is not removed and added again; a null s
// leaves the button empty.
void SimpleButton::show(const DisplayObjectPtr& s) {
    if (numChildren() == 1 && getChildAt(0) == s) return;
    removeChildren();
    if (s) addChild(s);
}

// A missing down or over object falls back to the up object, but state_ still keeps the state
// asked for, so an object supplied later can take its place.
void SimpleButton::setState(State s) {
    state_ = s;
    const DisplayObjectPtr& wanted = s == State::Down   ? (down_ ? down_ : up_)
                                     : s == State::Over ? (over_ ? over_ : up_)
                                                        : up_;
    show(wanted);
}

void SimpleButton::setUpState(DisplayObjectPtr s) {
    up_ = std::move(s);
    setState(state_);
}
void SimpleButton::setOverState(DisplayObjectPtr s) {
    over_ = std::move(s);
    setState(state_);
}
void SimpleButton::setDownState(DisplayObjectPtr s) {
    down_ = std::move(s);
    setState(state_);
}
// No setState call here: the hit object serves hit testing and is not among the pictures setState
// chooses from.
void SimpleButton::setHitTestState(DisplayObjectPtr s) {
    hit_ = std::move(s);
}

void SimpleButton::setEnabled(bool v) {
    enabled_ = v;
    if (!v) setState(State::Up);
}

void SimpleButton::onOver(Event&) {
    pointerOver_ = true;
    // A press that left the button and came back shows down, not over.
    if (enabled_) setState(pressed_ ? State::Down : State::Over);
}
void SimpleButton::onOut(Event&) {
    pointerOver_ = false;
    if (enabled_) setState(State::Up);
}
void SimpleButton::onDown(Event&) {
    pressed_ = true;
    if (enabled_) setState(State::Down);
}
void SimpleButton::onUp(Event&) {
    pressed_ = false;
    if (enabled_) setState(pointerOver_ ? State::Over : State::Up);
}

Rect SimpleButton::contentBounds() const {
    return {};
}

bool SimpleButton::hitTestTree(Point stage, bool shapeFlag) const {
    if (!visible()) return false;
    const DisplayObjectPtr& area = hit_ ? hit_ : up_;
    if (!area) return false;
    // When the area is the shown child, stage coordinates suit it as they are.
    if (area->parent() == this) return area->hitTestPoint(stage.x, stage.y, shapeFlag);
    // A hit state outside the tree has no parent: its root space is the button's space.
    Point local = concatenatedMatrix().inverted().apply(stage);
    return area->hitTestPoint(local.x, local.y, shapeFlag);
}

} // namespace platform
