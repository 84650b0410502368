// The input managers: newness of presses and releases, the topmost target, what is never
// hit, shape and box tests, over and out, keys, scheduled events, reset, and the
// fallback manager's differences.
#include "engine/support/InputFixture.h"

#include "engine/managers/inputmanager/DefaultInputManager.h"
#include "engine/managers/inputmanager/InputPointer.h"

#include "platform/display/DisplayEvents.h"
#include "platform/display/Shape.h"

#include <gtest/gtest.h>

using namespace engine;
using enginetest::Heard;
using enginetest::square;

namespace {

// A 100 x 100 sprite whose drawn shape is a circle (its corners are empty).
std::shared_ptr<platform::Sprite> disc() {
    // The circle has its centre at (50, 50) and a radius of 50, so it touches the sides of the box
    // and leaves the corners empty. The point (3, 3) used by the shape tests is 47 away on both
    // axes, about 66 in a straight line: inside the box, outside the drawing.
    auto s = std::make_shared<platform::Sprite>();
    s->graphics().beginFill(0xFF0000, 1);
    s->graphics().drawCircle(50, 50, 50);
    s->graphics().endFill();
    return s;
}

class SecondGenerationTest : public enginetest::InputFixture {
protected:
    void SetUp() override {
        // The base set-up runs first because the manager built next takes the fixture's stage and
        // is put in place through the fixture's install.
        InputFixture::SetUp();
        install(std::make_shared<SecondGenerationInputManager>(stage));
    }
    SecondGenerationInputManager& manager() {
        // The cast is unchecked. It holds because SetUp installed this very type; a test that
        // installs another manager must not call it.
        return static_cast<SecondGenerationInputManager&>(*input);
    }
};

// Reports are collected and judged at the pulse, so a state that was replaced before the pulse
// leaves no event. The target hears "up" without a "down", and no "tap" either, although press and
// release both lay on it.
TEST_F(SecondGenerationTest, APressAndReleaseBetweenPulsesGiveOnlyTheRelease) {
    auto a = addTarget(square(100));
    stage->pointerDown(10, 10);
    stage->pointerUp(10, 10);
    pulse();
    EXPECT_EQ(*a.heard, (Heard{"up"}));
    EXPECT_EQ(input->getLastAction(), InputPointer::JUST_RELEASED);
}

// At the second pulse the pointer is pressed, just as it was at the first. The release in between
// was never seen by a pulse, so nothing counts as new and neither "up" nor a second "down" goes
// out.
TEST_F(SecondGenerationTest, AReleaseAndPressAfterAHandledPressAreNotNew) {
    auto a = addTarget(square(100));
    stage->pointerDown(10, 10);
    pulse();
    EXPECT_EQ(*a.heard, (Heard{"down"}));
    a.heard->clear();
    stage->pointerUp(10, 10);
    stage->pointerDown(10, 10);
    pulse();
    EXPECT_EQ(*a.heard, Heard{});
    EXPECT_EQ(input->getPointer()->state, InputPointer::PRESSED);
}

// Five pulses give three events from two reports. The second, third and fifth pulses find a state
// that was already handled and add nothing.
TEST_F(SecondGenerationTest, ANewStateIsHandledOnceAndThenAges) {
    auto a = addTarget(square(100));
    stage->pointerDown(10, 10);
    pulse();
    pulse();
    pulse();
    stage->pointerUp(10, 10);
    pulse();
    pulse();
    // The press target is released on it: up, then a tap.
    EXPECT_EQ(*a.heard, (Heard{"down", "up", "tap"}));
}

TEST_F(SecondGenerationTest, OnlyTheTopmostOfOverlappingTargetsGetsTheDown) {
    auto lower = addTarget(square(100));
    auto upper = addTarget(square(100), 50, 50);
    // The lower square covers 0 to 100 and the upper one 50 to 150 on both axes, so (60, 60) lies
    // in both and the stacking has to decide.
    stage->pointerDown(60, 60);
    pulse();
    EXPECT_EQ(*upper.heard, (Heard{"down"}));
    EXPECT_EQ(*lower.heard, Heard{});

    // Raising the lower one changes which is topmost, whatever the order of registration.
    stage->pointerUp(60, 60);
    // The release needs a pulse of its own, or the next press would not be new. It also sends
    // events to the upper target, which is why that list is cleared afterwards; the lower list is
    // left uncleared, so its exact comparison below also shows that the release did not reach it.
    pulse();
    lower.view->setToFront();
    upper.heard->clear();
    stage->pointerDown(60, 60);
    pulse();
    EXPECT_EQ(*lower.heard, (Heard{"down"}));
    EXPECT_EQ(*upper.heard, Heard{});
}

TEST_F(SecondGenerationTest, ATargetNestedInAnotherViewsContentComesFirst) {
    auto outer = addTarget(square(200));
    // A view whose content lies inside the outer view's content (as a window's part).
    auto inner = addTarget(square(50));
    // Removing the view takes its content off the canvas, so that it can be hung into the outer
    // content instead. Index 0 puts it beneath whatever children that content already has, so it
    // is the nesting that has to bring it first.
    renderer->removeView(inner.view);
    outer.view->getContent()->addChildAt(inner.view->getContent(), 0);
    inner.view->show();
    stage->pointerDown(10, 10);
    pulse();
    EXPECT_EQ(*inner.heard, (Heard{"down"}));
    EXPECT_EQ(*outer.heard, Heard{});
}

TEST_F(SecondGenerationTest, TargetsAreNeverHitWhenHiddenInactiveOrWithoutAView) {
    auto hidden = addTarget(square(100));
    auto inactive = addTarget(square(100));
    auto noView = addTarget(square(100));
    auto below = addTarget(square(100));
    // It was added last and would otherwise lie on top and take the press itself. From the back it
    // hears the "down" just when the three targets above it are passed over, which also shows that
    // the press was handled at all.
    below.view->setToBack();
    hidden.view->hide();
    inactive.object->deactivate();
    noView.object->removeComponent(noView.view);

    stage->pointerDown(10, 10);
    pulse();
    EXPECT_EQ(*hidden.heard, Heard{});
    EXPECT_EQ(*inactive.heard, Heard{});
    EXPECT_EQ(*noView.heard, Heard{});
    EXPECT_EQ(*below.heard, (Heard{"down"}));
}

// The corner is missed in one combination: shape hit on and box testing off. Turning shape hit off
// for the target, or box testing on for the whole manager, makes the box decide, and (3, 3) is a
// hit.
TEST_F(SecondGenerationTest, ShapeHitDecidesAboutTheEmptyCornerOfTheBoundingBox) {
    struct Case {
        bool shapeHit;
        bool byBox;
        bool hit;
    } cases[] = {{true, false, false}, {false, false, true}, {true, true, true}};
    for (const Case& c : cases) {
        // The flag belongs to the manager, which all the cases share, so it is set anew in every
        // round.
        manager().testByBoundBox = c.byBox;
        auto a = addTarget(disc());
        a.target->setShapeHit(c.shapeHit);
        stage->pointerDown(3, 3); // inside the box, outside the circle
        pulse();
        EXPECT_EQ(!a.heard->empty(), c.hit) << "shapeHit " << c.shapeHit << " byBox " << c.byBox;
        // Releasing and pulsing here makes the press of the next round a new one. Without it the
        // second case would find the pointer still pressed and hear nothing.
        stage->pointerUp(3, 3);
        pulse();
        // The disc is taken away before the next case adds its own at the same place, so that the
        // new one is the sole target under the pointer.
        a.object->removeAllComponents();
        scene->removeComponent(a.object);
    }
}

TEST_F(SecondGenerationTest, TheHitBoxIsTheOnlyPartThatHits) {
    auto content = std::make_shared<platform::Sprite>();
    content->addChild(square(100));
    auto box = square(20);
    // The name is what singles this child out. With such a child in the content, the 100 x 100
    // square beside it no longer counts: (50, 50) lies on the square but outside the 20 x 20 box
    // and misses, while (10, 10) lies in both and hits.
    box->setName("hitBox");
    auto a = addTarget(nullptr);
    a.view->addContent(square(100));
    a.view->addContent(box);
    stage->pointerDown(50, 50);
    pulse();
    EXPECT_EQ(*a.heard, Heard{});
    stage->pointerUp(50, 50);
    pulse();
    stage->pointerDown(10, 10);
    pulse();
    EXPECT_EQ(*a.heard, (Heard{"down"}));
}

TEST_F(SecondGenerationTest, MovesGiveOverMoveDragAndOut) {
    auto a = addTarget(square(100));
    auto b = addTarget(square(100), 200, 0);
    stage->pointerMove(10, 10);
    pulse();
    EXPECT_EQ(*a.heard, (Heard{"move", "over"}));
    a.heard->clear();
    // Press and move fall into one pulse and give "down", "move" and "drag" in that order. There
    // is no second "over", since the pointer was already over this target at the pulse before.
    stage->pointerDown(10, 10);
    stage->pointerMove(20, 20);
    pulse();
    EXPECT_EQ(*a.heard, (Heard{"down", "move", "drag"}));
    a.heard->clear();
    // The second target covers 200 to 300 across, so the pointer leaves one and enters the other
    // in a single pulse. The "drag" goes to the target now under the pointer, though the press was
    // made on the other one; the fallback manager does this differently.
    stage->pointerMove(250, 10); // onto b, still pressed
    pulse();
    EXPECT_EQ(*a.heard, (Heard{"out"}));
    EXPECT_EQ(*b.heard, (Heard{"move", "over", "drag"}));
    EXPECT_FALSE(input->getPointer()->isMoving);
    // A pulse without reports sends nothing.
    a.heard->clear();
    b.heard->clear();
    pulse();
    EXPECT_EQ(*a.heard, Heard{});
    EXPECT_EQ(*b.heard, Heard{});
}

TEST_F(SecondGenerationTest, ThePointerFollowsReportsInWholePixels) {
    stage->pointerMove(10.7, 20.2);
    // No pulse runs in this test: the pointer changes as soon as a report arrives. It is fetched
    // once and updated in place, so the later checks through the same variable see the later
    // reports. Fractions are cut off, 10.7 to 10, and a move counts as dragging once the pointer
    // is pressed.
    auto p = input->getPointer();
    EXPECT_EQ(p->x, 10);
    EXPECT_EQ(p->y, 20);
    EXPECT_TRUE(p->isMoving);
    EXPECT_FALSE(p->isDragging);
    stage->pointerDown(11, 21);
    stage->pointerMove(12, 22);
    EXPECT_TRUE(p->isDragging);
    EXPECT_EQ(p->getPosition(), (platform::Point{12, 22}));
    EXPECT_EQ(input->getCurrentPointers().size(), 1u);
}

TEST_F(SecondGenerationTest, PressesOnTheTransitionCanvasNeverReachTargets) {
    auto a = addTarget(square(100));
    // The square covers the point of the press, and the transition canvas stops pointer events
    // that land on its content.
    renderer->getTransitionCanvas()->addChild(square(1088, 680));
    stage->pointerDown(10, 10);
    pulse();
    EXPECT_EQ(*a.heard, Heard{});
    EXPECT_FALSE(input->getPointer()->isPressed); // the report never reached the manager
}

TEST_F(SecondGenerationTest, AKeyIsPressedUntilConsumedOnce) {
    stage->keyDown(65);
    stage->keyDown(65); // a held key repeats
    // Asking with keyIsPressed leaves the key as it is, while getKeyPressed answers and consumes
    // in one step. That is why the first getKeyPressed says yes and the second says no, even after
    // two reports of the same key.
    EXPECT_TRUE(input->keyIsPressed(65));
    EXPECT_TRUE(input->getKeyPressed(65));
    EXPECT_FALSE(input->getKeyPressed(65));
    EXPECT_FALSE(input->keyIsPressed(65));
    stage->keyDown(66);
    stage->keyUp(66); // a release consumes it too
    EXPECT_FALSE(input->keyIsPressed(66));
    // No release of this key was reported since it was consumed, yet a further report makes it
    // pressed again. A key that repeats while held can therefore be consumed more than once.
    stage->keyDown(65);
    EXPECT_TRUE(input->getKeyPressed(65));
}

TEST_F(SecondGenerationTest, ScheduledEventsGoOutAtTheNextPulseOnlyThroughActiveComponents) {
    auto a = addTarget(square(10));
    auto b = addTarget(square(10));
    int heardA = 0, heardB = 0;
    a.object->addEventListener("ping", [&](platform::Event&) { ++heardA; });
    b.object->addEventListener("ping", [&](platform::Event&) { ++heardB; });
    // The events are scheduled through the targets but heard on the objects that own them.
    input->scheduleEvent(a.target, std::make_shared<platform::Event>("ping"));
    input->scheduleEvent(b.target, std::make_shared<platform::Event>("ping"));
    // Deactivating after scheduling shows that activity is judged when the event goes out, not
    // when it is queued.
    b.object->deactivate();
    EXPECT_EQ(heardA, 0);
    pulse();
    EXPECT_EQ(heardA, 1);
    EXPECT_EQ(heardB, 0);
    b.object->activate();
    pulse(); // dropped, not retried
    EXPECT_EQ(heardB, 0);
    EXPECT_EQ(input->queuedEvents(), 0u);
}

TEST_F(SecondGenerationTest, KeyHandlersOfEveryTargetHearRawReports) {
    auto a = addTarget(square(10));
    a.object->deactivate(); // inactive targets hear them too
    std::vector<std::string> records;
    a.target->setKeyHandler([&](const TargetComponent::KeyRecord& r) {
        records.push_back(r.type + (r.pressed ? "+" : "-"));
        EXPECT_NE(r.event, nullptr);
    });
    // No pulse follows, so the handlers are called straight from the reports. The pointer is far
    // off the 10 x 10 target, which does not matter to them, and the move leaves no record.
    stage->keyDown(65);
    stage->keyUp(65);
    stage->pointerDown(500, 500);
    stage->pointerMove(501, 501);
    stage->pointerUp(500, 500);
    EXPECT_EQ(records, (std::vector<std::string>{"keyboard+", "keyboard-", "mouse+", "mouse-"}));
}

TEST_F(SecondGenerationTest, ResetForgetsEverythingWithANewPointer) {
    auto a = addTarget(square(10));
    stage->keyDown(65);
    stage->pointerDown(5, 5);
    input->scheduleEvent(a.target, std::make_shared<platform::Event>("ping"));
    auto oldPointer = input->getPointer();
    input->reset();
    EXPECT_FALSE(input->hasTarget(a.target));
    EXPECT_FALSE(input->keyIsPressed(65));
    EXPECT_EQ(input->queuedEvents(), 0u);
    EXPECT_NE(input->getPointer(), oldPointer);
    EXPECT_EQ(input->getPointer()->state, InputPointer::RELEASED);
    EXPECT_EQ(input->getLastAction(), 0);
}

TEST_F(SecondGenerationTest, TargetRegistration) {
    auto a = addTarget(square(10));
    EXPECT_TRUE(input->hasTarget(a.target));
    // The target is already registered, so adding it again must not give it a second entry.
    input->addTarget(a.target);
    EXPECT_EQ(input->getTargets().size(), 1u);
    // Taking the component off its owner is enough to unregister it; the test never asks the
    // manager to forget it.
    a.object->removeComponent(a.target);
    EXPECT_FALSE(input->hasTarget(a.target));
    try {
        input->addTarget(nullptr);
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_STREQ(e.what(),
                     "[DefaultInputManager.addTarget] Parâmetro aTarget não pode ser nulo.");
    }
    // The base class throws from this operation, with the bare method name as its message.
    BaseInputManager base;
    try {
        base.scheduleEvent(nullptr, nullptr);
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_STREQ(e.what(), "scheduleEvent");
    }
}

// --- the fallback manager ---

class DefaultManagerTest : public enginetest::InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        install(std::make_shared<DefaultInputManager>(stage));
    }
};

