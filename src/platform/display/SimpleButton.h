// A button with up, over, down and hit states. It shows one state object as its only
// child and switches it as the pointer enters, presses, releases and leaves; the hit
// state (the up state when none) is what the pointer is tested against. It requests the
// hand cursor unless useHandCursor is off.
#pragma once

#include "platform/display/Container.h"

namespace platform {

class SimpleButton : public Container {
public:
    enum class State { Up, Over, Down };

    SimpleButton(DisplayObjectPtr up = nullptr, DisplayObjectPtr over = nullptr,
                 DisplayObjectPtr down = nullptr, DisplayObjectPtr hit = nullptr);

    DisplayObjectPtr upState() const { return up_; }
    DisplayObjectPtr overState() const { return over_; }
    DisplayObjectPtr downState() const { return down_; }
    DisplayObjectPtr hitTestState() const { return hit_; }
    void setUpState(DisplayObjectPtr s);
    void setOverState(DisplayObjectPtr s);
    void setDownState(DisplayObjectPtr s);
    void setHitTestState(DisplayObjectPtr s);

    bool enabled() const { return enabled_; }
    void setEnabled(bool v);
    State state() const { return state_; }
    void setState(State s);

    Rect contentBounds() const override;
    const char* typeName() const override { return "SimpleButton"; }

protected:
    bool hitTestTree(Point stage, bool shapeFlag) const override;

private:
    void onOver(Event&);
    void onOut(Event&);
    void onDown(Event&);
    void onUp(Event&);
    void show(const DisplayObjectPtr& s);
    DisplayObjectPtr up_, over_, down_, hit_;
    bool enabled_ = true;
    bool pressed_ = false;
    bool pointerOver_ = false;
    State state_ = State::Up;
};

} // namespace platform
