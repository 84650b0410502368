// The tweener's clock, delays, callbacks, overwriting, pausing and weak targets.
#include "platform/tween/Tweener.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace {

// A tweened object with two numbers, shared so that tweens can hold it weakly.
struct Thing {
    double a = 0;
    double b = 0;
};

class TweenerTest : public testing::Test {
protected:
    Tweener tweener;
    std::shared_ptr<Thing> thing = std::make_shared<Thing>();

    void SetUp() override { tweener.update(1000); } // a clock that does not start at zero
};

TEST_F(TweenerTest, MovesAlongTheCurveAndLandsExactlyOnTheEnd) {
    thing->a = 10;
    thing->b = 0.7; // 0.7 + (0.1 - 0.7) * 1 is not 0.1 in doubles
    tweener.to(thing, {fieldProp("a", thing->a, 20), fieldProp("b", thing->b, 0.1)}, 1.0,
               Ease::QuadIn);
    // A quarter of the way, and QuadIn squares the time: 0.25 * 0.25 = 0.0625 of the distance from
    // 10 to 20, so a is 10.625.
    tweener.update(1250);
    EXPECT_DOUBLE_EQ(thing->a, 10 + 10 * 0.0625);
    tweener.update(1500);
    EXPECT_DOUBLE_EQ(thing->a, 12.5);
    // One millisecond before the end a is about 19.98, so the end value must not be applied early.
    tweener.update(1999);
    EXPECT_LT(thing->a, 20);
    tweener.update(2600); // a late tick still lands on the end value, not beyond it
    EXPECT_EQ(thing->a, 20);
    EXPECT_EQ(thing->b, 0.1);
    EXPECT_EQ(tweener.activeCount(), 0u);
    EXPECT_FALSE(tweener.isTweening(thing.get()));
}

TEST_F(TweenerTest, DelayWaitsAndTheStartValueIsReadWhenTheTweenBegins) {
    TweenOptions options;
    options.delay = 0.5;
    // The wait lasts from 1000 to 1500 and the movement from 1500 to 2500.
    tweener.to(thing, {fieldProp("a", thing->a, 100)}, 1.0, Ease::Linear, options);
    tweener.update(1400);
    EXPECT_EQ(thing->a, 0);
    EXPECT_TRUE(tweener.isTweening(thing.get())) << "a delayed tween counts";
    thing->a = 50; // changed during the delay: the tween starts from here
    tweener.update(1500);
    EXPECT_EQ(thing->a, 50);
    // Halfway from 50 to 100. Had the start value been read when the tween was made, a would be
    // halfway from 0 and read 50.
    tweener.update(2000);
    EXPECT_DOUBLE_EQ(thing->a, 75);
    tweener.update(2500);
    EXPECT_EQ(thing->a, 100);
}

TEST_F(TweenerTest, StartsAtTheLastUpdateOrAtTheGivenTime) {
    tweener.update(5000);
    tweener.to(thing, {fieldProp("a", thing->a, 100)}, 1.0, Ease::Linear);
    TweenOptions options;
    options.startMs = 4800;
    tweener.to(thing, {fieldProp("b", thing->b, 100)}, 1.0, Ease::Linear, options);
    // The first tween counts from the last update, 5000, and has run 500 ms. The second counts
    // from 4800 and has run 700 ms, hence 70.
    tweener.update(5500);
    EXPECT_DOUBLE_EQ(thing->a, 50);
    EXPECT_DOUBLE_EQ(thing->b, 70);
}

TEST(TweenerClockTest, ATweenMadeBeforeTheFirstUpdateStartsAtIt) {
    Tweener tweener;
    double v = 0;
    // The target is the plain address of a local, which carries no ownership, so v has to outlive
    // the tween.
    tweener.to(&v, {fieldProp("v", v, 10)}, 1.0, Ease::Linear);
    // Counting from zero would put this first tick far past the one-second duration and make v
    // jump straight to 10. Instead the tick becomes the start time, and 70500 is the halfway
    // point.
    tweener.update(70000); // the host clock was already running
    EXPECT_EQ(v, 0);
    tweener.update(70500);
    EXPECT_DOUBLE_EQ(v, 5);
}

TEST_F(TweenerTest, CompletionRunsOnceAfterTheFinalValueAndUpdatesRunEachStep) {
    std::vector<double> seenByUpdate;
    std::vector<double> seenByComplete;
    TweenOptions options;
    options.onUpdate = [&] { seenByUpdate.push_back(thing->a); };
    options.onComplete = [&] { seenByComplete.push_back(thing->a); };
    tweener.to(thing, {fieldProp("a", thing->a, 8)}, 0.1, Ease::Linear, options);
    for (uint32_t t = 1000; t <= 1300; t += 50)
        tweener.update(t);
    // The tween lasts from 1000 to 1100. The tick at 1000, with no time elapsed, still reports 0,
    // then 1050 gives 4 and 1100 gives 8. The four later ticks add no entry to either list.
    EXPECT_EQ(seenByUpdate, (std::vector<double>{0, 4, 8}));
    EXPECT_EQ(seenByComplete, (std::vector<double>{8}));
}

