// Wall time since the clock was made.
#include "platform/time/RealClock.h"

namespace platform {

// Measures elapsed time on the steady clock, so setting the system's time cannot disturb nowMs(),
// which truncates nowUs() to whole milliseconds; calendarMs() reads the system clock and can jump.
RealClock::RealClock() : start_(std::chrono::steady_clock::now()) {}

uint64_t RealClock::nowMs() const {
    return nowUs() / 1000;
}

int64_t RealClock::calendarMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

uint64_t RealClock::nowUs() const {
    auto elapsed = std::chrono::steady_clock::now() - start_;
    return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
}

} // namespace platform
