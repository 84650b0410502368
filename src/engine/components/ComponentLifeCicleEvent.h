// The life-cycle events of components: attached to and detached from an owner, and the
// owner's own attached and detached notices. They do not bubble and cannot be cancelled.
#pragma once

#include "platform/events/Event.h"

#include <memory>

namespace engine {

class Component;

class ComponentLifeCicleEvent : public platform::Event {
public:
    static constexpr const char* COMPONENT_ATTACHED =
        "vistrel.engine.components.componentattachedevent";
    static constexpr const char* COMPONENT_DETACHED =
        "vistrel.engine.components.componentdetachedevent";
    static constexpr const char* OWNER_ATTACHED = "vistrel.engine.components.ownerattachedevent";
    static constexpr const char* OWNER_DETACHED = "vistrel.engine.components.ownerdetachedevent";

    ComponentLifeCicleEvent(std::string type, std::shared_ptr<Component> aComponent)
        : platform::Event(std::move(type)), component(std::move(aComponent)) {}

    // The component attached or detached; for the owner events, the owner itself. None
    // only when the component is not held by a shared pointer (never in the engine).
    std::shared_ptr<Component> component;
};

} // namespace engine
