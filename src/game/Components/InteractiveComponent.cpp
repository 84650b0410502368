// The hover animation of a world-map clip: see InteractiveComponent.h.
#include "game/Components/InteractiveComponent.h"

#include "game/PirulandaUtil/ClubSounds.h"
#include "game/contracts/SoundContract.h"
#include "platform/Errors.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/Sprite.h"

namespace game {

InteractiveComponent::InteractiveComponent(platform::ClipPtr aClip) : clip(std::move(aClip)) {
    if (!clip) throw platform::ArgumentError("InteractiveComponent: o clipe não pode ser nulo");
}

// The listeners capture this, and the hit area can outlive the component inside the clip, so they
// must be removed here even if no detach came first.
InteractiveComponent::~InteractiveComponent() {
    stopListening();
}

void InteractiveComponent::prepare() {
    takeHitArea();
    hitArea->setAlpha(0);
    setToLabel(labelIdle);
}

void InteractiveComponent::onAttach() {
    interactive = true;
    // Does nothing when prepare() has already taken the hit area, so the shape is never wrapped
    // twice.
    takeHitArea();
    hitArea->setAlpha(0);
    overListener = hitArea->addEventListener(platform::EventType::ROLL_OVER,
                                             [this](platform::Event& e) { onPointerArrives(e); });
    outListener = hitArea->addEventListener(platform::EventType::ROLL_OUT,
                                            [this](platform::Event& e) { onPointerLeaves(e); });
    setToLabel(labelIdle);
}

void InteractiveComponent::onDetach() {
    stopListening();
}

void InteractiveComponent::stopListening() {
    if (!hitArea) return;
    if (overListener) hitArea->removeEventListener(overListener);
    if (outListener) hitArea->removeEventListener(outListener);
    // Zero means not listening, so the destructor can repeat the call after a detach without
    // removing anything twice.
    overListener = outListener = 0;
}

void InteractiveComponent::takeHitArea() {
    if (hitArea) return;
    // The shape is looked up on its own frame, so the clip is left standing there; both callers
    // follow with setToLabel(labelIdle).
    clip->gotoAndStop(labelHitArea);
    platform::DisplayObjectPtr first = clip->getChildAt(0);
    if (!first)
        throw platform::ArgumentError("InteractiveComponent: o quadro " + labelHitArea + " de " +
                                      clip->name() + " não tem área de toque");
    if (first->isInteractive()) {
        hitArea = first;
        return;
    }
    // A plain shape gets no pointer reports of its own (they go to its container), so it
    // is wrapped in a sprite that does; the wrapper takes the shape's place and name.
    auto wrapper = std::make_shared<platform::Sprite>();
    wrapper->setName(first->name());
    clip->removeChild(first);
    wrapper->addChild(first);
    clip->addChildAt(wrapper, 0);
    hitArea = wrapper;
}

void InteractiveComponent::setToLabel(const std::string& aLabel) {
    label = aLabel;
    if (label == labelOverIn && !soundOver.empty()) ClubSounds::playSoundEffect(soundOver);
    clip->gotoAndStop(label);
    // Adding it again after the jump keeps it on the new frame and puts it last, so
    // checkAnimationEnd meets the state's animation first even if the hit area is itself a clip.
    if (hitArea) clip->addChild(hitArea);
}

void InteractiveComponent::onPointerArrives(platform::Event&) {
    if (!interactive) return;
    // An end noted in an earlier state would otherwise cut the coming-in short at the next update.
    animationEnded = false;
    isOver = true;
    setToLabel(labelOverIn);
}

void InteractiveComponent::onPointerLeaves(platform::Event&) {
    if (!interactive) return;
    animationEnded = false;
    // The label stays as it is: onUpdate plays the way out once the clip is in its hold state, so
    // leaving never breaks off the coming-in.
    isOver = false;
}

void InteractiveComponent::onUpdate() {
    // While the pointer stays, the hold state is left alone. If it leaves during the hold, the
    // hold animation first runs to its last frame, then the going-out starts.
    if (!isOver && label == labelOverHold) {
        checkAnimationEnd();
        if (animationEnded) {
            // The next block runs in this same update with the label now labelOverOut; a flag
            // still set would send the clip straight to idle and skip the going-out.
            animationEnded = false;
            setToLabel(labelOverOut);
        }
    }
    if (label == labelOverIn || label == labelOverOut) {
        checkAnimationEnd();
        if (animationEnded) setToLabel(label == labelOverIn ? labelOverHold : labelIdle);
    }
}

// Only raises the flag and never clears it; callers reset it. The first child that is a clip
// decides, and a one-frame clip counts as ended at once. Without a child clip the flag keeps its
// value.
void InteractiveComponent::checkAnimationEnd() {
    for (const auto& child : clip->children()) {
        if (auto animation = std::dynamic_pointer_cast<platform::Clip>(child)) {
            if (animation->currentFrame() == animation->totalFrames()) animationEnded = true;
            return;
        }
    }
}

} // namespace game
