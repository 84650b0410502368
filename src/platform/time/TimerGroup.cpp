// Timers that end together: see TimerGroup.h.
#include "platform/time/TimerGroup.h"

#include "platform/time/Time.h"

#include <algorithm>

namespace platform {

TimerGroup::TimerGroup() : ids(std::make_shared<std::vector<TimerId>>()) {}

TimerGroup::~TimerGroup() {
    cancel();
}

void TimerGroup::after(uint32_t delayMs, std::function<void()> fn) {
    std::weak_ptr<std::vector<TimerId>> group = ids;
    auto id = std::make_shared<TimerId>(0);
    *id = setTimeout(delayMs, [group, id, fn = std::move(fn)] {
        auto pending = group.lock();
        if (!pending) return;
        pending->erase(std::remove(pending->begin(), pending->end(), *id), pending->end());
        fn();
    });
    ids->push_back(*id);
}

void TimerGroup::cancel() {
    for (TimerId id : *ids)
        clearTimeout(id); // ignored once the Time is gone: its timers went with it
    ids->clear();
}

} // namespace platform
