// The stopwatch and the scheduler on a virtual clock, attached to a plain owner: the
// reading stands still while inactive, delays count active time, one run per pass.
#include "engine/components/ComponentOwner.h"
#include "engine/components/SchedulerComponent.h"
#include "engine/components/TimerComponent.h"
#include "platform/time/Time.h"
#include "platform/time/VirtualClock.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Time moves only when a test says so, which makes every reading exact. The owner is activated up
// front, because components under an inactive owner see their clock as stopped.
class ClockedTest : public testing::Test {
protected:
    ClockedTest() {
        auto clock = std::make_unique<platform::VirtualClock>();
        // The raw pointer must be taken before the move, which leaves clock empty. It stays usable
        // as long as time_ lives.
        clock_ = clock.get();
        time_ = std::make_unique<platform::Time>(std::move(clock));
        platform::Time::install(time_.get());
        owner->activate();
    }
    // Takes an absolute time and can only go forward: the check keeps the unsigned subtraction
    // from wrapping into a huge step. A failed ASSERT leaves only this function, so the calling
    // test goes on.
    void at(uint32_t ms) {
        ASSERT_GE(ms, clock_->nowMs());
        clock_->advanceMs(ms - clock_->nowMs());
    }
    // One frame: the clock moves first, so the update already sees the new time.
    void pass(uint32_t ms) {
        at(ms);
        owner->update();
    }

    platform::VirtualClock* clock_;
    std::unique_ptr<platform::Time> time_;
    // Declared after time_, so it is destroyed first and its components go before the clock they
    // read.
    std::shared_ptr<ComponentOwner> owner = std::make_shared<ComponentOwner>();
};

using TimerTest = ClockedTest;
using SchedulerTest = ClockedTest;

} // namespace

// The reading is time since attachment minus all pauses: at 4100 that is 3100 elapsed, less 1000
// and 1400 paused, which leaves 700.
TEST_F(TimerTest, StandsStillWhileInactiveAndGoesOnAfterwards) {
    at(1000);
    auto timer = std::make_shared<TimerComponent>();
    owner->addComponent(timer, "timer");
    at(1500);
    EXPECT_EQ(timer->getTime(), 500u);
    timer->deactivate();
    at(2500);
    EXPECT_EQ(timer->getTime(), 500u);
    timer->activate();
    at(2600);
    EXPECT_EQ(timer->getTime(), 600u);
    // A second pause adds to the first.
    timer->disable();
    at(4000);
    timer->enable();
    at(4100);
    EXPECT_EQ(timer->getTime(), 700u);
}

// The offset is subtracted from the elapsed time: 1300 - 1000 - 200 = 100. setTime(0) then counts
// from the moment of the call, so 1400 - 1300 = 100.
TEST_F(TimerTest, SetTimeRestartsFromTheOffset) {
    at(1000);
    auto timer = std::make_shared<TimerComponent>(200); // reads -200 at first: wraps, unsigned
    owner->addComponent(timer);
    at(1300);
    EXPECT_EQ(timer->getTime(), 100u);
    timer->setTime(0);
    at(1400);
    EXPECT_EQ(timer->getTime(), 100u);
}

// A task is due only when the clock is strictly past its time, so a delay of 0 set at 1000 does
// not run in a pass at 1000.
TEST_F(SchedulerTest, TimeoutOfZeroWaitsForTheClockToMove) {
    at(1000);
    auto scheduler = std::make_shared<SchedulerComponent>();
    owner->addComponent(scheduler);
    int runs = 0;
    scheduler->setTimeout([&] { ++runs; }, 0);
    pass(1000);
    EXPECT_EQ(runs, 0);
    pass(1001);
    EXPECT_EQ(runs, 1);
    pass(1100);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(scheduler->pendingCount(), 0u);
}

// The next run is counted from the pass that ran the task, 2000 + 100, and not from the missed
// periods, so a long frame causes no burst of calls.
TEST_F(SchedulerTest, IntervalRunsAtMostOncePerPass) {
    at(1000);
    auto scheduler = std::make_shared<SchedulerComponent>();
    owner->addComponent(scheduler);
    int runs = 0;
    scheduler->setInterval([&] { ++runs; }, 100);
    pass(2000); // ten periods have passed
    EXPECT_EQ(runs, 1);
    pass(2100); // due again at 2100, strictly later only
    EXPECT_EQ(runs, 1);
    pass(2101);
    EXPECT_EQ(runs, 2);
}

