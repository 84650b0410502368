// One-shot timers in milliseconds. A timer set at time T with delay D is due at T + D
// and runs at the first pass at or after that time, never within the pass in which it
// was set (so a timer that sets a timer of delay 0 cannot starve the frame). Due timers
// run in due order, ties in the order they were set. The host runs the passes on the
// frame thread at the start of every tick.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace platform {

using TimerId = uint64_t; // 0 is never a timer

class Timers {
public:
    using Callback = std::function<void()>;
    // Runs one callback; the host passes one that catches what the callback raises.
    using Invoker = std::function<void(const Callback&)>;

    TimerId setTimeout(uint64_t nowMs, uint64_t delayMs, Callback fn);
    // Forgets a pending timer; an id that is not pending is ignored. Answers whether it was.
    bool clearTimeout(TimerId id);
    // Runs every timer due at nowMs that was pending when the pass began. A callback may
    // set and clear timers, including ones due in this pass (a cleared one does not run).
    void runDue(uint64_t nowMs, const Invoker& invoke);
    // Runs every timer due at nowMs, calling them directly.
    void runDue(uint64_t nowMs);

    size_t pending() const { return byId_.size(); }
    // The due time of the earliest pending timer, or none.
    bool nextDue(uint64_t& dueMs) const;

private:
    using Key = std::pair<uint64_t, TimerId>; // due time, id
    std::map<Key, Callback> byDue_;
    std::map<TimerId, uint64_t> byId_; // id to due time
    TimerId nextId_ = 1;
};

} // namespace platform
