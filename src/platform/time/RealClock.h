// Wall time since the clock was made, from the monotonic system clock.
#pragma once

#include "platform/time/Clock.h"

#include <chrono>

namespace platform {

class RealClock : public Clock {
public:
    RealClock();
    uint64_t nowMs() const override;
    int64_t calendarMs() const override;
    // Finer reading for frame pacing, in microseconds since the clock was made.
    uint64_t nowUs() const;

private:
    std::chrono::steady_clock::time_point start_;
};

} // namespace platform
