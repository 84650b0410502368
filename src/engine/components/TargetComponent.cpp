// The target component: registration with the input manager, key handler, and dragging
// of the owner's body.
#include "engine/components/TargetComponent.h"

#include "engine/components/Body.h"
#include "engine/components/ComponentOwner.h"
#include "engine/gamecore/GameCore.h"
#include "engine/managers/inputmanager/InputManagerEvent.h"
#include "engine/managers/inputmanager/InputPointer.h"
#include "engine/managers/inputmanager/base/BaseInputManager.h"

namespace engine {

// Ties a component to the input manager and, with autoDrag, moves the owner's body along with the
// pointer. Attaching registers the target and listens on the channel; detaching undoes both. A
// press records the distance between pointer and body, and the drag events that follow use it to
// place the body.
TargetComponent::TargetComponent(bool anAutoDrag) : autoDrag(anAutoDrag) {}

void TargetComponent::onKeyDown(const KeyRecord& record) {
    if (keyHandler) keyHandler(record);
}

void TargetComponent::onKeyUp(const KeyRecord& record) {
    if (keyHandler) keyHandler(record);
}

void TargetComponent::onAttach() {
    // Each attach clears the flag, so setIsButton has to be called after attaching to have an
    // effect.
    isButton_ = false;
    auto me = std::static_pointer_cast<TargetComponent>(self());
    if (auto input = GameCore::getInstance()->getInputManager(); input && me) input->addTarget(me);
    Channel channel = getEventDispatcher();
    if (!channel || !me) return;
    channel->addEventListener(InputManagerEvent::POINTER_DOWN, me, &TargetComponent::onPointerDown,
                              false, 0, true);
    channel->addEventListener(InputManagerEvent::POINTER_DRAG, me, &TargetComponent::onPointerDrag,
                              false, 0, true);
    // The channel is remembered so that detaching removes the listeners from the one they were put
    // on, whatever getEventDispatcher() returns by then.
    listenedChannel_ = channel;
}

void TargetComponent::onDetach() {
    if (listenedChannel_) {
        listenedChannel_->removeEventListener(InputManagerEvent::POINTER_DOWN, this,
                                              &TargetComponent::onPointerDown);
        listenedChannel_->removeEventListener(InputManagerEvent::POINTER_DRAG, this,
                                              &TargetComponent::onPointerDrag);
        listenedChannel_.reset();
    }
    auto me = std::static_pointer_cast<TargetComponent>(self());
    if (auto input = GameCore::getInstance()->getInputManager(); input && me)
        input->removeTarget(me);
}

void TargetComponent::onPointerDown(InputManagerEvent& e) {
    if (!autoDrag || !e.inputPointer || !getOwner()) return;
    auto body = getOwner()->getComponentByClass<Body>();
    if (!body) return;
    // The body position is cut to a whole number: pointer 130 and body 100.7 give a delta of 30.
    dragDeltaX = e.inputPointer->x - static_cast<int32_t>(body->x());
    dragDeltaY = e.inputPointer->y - static_cast<int32_t>(body->y());
}

void TargetComponent::onPointerDrag(InputManagerEvent& e) {
    if (!autoDrag || !e.inputPointer || !getOwner()) return;
    auto body = getOwner()->getComponentByClass<Body>();
    if (!body) return;
    // The position is worked out afresh from the pointer rather than added up, so skipped moves
    // cause no drift: with delta 30, a pointer at 150 puts the body at 120.
    body->setXY(e.inputPointer->x - dragDeltaX, e.inputPointer->y - dragDeltaY);
}

} // namespace engine
