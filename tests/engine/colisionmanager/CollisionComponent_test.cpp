// The collision contract: components register with the core's collision manager and
// announce their collisions on their channel; the base manager raises its messages.
#include "engine/managers/colisionmanager/CollisionComponent.h"
#include "engine/managers/colisionmanager/CollisionManagerEvent.h"
#include "engine/managers/colisionmanager/base/BaseCollisionManager.h"

#include "engine/gamecore/GameCore.h"
#include "engine/gamecore/GameObject.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

// A manager that only keeps what registers, as a concrete one would.
class KeepingManager : public BaseCollisionManager {
public:
    // Does not filter duplicates, so a component that registered twice would be kept twice and
    // break the size check in the test.
    void addCollision(const std::shared_ptr<CollisionComponent>& c) override { kept.push_back(c); }
    // Removes every entry equal to the pointer; a component that is not kept leaves the list
    // unchanged.
    void removeCollision(const std::shared_ptr<CollisionComponent>& c) override {
        std::erase(kept, c);
    }
    // Holds shared ownership, so a component lives at least as long as it is kept here.
    std::vector<std::shared_ptr<CollisionComponent>> kept;
};

class CollisionTest : public ::testing::Test {
protected:
    // The core is a singleton: dropping it before and after each test keeps one test's manager
    // from reaching the next.
    void SetUp() override { GameCore::destroyInstance(); }
    void TearDown() override { GameCore::destroyInstance(); }
};

TEST_F(CollisionTest, ComponentsRegisterAndAnnounceWhatTheyTouch) {
    auto manager = std::make_shared<KeepingManager>();
    // Must come before addComponent, because components register while they are being attached.
    GameCore::getInstance()->setCollisionManager(manager);
    auto owner = std::make_shared<GameObject>();
    owner->activate();
    auto a = std::make_shared<CollisionComponent>();
    auto b = std::make_shared<CollisionComponent>();
    owner->addComponent(a, "a");
    owner->addComponent(b, "b");
    EXPECT_EQ(manager->kept.size(), 2u);

    std::vector<std::shared_ptr<CollisionComponent>> colliders;
    owner->addEventListener(CollisionManagerEvent::IS_COLLISION, [&](platform::Event& e) {
        colliders.push_back(static_cast<CollisionManagerEvent&>(e).collider);
    });
    owner->update(); // nothing touches: nothing announced
    EXPECT_TRUE(colliders.empty());
    // Stands in for a concrete manager's work by writing straight into the list of a, which
    // getCollisions returns by reference.
    a->getCollisions().push_back(b);
    owner->update();
    // The collider is the component that announces, a, and not the b it touches; b has an empty
    // list and announces nothing.
    EXPECT_EQ(colliders, (std::vector<std::shared_ptr<CollisionComponent>>{a}));

    owner->removeComponent(a);
    // Detaching is what unregisters a, and b stays registered.
    EXPECT_EQ(manager->kept, (std::vector<std::shared_ptr<CollisionComponent>>{b}));
}

TEST_F(CollisionTest, WithoutAManagerThereIsNothingToRegisterWith) {
    // No manager was set on the fresh core, so attaching has to cope with its absence.
    auto owner = std::make_shared<GameObject>();
    EXPECT_NO_THROW(owner->addComponent(std::make_shared<CollisionComponent>(), "c"));
    BaseCollisionManager base;
    try {
        base.addCollision(nullptr);
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_STREQ(e.what(), "addCollision não implantado");
    }
}

} // namespace
