// Tweens of display objects by property name.
#include "platform/tween/DisplayTween.h"

#include "platform/Errors.h"
#include "platform/display/Shape.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(DisplayTweenTest, EveryNamedPropertyMoves) {
    Tweener tweener;
    tweener.update(0);
    auto shape = std::make_shared<Shape>();
    shape->setPosition(10, 20);
    tweenDisplay(
        shape,
        {{"x", 110}, {"y", -20}, {"alpha", 0}, {"scaleX", 3}, {"scaleY", 0.5}, {"rotation", 90}},
        1.0, Ease::Linear, {}, tweener);
    tweener.update(500);
    EXPECT_DOUBLE_EQ(shape->x(), 60);
    EXPECT_DOUBLE_EQ(shape->y(), 0);
    // Alpha, scales and rotation were never set, so these values rest on a new shape's 1, 1 and 0:
    // scaleY from 1 to 0.5 passes 0.75.
    EXPECT_DOUBLE_EQ(shape->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(shape->scaleX(), 2);
    EXPECT_DOUBLE_EQ(shape->scaleY(), 0.75);
    EXPECT_DOUBLE_EQ(shape->rotation(), 45);
    tweener.update(1000);
    EXPECT_EQ(shape->x(), 110);
    EXPECT_EQ(shape->alpha(), 0);
    EXPECT_EQ(shape->rotation(), 90);
    EXPECT_FALSE(tweener.isTweening(shape.get()));
}

TEST(DisplayTweenTest, AnUnknownNameThrowsAndStartsNothing) {
    Tweener tweener;
    auto shape = std::make_shared<Shape>();
    // The valid x comes before the bad name, so the zero count below shows that it was not left
    // running.
    EXPECT_THROW(tweenDisplay(shape, {{"x", 1}, {"rotationY", 90}}, 1.0, Ease::Linear, {}, tweener),
                 ArgumentError);
    EXPECT_THROW(tweenDisplay(nullptr, {{"x", 1}}, 1.0, Ease::Linear, {}, tweener), ArgumentError);
    EXPECT_EQ(tweener.activeCount(), 0u);
}

TEST(DisplayTweenTest, TheObjectIsHeldWeaklyAndFoundByItsAddress) {
    Tweener tweener;
    tweener.update(0);
    auto kept = std::make_shared<Shape>();
    auto dropped = std::make_shared<Shape>();
    tweenDisplay(kept, {{"alpha", 0}}, 1.0, Ease::SineOut, {}, tweener);
    tweenDisplay(kept, {{"x", 50}}, 1.0, Ease::SineOut, {}, tweener);
    tweenDisplay(dropped, {{"alpha", 0}}, 1.0, Ease::SineOut, {}, tweener);
    std::weak_ptr<Shape> watch = dropped;
    dropped.reset();
    EXPECT_TRUE(watch.expired()) << "a tween must not keep its object alive";
    tweener.update(500); // must not touch the destroyed object
    EXPECT_TRUE(tweener.isTweening(kept.get()));
    // Both are kept's tweens; the dropped shape's no longer counts.
    EXPECT_EQ(tweener.activeCount(), 2u);
    tweener.killTweensOf(kept.get());
    EXPECT_EQ(tweener.activeCount(), 0u);
}

} // namespace
} // namespace platform
