// The hover animation of a clip on the world map (places, game spots, decorations):
// resting, coming in, holding and going out, with a sound when the pointer arrives.
// At each state label the clip's first child clip is that state's animation; the frame
// "hitArea" holds the hit shape as its first child, which is carried over every label.
#pragma once

#include "engine/components/Component.h"
#include "game/contracts/WorldMapContract.h"
#include "platform/display/Clip.h"
#include "platform/events/EventDispatcher.h"

#include <memory>
#include <string>

namespace game {

class InteractiveComponent : public engine::Component {
public:
    explicit InteractiveComponent(platform::ClipPtr clip);
    ~InteractiveComponent() override;

    // Takes the hit shape and stands the clip at rest now, before the attach, which then
    // finds the clip as it left it: a scene built ahead of its entrance shows the children
    // it will have, and keeps what was rasterised of them.
    void prepare();

    // Remembers the label, plays soundOver when it is labelOverIn, sends the clip to the
    // label and stops there, and puts the hit shape back on top of the clip's children.
    void setToLabel(const std::string& label);

    std::string labelIdle = worldmap::LABEL_IDLE;
    std::string labelOverIn = worldmap::LABEL_OVER_IN;
    std::string labelOverHold = worldmap::LABEL_OVER_HOLD;
    std::string labelOverOut = worldmap::LABEL_OVER_OUT;
    std::string labelHitArea = worldmap::LABEL_HIT_AREA;
    // A library sound name; empty for none.
    std::string soundOver;

    const platform::ClipPtr& getClip() const { return clip; }
    const platform::DisplayObjectPtr& getHitArea() const { return hitArea; }
    const std::string& currentLabel() const { return label; }
    bool isOver = false;
    bool animationEnded = false;
    bool interactive = false;

protected:
    void onAttach() override;
    void onDetach() override;
    void onEnable() override { interactive = true; }
    void onDisable() override { interactive = false; }
    void onUpdate() override;

private:
    void takeHitArea();
    void onPointerArrives(platform::Event&);
    void onPointerLeaves(platform::Event&);
    void checkAnimationEnd();
    void stopListening();

    platform::ClipPtr clip;
    platform::DisplayObjectPtr hitArea;
    std::string label;
    platform::ListenerId overListener = 0;
    platform::ListenerId outListener = 0;
};

} // namespace game
