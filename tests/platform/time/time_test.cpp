// The clocks, the one-shot timers and the seeded random source.
#include "platform/Errors.h"
#include "platform/Random.h"
#include "platform/time/Time.h"
#include "platform/time/TimerGroup.h"
#include "platform/time/Timers.h"
#include "platform/time/VirtualClock.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Checks the timers, the clock and the random source without waiting for real time: time moves
// only when a test hands a number to a Timers pass or advances a VirtualClock. Timers keeps no
// clock and is told the present time both when a timer is set and when due ones are run. Time
// joins a clock with a Timers and, once installed, stands behind the free functions and
// TimerGroup, so those tests install one first. Callbacks append letters to a string, which
// records both which timers ran and in what order.
struct OrderCase {
    const char* label;
    std::vector<std::pair<uint64_t, std::string>> timers; // (delay, name), set at time 0
    uint64_t passAt;
    std::string expected;
};

TEST(Timers, RunDueTimersInDueOrderWithTiesInOrderSet) {
    // In the ties case w is due at 5 and runs first, then x, y and z, all due at 10, in the order
    // they were set. The limit is inclusive: a pass at 10 runs a timer due at 10 but not one due
    // at 11, and a pass at 49 leaves one due at 50.
    const OrderCase cases[] = {
        {"due order", {{30, "c"}, {10, "a"}, {20, "b"}}, 100, "abc"},
        {"ties keep the order set", {{10, "x"}, {10, "y"}, {5, "w"}, {10, "z"}}, 10, "wxyz"},
        {"only the due ones", {{10, "a"}, {11, "late"}, {0, "now"}}, 10, "nowa"},
        {"nothing due", {{50, "a"}}, 49, ""},
    };
    for (const OrderCase& c : cases) {
        Timers timers;
        std::string ran;
        for (auto& [delay, name] : c.timers) {
            // A C++17 lambda cannot capture a structured binding, so the name is copied into an
            // ordinary variable first.
            std::string n = name;
            timers.setTimeout(0, delay, [&ran, n] { ran += n; });
        }
        timers.runDue(c.passAt);
        EXPECT_EQ(ran, c.expected) << c.label;
    }
}

TEST(Timers, TimerSetDuringAPassWaitsForTheNextPassEvenWithDelayZero) {
    Timers timers;
    int runs = 0;
    // The function captures itself by reference, so it needs a named std::function that outlives
    // the passes.
    std::function<void()> again = [&] {
        ++runs;
        timers.setTimeout(100, 0, again); // would starve the frame if run in the same pass
    };
    timers.setTimeout(0, 0, again);
    timers.runDue(100);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(timers.pending(), 1u);
    // The new timer was due at 100 + 0, the same instant as the first pass. A second pass at that
    // instant runs it, so it was held back by the pass and not by its time.
    timers.runDue(100);
    EXPECT_EQ(runs, 2);
}

TEST(Timers, ClearingForgetsPendingTimersOnlyAndStopsOnesDueLaterInThePass) {
    Timers timers;
    std::string ran;
    // Declared ahead of the first callback, which reads it by reference: the id is known only
    // after that callback has been set.
    TimerId second = 0;
    timers.setTimeout(0, 1, [&] {
        ran += "1";
        timers.clearTimeout(second);
    });
    second = timers.setTimeout(0, 2, [&] { ran += "2"; });
    TimerId third = timers.setTimeout(0, 3, [&] { ran += "3"; });
    // All three timers are already due when this pass starts. The second is still skipped, so a
    // pass must check that a timer is pending just before running it.
    timers.runDue(10);
    EXPECT_EQ(ran, "13");
    EXPECT_FALSE(timers.clearTimeout(third)) << "already ran";
    EXPECT_FALSE(timers.clearTimeout(9999)) << "never set";
    EXPECT_FALSE(timers.clearTimeout(0));
    EXPECT_EQ(timers.pending(), 0u);
}

TEST(Timers, InvokerWrapsEveryCallbackAndARaisingOneDoesNotStopTheOthers) {
    Timers timers;
    std::vector<std::string> caught;
    std::string ran;
    timers.setTimeout(0, 1, [&] { throw ArgumentError("falhou"); });
    timers.setTimeout(0, 2, [&] { ran += "b"; });
    // The invoker gets each callback and decides how to call it. The exception is caught in here
    // and never reaches runDue, which goes on to the timer due at 2.
    timers.runDue(5, [&](const Timers::Callback& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            caught.push_back(e.what());
        }
    });
    EXPECT_EQ(caught, std::vector<std::string>{"falhou"});
    EXPECT_EQ(ran, "b");
}

