// Sent by a collision component on its channel while it touches other components.
#pragma once

#include "platform/events/Event.h"

#include <memory>

namespace engine {

class CollisionComponent;

class CollisionManagerEvent : public platform::Event {
public:
    static constexpr const char* IS_COLLISION = "vistrel.events.collisionmanager_is_collision";

    CollisionManagerEvent(std::string type, std::shared_ptr<CollisionComponent> aCollider)
        : platform::Event(std::move(type)), collider(std::move(aCollider)) {}

    std::shared_ptr<CollisionComponent> collider;
};

} // namespace engine
