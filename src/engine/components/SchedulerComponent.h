// Delayed and repeated callbacks on the scheduler's own clock (a TimerComponent), run
// from its per-frame update: they pause with the component, for example while a modal
// window has disabled the state's components. Delays are active time, with a
// granularity of one pulse. Tasks run in the order they were scheduled.
#pragma once

#include "engine/components/TimerComponent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class SchedulerComponent : public TimerComponent {
public:
    // A task record, which is also the task's handle. The arguments given to setTimeout
    // and setInterval are bound into `func`.
    struct Task {
        std::function<void()> func;
        uint32_t interval = 0; // 0: a one-shot task
    };
    using TaskPtr = std::shared_ptr<Task>;

    explicit SchedulerComponent(uint32_t startOffset = 0) : TimerComponent(startOffset) {}

    // A one-shot task due at time() + delay; it runs at the first pass whose time() is
    // past that (never in the same millisecond).
    template <class F, class... Args>
    TaskPtr setTimeout(F&& callback, uint32_t delay, Args&&... args) {
        return schedule(bindArgs(std::forward<F>(callback), std::forward<Args>(args)...), delay, 0);
    }
    // A repeated task first due at time() + period; it runs at most once per pass.
    template <class F, class... Args>
    TaskPtr setInterval(F&& callback, uint32_t period, Args&&... args) {
        return schedule(bindArgs(std::forward<F>(callback), std::forward<Args>(args)...), period,
                        period);
    }
    // Forgets the task; a handle that is not pending is ignored.
    void clearTimeOut(const TaskPtr& task);
    // Every repeated task becomes due at time() + its period.
    void resetIntervals();
    // Forgets every task, the running one included (a running repeated task is not
    // rescheduled), and marks the rest of the current pass clean.
    void clean();

    size_t pendingCount() const { return scheduledTimeouts.size(); }
    bool isPending(const TaskPtr& task) const;

    // Not used by the scheduling; kept for callers that read it.
    uint32_t resolution = 50;

protected:
    void onUpdate() override;

    std::vector<std::pair<TaskPtr, uint32_t>> scheduledTimeouts; // task, due time
    bool isClean = false;

private:
    template <class F, class... Args> static std::function<void()> bindArgs(F&& f, Args&&... args) {
        if constexpr (sizeof...(Args) == 0) {
            return std::function<void()>(std::forward<F>(f));
        } else {
            return [f = std::forward<F>(f), ... args = std::forward<Args>(args)]() mutable {
                f(args...);
            };
        }
    }
    TaskPtr schedule(std::function<void()> func, uint32_t delay, uint32_t interval);
    std::pair<TaskPtr, uint32_t>* find(const Task* task);
};

} // namespace engine
