// One-shot timers that belong together (to a scene, a state, a reveal) and end together:
// cancel() forgets every one still pending, and so does the end of the group, so that
// nothing the owner set up happens after it has gone. A timer that fires leaves the group
// before its function runs. Frame thread only, on the installed Time (Time.h).
#pragma once

#include "platform/time/Timers.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class TimerGroup {
public:
    TimerGroup();
    ~TimerGroup();
    TimerGroup(const TimerGroup&) = delete;
    TimerGroup& operator=(const TimerGroup&) = delete;

    // After `delayMs` on the installed Time; throws IllegalOperationError when none is.
    void after(uint32_t delayMs, std::function<void()> fn);
    // Forgets every pending timer of the group.
    void cancel();
    size_t pending() const { return ids->size(); }

private:
    // Shared with the callbacks, which find it gone once the group has ended.
    std::shared_ptr<std::vector<TimerId>> ids;
};

} // namespace platform
