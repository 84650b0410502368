// An event waiting in the input manager's queue to be sent through a component at the
// manager's next pulse (dropped then if the component is not active).
#pragma once

#include "platform/events/Event.h"

#include <memory>

namespace engine {

class Component;

class ScheduledEvent {
public:
    ScheduledEvent(std::shared_ptr<Component> aTarget, std::shared_ptr<platform::Event> anEvent)
        : target(std::move(aTarget)), event(std::move(anEvent)) {}

    std::shared_ptr<Component> target;
    std::shared_ptr<platform::Event> event;
};

} // namespace engine
