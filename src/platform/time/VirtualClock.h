// A clock that moves only when told to: the headless host advances it by one frame
// (1000/30 ms) per tick, so a run with a script and a seed is repeatable to the
// millisecond. Time is kept in exact thirds-of-frames so 30 ticks make exactly 1000 ms.
#pragma once

#include "platform/time/Clock.h"

namespace platform {

class VirtualClock : public Clock {
public:
    // 2026-01-01 00:00:00 UTC: the day every virtual run starts on.
    static constexpr int64_t CALENDAR_START_MS = 1767225600000;

    // The reading is floor(elapsed), with elapsed kept exactly as a fraction.
    uint64_t nowMs() const override { return micros_ / 1000; }
    // CALENDAR_START + nowMs().
    int64_t calendarMs() const override { return CALENDAR_START_MS + int64_t(nowMs()); }
    // Advances by whole frames of the given rate (30 by default).
    void advanceFrames(uint64_t frames = 1, unsigned framesPerSecond = 30);
    void advanceMs(uint64_t ms) { micros_ += ms * 1000; }

private:
    uint64_t micros_ = 0;    // whole microseconds
    uint64_t remainder_ = 0; // of a microsecond, in units of 1/framesPerSecond
};

} // namespace platform