TEST_F(TweenerTest, NoDurationAppliesAtOnce) {
    int completed = 0;
    TweenOptions options;
    options.onComplete = [&] { completed++; };
    TweenId id = tweener.to(thing, {fieldProp("a", thing->a, 3)}, 0, Ease::Linear, options);
    // The value is written and the completion run inside to() itself, before another update, so
    // the id it returns is already inactive.
    EXPECT_EQ(thing->a, 3);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tweener.isActive(id));
    tweener.update(2000);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenerTest, TwoTweensOnOneObjectRunIndependently) {
    tweener.to(thing, {fieldProp("a", thing->a, 10)}, 1.0, Ease::Linear);
    tweener.to(thing, {fieldProp("b", thing->b, 10)}, 2.0, Ease::Linear);
    tweener.update(1500);
    EXPECT_DOUBLE_EQ(thing->a, 5);
    // After 500 of 2000 ms this tween is a quarter done, while the one-second tween on the same
    // object is half done.
    EXPECT_DOUBLE_EQ(thing->b, 2.5);
    tweener.update(2000);
    EXPECT_EQ(thing->a, 10);
    EXPECT_EQ(tweener.activeCount(), 1u);
    tweener.update(3000);
    EXPECT_EQ(thing->b, 10);
}

TEST_F(TweenerTest, ANewTweenOfTheSamePropertyOverwritesTheRunningOne) {
    bool firstCompleted = false;
    TweenOptions first;
    first.onComplete = [&] { firstCompleted = true; };
    TweenId a = tweener.to(thing, {fieldProp("a", thing->a, 100), fieldProp("b", thing->b, 100)},
                           1.0, Ease::Linear, first);
    tweener.update(1500);
    // At 1500 a has reached 50, and the new tween takes it from there to 0 by 2000. Only a is
    // taken away from the first tween; b stays with it, so it still has something to finish at
    // 2000 and its completion runs.
    TweenId b = tweener.to(thing, {fieldProp("a", thing->a, 0)}, 0.5, Ease::Linear);
    tweener.update(2000);
    EXPECT_EQ(thing->a, 0) << "only the last target is reached";
    EXPECT_EQ(thing->b, 100) << "the other property of the first tween kept running";
    EXPECT_TRUE(firstCompleted);
    EXPECT_FALSE(tweener.isActive(a));
    EXPECT_FALSE(tweener.isActive(b));

    // A tween left with nothing to move ends without its completion.
    firstCompleted = false;
    tweener.to(thing, {fieldProp("a", thing->a, 100)}, 1.0, Ease::Linear, first);
    tweener.update(2100);
    // This takes a, the sole property of the tween started at 2000, which would have ended at
    // 3000. The update at 4000 is well past that, so a late write or completion would show.
    tweener.to(thing, {fieldProp("a", thing->a, -5)}, 0);
    EXPECT_EQ(thing->a, -5);
    tweener.update(4000);
    EXPECT_EQ(thing->a, -5);
    EXPECT_FALSE(firstCompleted);
}

TEST_F(TweenerTest, AFollowUpAfterTheEndDoesNotOverwrite) {
    tweener.to(thing, {fieldProp("a", thing->a, 10)}, 0.5, Ease::Linear);
    TweenOptions later;
    later.delay = 0.5;
    // The first tween covers 1000 to 1500 and this one 1500 to 2000. They meet at 1500 but do not
    // overlap, so both may hold a, and the second reads 10 as its start value.
    tweener.to(thing, {fieldProp("a", thing->a, 0)}, 0.5, Ease::Linear, later);
    tweener.update(1500);
    EXPECT_EQ(thing->a, 10);
    tweener.update(1750);
    EXPECT_DOUBLE_EQ(thing->a, 5);
    tweener.update(2000);
    EXPECT_EQ(thing->a, 0);
}

