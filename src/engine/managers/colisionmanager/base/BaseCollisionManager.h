// The contract of a collision manager: it tracks collision components and fills each
// one's list of components it touches. The engine ships no concrete manager.
#pragma once

#include "engine/components/Component.h"
#include "platform/Errors.h"

#include <memory>

namespace engine {

class CollisionComponent;

class BaseCollisionManager : public Component {
public:
    virtual void addCollision(const std::shared_ptr<CollisionComponent>& component) {
        (void)component;
        throw platform::Error("addCollision não implantado");
    }
    virtual void removeCollision(const std::shared_ptr<CollisionComponent>& component) {
        (void)component;
        throw platform::Error("removeCollision não implantado");
    }
};

} // namespace engine
