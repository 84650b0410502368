// The program's time: the installed clock, the one-shot timers and the frame count.
// The host makes one Time and installs it for its lifetime; engine and game code reach it
// through the free functions below (getTimer, setTimeout, clearTimeout), which act on the
// installed instance. Everything here runs on the frame thread only.
#pragma once

#include "platform/time/Clock.h"
#include "platform/time/Timers.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

class Time {
public:
    explicit Time(std::unique_ptr<Clock> clock);
    ~Time();
    Time(const Time&) = delete;
    Time& operator=(const Time&) = delete;

    // Milliseconds since start, as the clock reads now (the real clock moves during a tick).
    uint64_t nowMs() const { return clock_->nowMs(); }
    Clock& clock() { return *clock_; }

    TimerId setTimeout(uint64_t delayMs, std::function<void()> fn);
    void clearTimeout(TimerId id) { timers_.clearTimeout(id); }
    Timers& timers() { return timers_; }

    // Ticks run so far; the host counts one at the start of every tick.
    uint64_t frame() const { return frame_; }
    void countFrame() { ++frame_; }

    // The installed instance: the one the free functions use. None until a host installs
    // one. Installing replaces the previous one; a Time uninstalls itself when destroyed.
    static Time* installed();
    static void install(Time* time);

private:
    std::unique_ptr<Clock> clock_;
    Timers timers_;
    uint64_t frame_ = 0;
};

// Milliseconds since the program started (0 when no Time is installed). Wraps at 2^32 as
// the engine's unsigned arithmetic expects.
uint32_t getTimer();
// Calendar milliseconds since 1970 from the installed clock (Clock::calendarMs); the
// system's own when no Time is installed.
int64_t calendarMs();
// A one-shot timer on the installed Time; throws IllegalOperationError when none is.
TimerId setTimeout(uint32_t delayMs, std::function<void()> fn);
// Forgets a pending timer; an id that is not pending is ignored.
void clearTimeout(TimerId id);

} // namespace platform
