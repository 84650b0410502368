// The stopwatch component: see TimerComponent.h.
#include "engine/components/TimerComponent.h"

#include "platform/time/Time.h"

namespace engine {

TimerComponent::TimerComponent(uint32_t startOffset) {
    setTime(startOffset);
}

// Unsigned subtraction stays right when the host clock wraps: each difference is taken modulo
// 2^32.
uint32_t TimerComponent::getTime() const {
    if (isActive()) return platform::getTimer() - resetTime - startTime - inactiveTime;
    return lastDeactivateTime - resetTime - startTime;
}

void TimerComponent::setTime(uint32_t offset) {
    startTime = offset;
    inactiveTime = 0;
    resetTime = lastDeactivateTime = platform::getTimer();
}

void TimerComponent::onAttach() {
    lastDeactivateTime = platform::getTimer();
}

void TimerComponent::pauseClock() {
    // Taking off the earlier inactive time lets repeated pauses add up. With a reset at 1000,
    // pause at 1500, resume at 1700 (inactiveTime 200) and pause at 2000, this stores 1800, so the
    // stopped reading is 800.
    lastDeactivateTime = platform::getTimer() - inactiveTime;
}

void TimerComponent::resumeClock() {
    // The difference covers this pause and the earlier ones.
    inactiveTime = platform::getTimer() - lastDeactivateTime;
}

void TimerComponent::onActivate() {
    resumeClock();
}
void TimerComponent::onDeactivate() {
    pauseClock();
}
void TimerComponent::onEnable() {
    resumeClock();
}
void TimerComponent::onDisable() {
    pauseClock();
}

} // namespace engine
