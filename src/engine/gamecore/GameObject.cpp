// The game object's own event channel.
#include "engine/gamecore/GameObject.h"

namespace engine {

GameObject::GameObject() {
    eventDispatcher = std::make_shared<platform::EventDispatcher>();
}

} // namespace engine
