// A sprite with a timeline: numbered frames from 1, labels, children present on frame
// ranges with keyframed transforms, and frame actions (stop, notice, remove-self). A
// playing clip advances one frame per stage frame while it is on the stage and loops
// after its last frame. Entering a frame places and removes the timeline's children,
// applies their keyframes and then runs the frame's actions and scripts, once for each
// frame entered (going to the frame the clip already shows enters nothing).
#pragma once

#include "platform/display/Sprite.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct Keyframe {
    int frame = 1;
    std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
    bool tween = false; // tween linearly towards the next keyframe
};

struct TimelineChild {
    std::string name;   // instance name given to the created object
    int firstFrame = 1; // present from this frame
    int lastFrame = 1;  // to this frame, inclusive
    std::function<DisplayObjectPtr()> create;
    std::vector<Keyframe> keyframes; // sorted by frame
};

struct FrameAction {
    enum class Kind { Stop, Notice, RemoveSelf } kind = Kind::Stop;
    int frame = 1;
    std::string notice; // for Notice: the event type sent (bubbling)
};

// A timeline description, shared by every clip made from the same class. Children are
// listed bottom to top.
struct Timeline {
    int totalFrames = 1;
    std::vector<std::pair<std::string, int>> labels; // label, frame
    std::vector<TimelineChild> children;
    std::vector<FrameAction> actions;
};

class Clip : public Sprite {
public:
    Clip();
    explicit Clip(std::shared_ptr<const Timeline> timeline);

    // Replaces the timeline and enters its frame 1 (children placed, actions run).
    void setTimeline(std::shared_ptr<const Timeline> timeline);
    const std::shared_ptr<const Timeline>& timeline() const { return timeline_; }

    int currentFrame() const { return currentFrame_; }
    int totalFrames() const;
    // The label of the current frame, or none.
    std::optional<std::string> currentFrameLabel() const;
    // The label of the nearest labelled frame at or before the current one, or none.
    std::optional<std::string> currentLabel() const;
    bool hasLabel(std::string_view label) const;
    // The frame of a label; throws ArgumentError naming the label and the clip.
    int frameOfLabel(std::string_view label) const;
    bool isPlaying() const { return playing_; }

    void play();
    void stop();
    // Frame numbers are clamped to 1..totalFrames.
    void gotoAndPlay(int frame);
    void gotoAndStop(int frame);
    void gotoAndPlay(std::string_view label);
    void gotoAndStop(std::string_view label);
    void nextFrame();
    void prevFrame();

    // A script of code run every time the frame is entered, after its actions.
    // Replaces an earlier script of that frame; an empty function removes it.
    void addFrameScript(int frame, std::function<void()> script);

    // One stage frame: a playing clip moves to its next frame (or back to 1).
    void advanceFrame();

    const char* typeName() const override { return "Clip"; }

protected:
    void childRemoved(DisplayObject* child) override;

private:
    void enterFrame(int frame);
    void placeChildren(int frame);
    static void applyKeyframes(DisplayObject& obj, const TimelineChild& entry, int frame);
    void runActions(int frame);

    std::shared_ptr<const Timeline> timeline_;
    int currentFrame_ = 1;
    bool playing_ = true;
    // The live object of each timeline child (index into timeline_->children).
    std::vector<std::weak_ptr<DisplayObject>> placed_;
    std::map<int, std::function<void()>> scripts_;
};

using ClipPtr = std::shared_ptr<Clip>;

} // namespace platform
