// The operations of an input manager: targets, keys, the pointer and the queue of events
// delivered at its next pulse. Every operation raises its " não implantado" message here.
#pragma once

#include "engine/components/Component.h"
#include "platform/Errors.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class Event;
}

namespace engine {

class TargetComponent;
class InputPointer;

class BaseInputManager : public Component {
public:
    // Registers a target, removing it first when it is there.
    virtual void addTarget(const std::shared_ptr<TargetComponent>& target) {
        (void)target;
        throw platform::Error("addTarget não implantado");
    }
    virtual void removeTarget(const std::shared_ptr<TargetComponent>& target) {
        (void)target;
        throw platform::Error("removeTarget não implantado");
    }
    virtual bool hasTarget(const std::shared_ptr<TargetComponent>& target) {
        (void)target;
        throw platform::Error("hasTarget não implantado");
    }
    // Consumes a key press.
    virtual bool getKeyPressed(uint32_t keyCode) {
        (void)keyCode;
        throw platform::Error("getKeyPressed não implantado");
    }
    virtual bool keyIsPressed(uint32_t keyCode) {
        (void)keyCode;
        throw platform::Error("keyIsPressed não implantado");
    }
    virtual std::shared_ptr<InputPointer> getPointer() {
        throw platform::Error("getPointer não implantado");
    }
    virtual std::vector<std::shared_ptr<InputPointer>> getCurrentPointers() {
        throw platform::Error("getCurrentPointers não implantado");
    }
    // Sends the event through the component at the next pulse.
    virtual void scheduleEvent(const std::shared_ptr<Component>& component,
                               std::shared_ptr<platform::Event> event) {
        (void)component;
        (void)event;
        throw platform::Error("scheduleEvent");
    }
    // Forgets targets, keys, the queue and the pointer state.
    virtual void reset() { throw platform::Error("reset não implantado"); }
};

} // namespace engine
