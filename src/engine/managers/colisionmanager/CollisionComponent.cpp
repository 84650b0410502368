// The collision component: registration with the core's collision manager and the
// per-pulse notice while it touches something.
#include "engine/managers/colisionmanager/CollisionComponent.h"

#include "engine/gamecore/GameCore.h"
#include "engine/managers/colisionmanager/CollisionManagerEvent.h"
#include "engine/managers/colisionmanager/base/BaseCollisionManager.h"

namespace engine {

void CollisionComponent::onAttach() {
    // Without an installed collision manager there is nothing to register with.
    auto me = std::static_pointer_cast<CollisionComponent>(self());
    if (auto manager = GameCore::getInstance()->getCollisionManager(); manager && me)
        manager->addCollision(me);
}

void CollisionComponent::onDetach() {
    auto me = std::static_pointer_cast<CollisionComponent>(self());
    if (auto manager = GameCore::getInstance()->getCollisionManager(); manager && me)
        manager->removeCollision(me);
}

void CollisionComponent::onUpdate() {
    if (collisions.empty()) return;
    dispatchEvent(CollisionManagerEvent(CollisionManagerEvent::IS_COLLISION,
                                        std::static_pointer_cast<CollisionComponent>(self())));
}

} // namespace engine
