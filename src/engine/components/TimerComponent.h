// A stopwatch in milliseconds on the host clock that stands still while the component
// (or an owner above it) is inactive and goes on from the same reading when it is active
// again. All arithmetic is unsigned 32-bit, as the host clock wraps.
#pragma once

#include "engine/components/Component.h"

#include <cstdint>

namespace engine {

class TimerComponent : public Component {
public:
    explicit TimerComponent(uint32_t startOffset = 0);

    // While isActive(): host time − resetTime − startTime − inactiveTime; while
    // inactive: lastDeactivateTime − resetTime − startTime.
    uint32_t getTime() const;
    uint32_t time() const { return getTime(); }
    // Restarts the reading from −offset: startTime := offset, no inactive time so far.
    void setTime(uint32_t offset);

protected:
    void onAttach() override;
    void onActivate() override;
    void onDeactivate() override;
    void onEnable() override;
    void onDisable() override;

    uint32_t startTime = 0;
    uint32_t resetTime = 0;
    uint32_t inactiveTime = 0;
    // The host time of the last deactivation, less the inactive time gathered before it.
    uint32_t lastDeactivateTime = 0;

private:
    void pauseClock();
    void resumeClock();
};

} // namespace engine
