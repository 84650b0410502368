// The primary pointer (mouse or first touch) as the input manager tracks it between
// pulses: last stage position in whole pixels, the press state and the motion flags.
#pragma once

#include "platform/geom/Point.h"

#include <cstdint>

namespace engine {

class InputPointer {
public:
    // Press states.
    static constexpr int32_t RELEASED = 0;
    static constexpr int32_t PRESSED = 1;
    static constexpr int32_t JUST_RELEASED = 2;
    static constexpr int32_t JUST_PRESSED = 3;
    // Motion values; named for users, the managers do not use them.
    static constexpr int32_t STOPPED = 0;
    static constexpr int32_t MOVING = 1;
    static constexpr int32_t DRAGGING = 3;

    platform::Point getPosition() const { return {double(x), double(y)}; }

    int32_t x = 0;
    int32_t y = 0;
    int32_t state = RELEASED;
    bool isPressed = false;
    // A move was reported since the last pulse (while pressed, for isDragging).
    bool isMoving = false;
    bool isDragging = false;
    // Not set by the managers.
    bool containsPointer = false;
};

} // namespace engine