// The layout and points are those of the topmost test above, but here both overlapping targets
// receive the whole sequence. The release also clears the target's own pressed flag.
TEST_F(DefaultManagerTest, EveryHitTargetGetsTheEventsAndTapsFollowTheirOwnPress) {
    auto lower = addTarget(square(100));
    auto upper = addTarget(square(100), 50, 50);
    stage->pointerDown(60, 60);
    pulse();
    stage->pointerUp(60, 60);
    pulse();
    EXPECT_EQ(*lower.heard, (Heard{"down", "up", "tap"}));
    EXPECT_EQ(*upper.heard, (Heard{"down", "up", "tap"}));
    EXPECT_FALSE(upper.target->pressed);
}

TEST_F(DefaultManagerTest, DragGoesToThePressedTargetHitOrNot) {
    auto a = addTarget(square(100));
    // The move is reported before the press, yet "down" is heard first: the order within a pulse
    // is fixed by the manager and not by the reports.
    stage->pointerMove(10, 10);
    stage->pointerDown(10, 10);
    pulse();
    EXPECT_EQ(*a.heard, (Heard{"down", "move", "over", "drag"}));
    a.heard->clear();
    // The pointer is still pressed and now off the target, which hears "out" and goes on being
    // dragged, because the drag follows the press and not the place.
    stage->pointerMove(300, 300);
    pulse();
    EXPECT_EQ(*a.heard, (Heard{"out", "drag"}));
    EXPECT_TRUE(a.target->dragged);
}

