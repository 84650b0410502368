// The base of self-contained objects (windows, groups of pieces) that need an event space
// of their own: its children share its channel, so their events stay inside it.
#pragma once

#include "engine/components/ComponentOwner.h"

namespace engine {

class GameObject : public ComponentOwner {
public:
    GameObject();
};

} // namespace engine
