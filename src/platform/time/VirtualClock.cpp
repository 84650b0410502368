// A clock advanced by the headless host.
#include "platform/time/VirtualClock.h"

namespace platform {

void VirtualClock::advanceFrames(uint64_t frames, unsigned framesPerSecond) {
    // 1'000'000 / fps microseconds per frame, carrying the remainder so that no drift
    // builds up over a long run (18000 frames are exactly 600000 ms).
    uint64_t total = frames * 1'000'000 + remainder_;
    micros_ += total / framesPerSecond;
    remainder_ = total % framesPerSecond;
}

} // namespace platform