TEST_F(DefaultManagerTest, WholeContentIsTestedByShapeAndKeyHandlersAreNotCalled) {
    auto a = addTarget(disc());
    // With the other manager this setting would turn the press at (3, 3) into a hit; here the
    // empty corner stays a miss.
    a.target->setShapeHit(false); // not consulted by this manager
    bool called = false;
    a.target->setKeyHandler([&](const TargetComponent::KeyRecord&) { called = true; });
    stage->pointerDown(3, 3);
    stage->keyDown(65);
    pulse();
    EXPECT_EQ(*a.heard, Heard{});
    EXPECT_FALSE(called);
    // The key is still recorded by the manager although the target's key handler is not called for
    // it.
    EXPECT_TRUE(input->keyIsPressed(65));
}

TEST_F(DefaultManagerTest, ResetKeepsThePointerObject) {
    auto a = addTarget(square(10));
    stage->pointerDown(5, 5);
    stage->pointerMove(6, 6);
    // Fetched before the reset and compared after it: this manager clears the fields of the same
    // object, where the other one makes a new pointer.
    auto pointer = input->getPointer();
    input->reset();
    EXPECT_EQ(input->getPointer(), pointer);
    EXPECT_EQ(pointer->state, InputPointer::RELEASED);
    EXPECT_FALSE(pointer->isPressed || pointer->isMoving || pointer->isDragging);
    EXPECT_FALSE(input->hasTarget(a.target));
}

} // namespace

