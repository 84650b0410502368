// The answer to every press of a child: whatever control the finger lands on plays the
// soft tap sound and gives a short squash about its centre, so that no press goes
// unanswered, also where the control's own answer comes later (a walk, a window). It
// listens on the stage in the capture phase, before any window stops the report, and
// does not change what a press does.
#pragma once

#include "platform/display/Stage.h"
#include "platform/events/EventDispatcher.h"

#include <memory>
#include <vector>

namespace game {

class PressFeedback {
public:
    static constexpr int SQUASH_FRAMES = 6;
    static constexpr double SQUASH_DEPTH = 0.1; // the control shrinks by this share at most

    explicit PressFeedback(platform::StagePtr stage);
    ~PressFeedback();
    PressFeedback(const PressFeedback&) = delete;
    PressFeedback& operator=(const PressFeedback&) = delete;

    // Controls squashing now.
    size_t active() const { return squashes.size(); }

private:
    struct Squash {
        std::weak_ptr<platform::DisplayObject> object;
        double x, y, scaleX, scaleY; // as the control stood before the press
        platform::Point pivot;       // its centre, in its parent's coordinates
        int frame = 0;
    };
    void onPress(platform::Event& e);
    void onFrame(platform::Event&);

    platform::StagePtr stage;
    platform::ListenerId pressListener = 0, frameListener = 0;
    std::vector<Squash> squashes;
};

} // namespace game
