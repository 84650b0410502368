// The source of "milliseconds since start". The program installs one clock (through
// Time): a real clock in a window, a virtual clock that the headless host advances.
#pragma once

#include <cstdint>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since the clock was made; never goes back.
    virtual uint64_t nowMs() const = 0;
};

} // namespace platform
