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
    // Calendar time in milliseconds since 1970 (names of files that must not repeat, such
    // as photos). The real clock reads the system's; the virtual clock counts from a fixed
    // day, so a headless run never reads the wall clock and repeats exactly.
    virtual int64_t calendarMs() const = 0;
};

} // namespace platform
