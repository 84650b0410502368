// The installed clock and timers.
#include "platform/time/Time.h"

#include "platform/Errors.h"
#include "platform/time/RealClock.h"

namespace platform {

namespace {
// Routes the free functions to one installed Time through a non-owning pointer. Without one,
// readings have fallbacks and clearing does nothing, but setting a timer throws.
Time* installedTime = nullptr;
}

Time::Time(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {}

Time::~Time() {
    // A Time that was already replaced must not uninstall its successor.
    if (installedTime == this) installedTime = nullptr;
}

TimerId Time::setTimeout(uint64_t delayMs, std::function<void()> fn) {
    return timers_.setTimeout(nowMs(), delayMs, std::move(fn));
}

Time* Time::installed() {
    return installedTime;
}
void Time::install(Time* time) {
    installedTime = time;
}

uint32_t getTimer() {
    // The cast keeps the low 32 bits: 4294967301 ms reads as 5.
    return installedTime ? static_cast<uint32_t>(installedTime->nowMs()) : 0;
}

int64_t calendarMs() {
    return installedTime ? installedTime->clock().calendarMs() : RealClock().calendarMs();
}

TimerId setTimeout(uint32_t delayMs, std::function<void()> fn) {
    if (!installedTime) throw IllegalOperationError("setTimeout: no clock is installed");
    return installedTime->setTimeout(delayMs, std::move(fn));
}

void clearTimeout(TimerId id) {
    if (installedTime) installedTime->clearTimeout(id);
}

} // namespace platform