TEST(VirtualClock, ThirtyFramesAreExactlyOneSecondWithoutDrift) {
    VirtualClock clock;
    // The steps add up to 1, 2, 3, 30 and 18000 frames, and the time is the total times 1000 / 30,
    // rounded down. Adding a rounded 33 ms for each frame would give 99 instead of 100 at the
    // third frame and 990 instead of 1000 at the thirtieth.
    const std::pair<uint64_t, uint64_t> steps[] = {
        {1, 33}, {1, 66}, {1, 100}, {27, 1000}, {17970, 600000}};
    for (auto [frames, expectedMs] : steps) {
        clock.advanceFrames(frames);
        EXPECT_EQ(clock.nowMs(), expectedMs) << "after " << frames << " more frames";
    }
    clock.advanceMs(5);
    EXPECT_EQ(clock.nowMs(), 600005u);
}

TEST(Time, InstalledInstanceServesTheFreeFunctions) {
    // Relies on no earlier test having left a Time installed. Without one, reading the time gives
    // 0, but setting a timer throws.
    EXPECT_EQ(Time::installed(), nullptr);
    EXPECT_EQ(getTimer(), 0u);
    EXPECT_THROW(setTimeout(10, [] {}), IllegalOperationError);
    clearTimeout(1); // harmless without a clock

    auto clockOwned = std::make_unique<VirtualClock>();
    // Taken before ownership moves into Time, so the test can still advance the clock; valid only
    // while that Time lives.
    VirtualClock* clock = clockOwned.get();
    {
        Time time(std::move(clockOwned));
        Time::install(&time);
        clock->advanceMs(1500);
        EXPECT_EQ(getTimer(), 1500u);
        bool ran = false;
        // Set at 1500 on the installed clock, so due at 1600: the pass at 1500 must leave it and
        // the one at 1600 must run it.
        TimerId id = setTimeout(100, [&] { ran = true; });
        EXPECT_NE(id, 0u);
        time.timers().runDue(time.nowMs());
        EXPECT_FALSE(ran) << "due at 1600";
        clock->advanceMs(100);
        time.timers().runDue(time.nowMs());
        EXPECT_TRUE(ran);
    }
    EXPECT_EQ(Time::installed(), nullptr) << "a destroyed Time uninstalls itself";
}

// A group's timers end together: cancelled, or when the group itself ends; one that fires
// leaves the group first.
TEST(TimerGroup, ItsTimersEndWithItAndAFiredOneLeavesIt) {
    auto clockOwned = std::make_unique<VirtualClock>();
    VirtualClock* clock = clockOwned.get();
    Time time(std::move(clockOwned));
    Time::install(&time);
    // Moves the clock first and then runs what has become due, as one step.
    auto pass = [&](uint64_t ms) {
        clock->advanceMs(ms);
        time.timers().runDue(time.nowMs());
    };
    std::string ran;
    {
        TimerGroup group;
        group.after(10, [&] { ran += "a"; });
        group.after(20, [&] { ran += "b"; });
        EXPECT_EQ(group.pending(), 2u);
        pass(10);
        EXPECT_EQ(ran, "a");
        EXPECT_EQ(group.pending(), 1u) << "a fired timer leaves the group";
        group.cancel();
        pass(50);
        EXPECT_EQ(ran, "a") << "a cancelled timer ran";
        // A timer set from a firing one belongs to the group too.
        group.after(5, [&] {
            ran += "c";
            group.after(5, [&] { ran += "d"; });
        });
        // The clock goes from 60 to 65, which runs "c" and sets "d" for 70. The one pending timer
        // is therefore "d".
        pass(5);
        EXPECT_EQ(group.pending(), 1u);
        group.after(100, [&] { ran += "late"; });
    }
    // The clock reaches 265, past both "d" (70) and "late" (165). Neither may run, since their
    // group ended with the block above.
    pass(200);
    EXPECT_EQ(ran, "ac") << "the timers outlived their group";
}

TEST(Random, SameSeedRepeatsAndValuesStayInRange) {
    Random a(42), b(42), c(43);
    std::vector<double> first, second;
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        double x = a.next();
        first.push_back(x);
        second.push_back(b.next());
        // One differing draw in 1000 is enough; two seeds may still agree on single values.
        differs = differs || x != c.next();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
    }
    EXPECT_EQ(first, second);
    EXPECT_TRUE(differs);

    Random r(7);
    std::set<uint32_t> seen;
    // With 2000 draws over six values a missing face is hardly possible, and the fixed seed makes
    // the outcome the same on each run.
    for (int i = 0; i < 2000; ++i) {
        uint32_t v = r.nextInt(6);
        ASSERT_LT(v, 6u);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u) << "every face of the die comes up";
    // No number lies below 0, so an empty range gives 0 instead of failing.
    EXPECT_EQ(r.nextInt(0), 0u);

    // a has already drawn 1000 values, so matching the first one shows that its position is reset
    // too.
    a.reseed(42);
    EXPECT_EQ(a.next(), first[0]) << "reseeding starts the sequence again";
    EXPECT_EQ(a.seed(), 42u);
}

} // namespace
