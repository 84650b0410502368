// The scheduler component: see SchedulerComponent.h.
#include "engine/components/SchedulerComponent.h"

#include <algorithm>

namespace engine {

// Pending tasks are pairs of a shared handle and a due time, appended here and run from onUpdate.
// The handle's address is the task's identity: find, isPending and clearTimeOut all match on it.
// After a run, the interval decides whether the entry is dropped or given a new due time.
SchedulerComponent::TaskPtr SchedulerComponent::schedule(std::function<void()> func, uint32_t delay,
                                                         uint32_t interval) {
    auto task = std::make_shared<Task>();
    task->func = std::move(func);
    task->interval = interval;
    scheduledTimeouts.emplace_back(task, time() + delay);
    return task;
}

std::pair<SchedulerComponent::TaskPtr, uint32_t>* SchedulerComponent::find(const Task* task) {
    for (auto& entry : scheduledTimeouts)
        if (entry.first.get() == task) return &entry;
    return nullptr;
}

bool SchedulerComponent::isPending(const TaskPtr& task) const {
    return std::any_of(scheduledTimeouts.begin(), scheduledTimeouts.end(),
                       [&](const auto& entry) { return entry.first == task; });
}

void SchedulerComponent::clearTimeOut(const TaskPtr& task) {
    std::erase_if(scheduledTimeouts, [&](const auto& entry) { return entry.first == task; });
}

void SchedulerComponent::resetIntervals() {
    uint32_t now = time();
    // One-shot tasks, with interval 0, keep the due time they had.
    for (auto& [task, due] : scheduledTimeouts)
        if (task->interval > 0) due = now + task->interval;
}

void SchedulerComponent::clean() {
    isClean = true;
    scheduledTimeouts.clear();
}

void SchedulerComponent::onUpdate() {
    uint32_t now = time();
    // Callbacks may add, clear or clean tasks: walk a copy and re-check each entry.
    std::vector<TaskPtr> snapshot;
    snapshot.reserve(scheduledTimeouts.size());
    for (const auto& entry : scheduledTimeouts)
        snapshot.push_back(entry.first);
    for (const TaskPtr& task : snapshot) {
        auto* entry = find(task.get());
        // The comparison is strict: a task scheduled at 1000 with delay 200 is skipped by a pass
        // at 1200 and runs at 1201.
        if (!entry || !(entry->second < now)) continue;
        task->func();
        entry = find(task.get()); // the callback may have moved or removed it
        if (!entry) continue;
        // The new due time counts from this pass, so missed periods are not made up: period 100,
        // due at 1200 but run at 1450, is next due at 1550.
        if (task->interval == 0 || isClean)
            clearTimeOut(task);
        else
            entry->second = now + task->interval;
    }
    isClean = false;
}

} // namespace engine