// 50 ms are used up before the scheduler is disabled at 1050. The other 50 start again at 5000, so
// the task is due at 5050 and runs at 5051.
TEST_F(SchedulerTest, DelaysCountOnlyActiveTime) {
    at(1000);
    auto scheduler = std::make_shared<SchedulerComponent>();
    owner->addComponent(scheduler);
    int runs = 0;
    scheduler->setTimeout([&] { ++runs; }, 100);
    pass(1050);
    scheduler->disable(); // as a modal window does
    pass(5000);
    EXPECT_EQ(runs, 0);
    scheduler->enable();
    pass(5050);
    EXPECT_EQ(runs, 0);
    pass(5051);
    EXPECT_EQ(runs, 1);
}

// Only the owner is switched off here; the scheduler's own flag stays on.
TEST_F(SchedulerTest, AnInactiveOwnerHoldsItsTasks) {
    at(1000);
    auto scheduler = std::make_shared<SchedulerComponent>();
    owner->addComponent(scheduler);
    int runs = 0;
    scheduler->setTimeout([&] { ++runs; }, 10);
    owner->deactivate();
    at(2000);
    scheduler->update(); // even a direct pulse: the clock reads as stopped
    EXPECT_EQ(runs, 0);
}

TEST_F(SchedulerTest, ClearTimeOutForgetsOnlyPendingTasks) {
    at(1000);
    auto scheduler = std::make_shared<SchedulerComponent>();
    owner->addComponent(scheduler);
    int first = 0, second = 0;
    auto done = scheduler->setTimeout([&] { ++first; }, 10);
    auto other = scheduler->setTimeout([&] { ++second; }, 50);
    // Due at 1010 and 1050, so this pass runs the first task and leaves the second waiting.
    pass(1020);
    ASSERT_EQ(first, 1);
    scheduler->clearTimeOut(done);    // already run: not pending
    scheduler->clearTimeOut(nullptr); // never a task
    EXPECT_TRUE(scheduler->isPending(other));
    pass(1100);
    EXPECT_EQ(second, 1);

    auto cancelled = scheduler->setTimeout([&] { ++first; }, 10);
    scheduler->clearTimeOut(cancelled);
    // Well past 1110, when the cancelled task would have run.
    pass(1200);
    EXPECT_EQ(first, 1);
}

TEST_F(SchedulerTest, CleanFromACallbackStopsEverythingIncludingItself) {
    at(1000);
    auto scheduler = std::make_shared<SchedulerComponent>();
    owner->addComponent(scheduler);
    int ticks = 0, later = 0;
    // The interval clears the scheduler while its own run is in progress, so it must not be queued
    // again once the callback returns.
    scheduler->setInterval(
        [&] {
            ++ticks;
            scheduler->clean();
        },
        10);
    scheduler->setTimeout([&] { ++later; }, 500);
    pass(1020);
    // Past 1500, when the dropped timeout would have been due.
    pass(2000);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(scheduler->pendingCount(), 0u);
    // The scheduler works normally afterwards.
    scheduler->setTimeout([&] { ++later; }, 0);
    pass(2001);
    EXPECT_EQ(later, 1);
}

TEST_F(SchedulerTest, ArgumentsAndResetIntervals) {
    at(1000);
    auto scheduler = std::make_shared<SchedulerComponent>();
    owner->addComponent(scheduler);
    std::vector<std::string> seen;
    // 5 is the delay; the values after it are kept and handed to the callback when it runs.
    scheduler->setTimeout(
        [&](int n, const std::string& s) { seen.push_back(std::to_string(n) + s); }, 5, 3,
        std::string("x"));
    int ticks = 0;
    scheduler->setInterval([&] { ++ticks; }, 100);
    pass(1090);
    EXPECT_EQ(seen, std::vector<std::string>{"3x"});
    // Starts a full period from now. Without it the interval would be due at 1100 and the pass at
    // 1150 would count a tick.
    scheduler->resetIntervals(); // due at 1190 now
    pass(1150);
    EXPECT_EQ(ticks, 0);
    pass(1191);
    EXPECT_EQ(ticks, 1);
}

TEST_F(SchedulerTest, TasksAddedByACallbackWaitForALaterPass) {
    at(1000);
    auto scheduler = std::make_shared<SchedulerComponent>();
    owner->addComponent(scheduler);
    int inner = 0;
    // The inner task is created during the pass at 1001 with no delay, so it is due at 1001 and
    // needs the clock to move once more.
    scheduler->setTimeout([&] { scheduler->setTimeout([&] { ++inner; }, 0); }, 0);
    pass(1001);
    EXPECT_EQ(inner, 0);
    pass(1002);
    EXPECT_EQ(inner, 1);
}