TEST_F(SecondGenerationTest, AnOwnerFreedWithItsTargetStillAttachedLeavesNoTargetBehind) {
    // A window freed while its own components are still attached to it (removed from its
    // state, then dropped): its target forgets the freed owner and is never hit again.
    auto a = addTarget(square(100));
    // A second target at 200 to 300 across shows at the end that the manager still works after the
    // first owner is gone.
    auto b = addTarget(square(100), 200);
    ASSERT_TRUE(input->hasTarget(a.target));
    std::weak_ptr<engine::GameObject> watch = a.object;
    // The target and its list are held on their own, so that they outlive the owner and can be
    // examined afterwards. They have to be copied before the variable is emptied below.
    auto target = a.target;
    auto heardByFreed = a.heard;
    // The scene lets go of the object first, then the test drops its own reference. The expired
    // watch proves that nothing else, such as the manager or the target, keeps the owner alive.
    scene->removeComponent(a.object);
    a = {};
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(target->getOwner(), nullptr);
    stage->pointerDown(10, 10);
    pulse();
    stage->pointerUp(10, 10);
    pulse();
    stage->pointerDown(210, 10);
    pulse();
    EXPECT_TRUE(heardByFreed->empty());
    EXPECT_EQ(*b.heard, (Heard{"down"}));
}
