// The answer to every press of a child: whatever control the finger lands on plays the
// soft tap sound and flashes a glowing ring that swells and fades around it, so that no
// press goes unanswered, also where the control's own answer comes later (a walk, a
// window). It listens on the stage in the capture phase, before any window stops the
// report. It never touches the control itself (code may read its place at the press) and
// the ring takes no pointer input.
#pragma once

#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/EventDispatcher.h"

#include <memory>
#include <vector>

namespace game {

class PressFeedback {
public:
    static constexpr int RING_FRAMES = 8;
    static constexpr double RING_GROWTH = 0.18; // the ring ends this share larger
    // A control larger than this share of the stage is a work area: its press sounds, but
    // gets no ring.
    static constexpr double WORK_AREA_SHARE = 0.25;

    explicit PressFeedback(platform::StagePtr stage);
    ~PressFeedback();
    PressFeedback(const PressFeedback&) = delete;
    PressFeedback& operator=(const PressFeedback&) = delete;

    // The rings on the stage now.
    const std::vector<std::shared_ptr<platform::Sprite>>& rings() const { return rings_; }

private:
    void onPress(platform::Event& e);
    void onFrame(platform::Event&);

    platform::StagePtr stage;
    platform::ListenerId pressListener = 0, frameListener = 0;
    std::vector<std::shared_ptr<platform::Sprite>> rings_;
    std::vector<int> ages;
};

} // namespace game
