// One-shot timers in due order.
#include "platform/time/Timers.h"

namespace platform {

TimerId Timers::setTimeout(uint64_t nowMs, uint64_t delayMs, Callback fn) {
    TimerId id = nextId_++;
    uint64_t due = nowMs + delayMs;
    byDue_.emplace(Key{due, id}, std::move(fn));
    byId_.emplace(id, due);
    return id;
}

bool Timers::clearTimeout(TimerId id) {
    auto it = byId_.find(id);
    if (it == byId_.end()) return false;
    byDue_.erase(Key{it->second, id});
    byId_.erase(it);
    return true;
}

void Timers::runDue(uint64_t nowMs, const Invoker& invoke) {
    // Ids grow with every setTimeout: timers set during this pass have ids at or above
    // this limit and wait for the next pass.
    TimerId limit = nextId_;
    for (;;) {
        auto it = byDue_.begin();
        while (it != byDue_.end() && it->first.first <= nowMs && it->first.second >= limit)
            ++it;
        if (it == byDue_.end() || it->first.first > nowMs) return;
        Callback fn = std::move(it->second);
        byId_.erase(it->first.second);
        byDue_.erase(it);
        invoke(fn);
    }
}

void Timers::runDue(uint64_t nowMs) {
    runDue(nowMs, [](const Callback& fn) { fn(); });
}

bool Timers::nextDue(uint64_t& dueMs) const {
    if (byDue_.empty()) return false;
    dueMs = byDue_.begin()->first.first;
    return true;
}

} // namespace platform
