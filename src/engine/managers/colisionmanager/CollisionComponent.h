// A component that a collision manager tracks: it keeps the list of the components it
// touches (filled by the manager) and, on each pulse while that list is not empty,
// announces IS_COLLISION on its channel. No concrete manager ships with the engine.
#pragma once

#include "engine/components/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class CollisionComponent : public Component {
public:
    CollisionComponent() = default;

    // The list itself: the manager fills and empties it.
    std::vector<std::shared_ptr<CollisionComponent>>& getCollisions() { return collisions; }

    // A grouping number for the manager's use.
    int32_t layer = 0;

protected:
    // Register with (and unregister from) the core's collision manager, if there is one.
    void onAttach() override;
    void onDetach() override;
    void onUpdate() override;

    std::vector<std::shared_ptr<CollisionComponent>> collisions;
};

} // namespace engine
