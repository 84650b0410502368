// How many display objects a tree holds: what a leak of objects makes grow.
#pragma once

#include "platform/display/Container.h"

#include <cstddef>

namespace testsupport {

inline size_t treeSize(const platform::DisplayObject& object) {
    size_t n = 1;
    if (const auto* c = dynamic_cast<const platform::Container*>(&object))
        for (const auto& child : c->children())
            n += treeSize(*child);
    return n;
}

} // namespace testsupport
