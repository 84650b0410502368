// Targets: dragging the owner's body with the pointer, key handlers, and a target
// without a view.
#include "engine/support/InputFixture.h"

#include <gtest/gtest.h>

using namespace engine;
using enginetest::Heard;
using enginetest::square;

namespace {

// Sends pointer and key input through the stage and checks what a target's owner hears, where its
// body ends up and what the key handler receives. The shared set-up has to run before the input
// manager is installed, because the manager is built on the stage it provides. Pointer events are
// checked after a pulse, while the key handler's records are checked without one.
class TargetTest : public enginetest::InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        install(std::make_shared<SecondGenerationInputManager>(stage));
    }
};

TEST_F(TargetTest, AutoDragKeepsTheGrabPointUnderThePointer) {
    struct Case {
        bool autoDrag;
        // The grab at (110, 130) is (10, 30) inside a body at (100, 100), so moving the pointer to
        // (200, 200) puts the body at (190, 170).
        platform::Point expected;
    } cases[] = {{true, {190, 170}}, {false, {100, 100}}};
    for (const Case& c : cases) {
        auto a = addTarget(square(150), 100, 100, DefaultRenderManager::WORLD_CANVAS, c.autoDrag);
        stage->pointerDown(110, 130);
        pulse();
        stage->pointerMove(200, 200);
        pulse();
        // Both cases hear "drag": the flag decides only whether the body moves, not whether the
        // event is sent.
        EXPECT_EQ(*a.heard, (Heard{"down", "move", "over", "drag"})) << "autoDrag " << c.autoDrag;
        EXPECT_EQ(a.body->getPosition(), c.expected) << "autoDrag " << c.autoDrag;
        // The view follows the body.
        EXPECT_EQ(a.view->getContent()->x(), c.expected.x);
        stage->pointerUp(200, 200);
        pulse();
        // The next case puts its target at the same place, so this one has to leave the scene
        // first.
        a.object->removeAllComponents();
        scene->removeComponent(a.object);
    }
}

TEST_F(TargetTest, KeyReportsGoToTheHandlerOnlyWhenThereIsOne) {
    auto a = addTarget(square(10));
    EXPECT_NO_THROW(stage->keyDown(65)); // no handler: ignored
    std::vector<TargetComponent::KeyRecord> records;
    a.target->setKeyHandler([&](const TargetComponent::KeyRecord& r) { records.push_back(r); });
    stage->keyUp(65);
    stage->pointerDown(1, 1);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].type, "keyboard");
    EXPECT_FALSE(records[0].pressed);
    EXPECT_EQ(records[1].type, "mouse");
    EXPECT_TRUE(records[1].pressed);
}

TEST_F(TargetTest, ATargetWhoseOwnerHasNoViewIsNeverHit) {
    auto owner = std::make_shared<GameObject>();
    auto target = std::make_shared<TargetComponent>();
    owner->addComponent(target, "target");
    scene->addComponent(owner);
    int heard = 0;
    owner->addEventListener(InputManagerEvent::POINTER_DOWN, [&](platform::Event&) { ++heard; });
    stage->pointerDown(0, 0);
    pulse();
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(input->hasTarget(target));
}

TEST_F(TargetTest, AttachClearsTheButtonMarkAndDetachUnregisters) {
    auto owner = std::make_shared<GameObject>();
    auto target = std::make_shared<TargetComponent>();
    // Set before the attach, so that reading false afterwards shows the attach cleared it.
    target->setIsButton(true);
    owner->addComponent(target, "target");
    EXPECT_FALSE(target->isButton());
    owner->removeComponent(target);
    EXPECT_FALSE(input->hasTarget(target));
}

} // namespace