TEST_F(TweenerTest, CallbacksMayStartAndKillTweens) {
    auto other = std::make_shared<Thing>();
    tweener.to(other, {fieldProp("a", other->a, 10)}, 1.0, Ease::Linear);
    tweener.to(other, {fieldProp("b", other->b, 10)}, 1.0, Ease::Linear);

    int chained = 0;
    int keys[100];
    TweenOptions options;
    options.onComplete = [&] {
        // Back again, kill the other object's tweens and ask for many more: the list grows
        // and shrinks while the tweener is walking it.
        TweenOptions back;
        back.onComplete = [&] { chained++; };
        tweener.to(thing, {fieldProp("a", thing->a, 0)}, 0.2, Ease::Linear, back);
        tweener.killTweensOf(other.get());
        // Each int serves only as a distinct target address. These tweens have no properties to
        // move, yet they stay active for their five seconds and are counted below.
        for (int& key : keys)
            tweener.to(&key, {}, 5.0);
    };
    tweener.to(thing, {fieldProp("a", thing->a, 1)}, 0.1, Ease::Linear, options);
    auto third = std::make_shared<Thing>(); // after the completing tween in the list
    tweener.to(third, {fieldProp("a", third->a, 10)}, 1.0, Ease::Linear);
    tweener.update(1100);
    EXPECT_EQ(thing->a, 1);
    EXPECT_DOUBLE_EQ(third->a, 1) << "kills inside a callback must not make the walk skip";
    // The tweens of other were added first, so they moved 100 of 1000 ms, from 0 to 1, before the
    // completion callback killed them.
    EXPECT_DOUBLE_EQ(other->a, 1) << "advanced before it was killed in this update";
    EXPECT_FALSE(tweener.isTweening(other.get()));
    // The hundred key tweens, the chained tween on thing and the one on third.
    EXPECT_EQ(tweener.activeCount(), 102u);
    // The chained tween runs from 1100 to 1300, so this is its midpoint between 1 and 0.
    tweener.update(1200);
    EXPECT_DOUBLE_EQ(thing->a, 0.5) << "the chained tween's clock started at the completion";
    EXPECT_DOUBLE_EQ(other->a, 1);
    tweener.update(1300);
    EXPECT_EQ(thing->a, 0);
    EXPECT_EQ(chained, 1);
}

TEST_F(TweenerTest, AnUpdateCallbackMayKillItsOwnTween) {
    int completed = 0;
    TweenOptions options;
    options.onUpdate = [&] { tweener.killTweensOf(thing.get()); };
    options.onComplete = [&] { completed++; };
    tweener.to(thing, {fieldProp("a", thing->a, 10)}, 1.0, Ease::Linear, options);
    // The value 5 is written before onUpdate runs, so it remains after the callback kills the
    // tween. The tick at 3000 is past the planned end and must neither move a nor run the
    // completion.
    tweener.update(1500);
    tweener.update(3000);
    EXPECT_DOUBLE_EQ(thing->a, 5);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenerTest, ADestroyedTargetEndsItsTweensSilently) {
    int calls = 0;
    TweenOptions options;
    options.onUpdate = [&] { calls++; };
    options.onComplete = [&] { calls++; };
    Thing* raw = thing.get();
    // The accessors capture plain pointers; the tweener must not call them once the
    // target is gone.
    TweenProp prop{"a", [raw] { return raw->a; }, [raw](double v) { raw->a = v; }, 10};
    tweener.to(thing, {prop}, 1.0, Ease::Linear, options);
    tweener.update(1500);
    EXPECT_EQ(calls, 1);
    // The fixture's pointer is the sole owner, since raw and the tween do not keep the object
    // alive, so this destroys it.
    thing.reset();
    // The count drops as soon as the target is gone, without waiting for another update.
    EXPECT_EQ(tweener.activeCount(), 0u);
    tweener.update(1700);
    tweener.update(3000);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenerTest, PauseKeepsThePlaceInTime) {
    auto other = std::make_shared<Thing>();
    tweener.to(thing, {fieldProp("a", thing->a, 10)}, 1.0, Ease::Linear);
    tweener.to(other, {fieldProp("a", other->a, 10)}, 1.0, Ease::Linear);
    tweener.update(1500);
    // Paused with 500 of its 1000 ms used. A paused tween still counts as tweening its target.
    tweener.pauseTweensOf(thing.get());
    tweener.update(4000);
    EXPECT_DOUBLE_EQ(thing->a, 5);
    EXPECT_EQ(other->a, 10) << "only the paused target waits";
    EXPECT_TRUE(tweener.isTweening(thing.get()));
    // The remaining 500 ms run on from the last update, 4000. At 4250 the tween is three quarters
    // done, giving 7.5, and it ends at 4500.
    tweener.resumeTweensOf(thing.get());
    tweener.update(4250);
    EXPECT_DOUBLE_EQ(thing->a, 7.5);
    tweener.update(4500);
    EXPECT_EQ(thing->a, 10);
}

TEST_F(TweenerTest, KillsLeaveValuesWhereTheyAre) {
    TweenId whole = tweener.to(thing, {fieldProp("a", thing->a, 10)}, 1.0, Ease::Linear);
    auto other = std::make_shared<Thing>();
    tweener.to(other, {fieldProp("a", other->a, 10), fieldProp("b", other->b, 10)}, 1.0,
               Ease::Linear);
    tweener.update(1500);
    tweener.kill(whole);
    // Naming a property removes just that one from the tween: a stops at 5 while b goes on to 10.
    tweener.killTweensOf(other.get(), "a");
    tweener.update(2000);
    EXPECT_DOUBLE_EQ(thing->a, 5);
    EXPECT_DOUBLE_EQ(other->a, 5);
    EXPECT_EQ(other->b, 10);
    tweener.to(thing, {fieldProp("a", thing->a, 0)}, 1.0);
    tweener.killAll();
    EXPECT_EQ(tweener.activeCount(), 0u);
}

} // namespace
} // namespace platform
