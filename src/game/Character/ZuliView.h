// The club's mascot: one of four pose clips of the mascot library in a holder that is the
// view's content, optionally with the characters' dark outline as a bitmap beneath it.
#pragma once

#include "engine/components/ViewComponent.h"
#include "game/contracts/MascotContract.h"

#include "platform/display/Clip.h"
#include "platform/display/Container.h"

#include <memory>
#include <string>

namespace game {

class ZuliView : public engine::ViewComponent {
public:
    static constexpr const char* POSE_1 = mascot::POSE_1;
    static constexpr const char* POSE_2 = mascot::POSE_2;
    static constexpr const char* POSE_3 = mascot::POSE_3;
    static constexpr const char* POSE_4 = mascot::POSE_4;
    static constexpr const char* LIBRARY = mascot::LIBRARY;
    // The outline bitmap's instance name (a second rendering replaces the first).
    static constexpr const char* OUTLINE_BITMAP = "bitZuli";

    // The first pose is placed at (x, y); later poses start at (0, 0). With a parent the
    // holder moves into it.
    explicit ZuliView(int x = 0, int y = 0, std::shared_ptr<platform::Container> parent = nullptr);

    // Shows the pose (a class name of the mascot library), outlined when the outline is on.
    void setActivePose(const std::string& pose);
    // The mouth opens and shuts while the club's voice speaks (Voice::isSpeaking), and
    // rests otherwise.
    static constexpr int MOUTH_FRAMES = 4; // frames of each open and shut
    bool isTalking() const { return talking; }
    // The same for a pose clip shown without a view (the welcome card's mascot): the mouth
    // at `frame` frames into speaking, or at rest.
    static void moveMouth(platform::Clip& pose, bool speaking, int frame);

    // true, when it was false, renders the outline now; the value holds for later poses.
    void lineFilter(bool on);
    bool getLineFilter() const { return _lineFilter; }

    std::string currPose = POSE_1;
    std::shared_ptr<platform::Clip> currSkin;    // the current pose clip
    std::shared_ptr<platform::Container> holder; // holds the pose clip; the view's content

protected:
    void onUpdate() override;
    void renderOutline();

    bool _lineFilter = false;
    bool talking = false;
    int talkFrame = 0;
};

using ZuliViewPtr = std::shared_ptr<ZuliView>;

} // namespace game
