// A pointer event for a target, sent through the target so that it travels on the
// channel the target shares with its owner. Carries the live pointer object.
#pragma once

#include "platform/events/Event.h"

#include <memory>

namespace engine {

class TargetComponent;
class InputPointer;

class InputManagerEvent : public platform::Event {
public:
    static constexpr const char* POINTER_DOWN = "vistrel.inputmanager.pointerdownevent";
    static constexpr const char* POINTER_UP = "vistrel.inputmanager.pointerupevent";
    static constexpr const char* POINTER_TAP = "vistrel.inputmanager.pointertapevent";
    static constexpr const char* POINTER_MOVE = "vistrel.inputmanager.pointermoveevent";
    static constexpr const char* POINTER_DRAG = "vistrel.inputmanager.pointerdragevent";
    static constexpr const char* POINTER_OVER = "vistrel.inputmanager.pointeroverevent";
    static constexpr const char* POINTER_OUT = "vistrel.inputmanager.pointeroutevent";
    // Declared for users; neither manager sends them.
    static constexpr const char* POINTER_DRAG_START = "vistrel.inputmanager.pointerdragstartevent";
    static constexpr const char* POINTER_DRAG_END = "vistrel.inputmanager.pointerdragendevent";
    static constexpr const char* CONTAINS_POINTER = "vistrel.inputmanager.containspointer";

    InputManagerEvent(std::string type, std::shared_ptr<TargetComponent> aTarget,
                      std::shared_ptr<InputPointer> aPointer)
        : platform::Event(std::move(type)), targetComponent(std::move(aTarget)),
          inputPointer(std::move(aPointer)) {}

    std::shared_ptr<TargetComponent> targetComponent;
    // The manager's live pointer: it keeps changing after the event was sent.
    std::shared_ptr<InputPointer> inputPointer;
};

} // namespace engine
