// Views and bodies: hit content, showing on the owner's attach, following the body,
// detaching, and the body's size and rotation rules with their events.
#include "engine/support/StageFixture.h"

#include "engine/components/BodyEvent.h"
#include "engine/managers/rendermanager/RenderManagerEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using enginetest::square;

namespace {

// Checks how a view picks its hit content, shows and hides with its owner and takes position and
// rotation from the owner's body, and then how a body announces its own changes. The view tests
// run on the stage fixture with its scene and renderer, while the body tests need only a bare
// owner whose listeners record event types in order. View and body meet through the owner they
// share, so the order in which things are attached decides what a view has already picked up.
class ViewTest : public enginetest::StageFixture {};

TEST_F(ViewTest, HitContentIsTheChildNamedHitBoxElseTheWholeContent) {
    auto withBox = std::make_shared<platform::Sprite>();
    auto art = square(100);
    auto box = square(10);
    box->setName("hitBox");
    auto lone = square(5);
    ViewComponent plain(lone);
    EXPECT_EQ(plain.getHitContent(), plain.getContent());
    EXPECT_EQ(plain.getFirstContent(), lone);
    EXPECT_TRUE(plain.hasContent());

    // Only a direct child of the content counts, and it is chosen when it is added.
    withBox->addChild(art);
    withBox->addChild(box);
    // withBox itself sits directly in the view's content, which makes box a grandchild, so its
    // name has no effect yet.
    ViewComponent nested(withBox);
    EXPECT_EQ(nested.getHitContent(), nested.getContent());
    nested.addContent(box);
    EXPECT_EQ(nested.getHitContent(), box);
    nested.cleanContent();
    EXPECT_FALSE(nested.hasContent());
    EXPECT_EQ(nested.getHitContent(), box); // left as it was
}

TEST_F(ViewTest, AViewShowsItselfWhenItsOwnerIsAttachedAfterIt) {
    ViewComponent fresh(square(10));
    EXPECT_FALSE(fresh.isVisible());

    auto a = addActor(square(10), DefaultRenderManager::WORLD_CANVAS);
    EXPECT_TRUE(a.view->isVisible());

    // Added to an owner that is already attached: no owner event, so it stays hidden.
    auto late = std::make_shared<ViewComponent>(square(10));
    a.object->addComponent(late, "late");
    EXPECT_FALSE(late->isVisible());
    EXPECT_TRUE(renderer->hasView(late));

    // Automatic showing off.
    auto owner = std::make_shared<GameObject>();
    auto manual = std::make_shared<ViewComponent>(square(10));
    // This has to be off before the owner joins the scene, since that attach is the moment a view
    // would show itself.
    manual->autoShowOnOwnerAttached = false;
    owner->addComponent(manual, "view");
    scene->addComponent(owner);
    EXPECT_FALSE(manual->isVisible());

    // The owner's detach hides the view.
    scene->removeComponent(a.object);
    EXPECT_FALSE(a.view->isVisible());
}

TEST_F(ViewTest, TwoViewsOfOneOwnerFollowItsBody) {
    auto a = addActor(square(10), DefaultRenderManager::WORLD_CANVAS, 30, 40);
    // This view is on another canvas than the first, so the checks below also show that following
    // the body does not depend on the canvas.
    auto second = std::make_shared<ViewComponent>(square(10), DefaultRenderManager::HUD_CANVAS);
    a.object->addComponent(second, "second");
    // The first view took the position when the body was attached; the second follows from now.
    EXPECT_EQ(a.view->getContent()->x(), 30);
    EXPECT_EQ(a.view->getContent()->y(), 40);
    a.body->setXY(7, 8);
    a.body->setRotation(-90);
    for (const auto& v : {a.view, second}) {
        EXPECT_EQ(v->getContent()->x(), 7);
        EXPECT_EQ(v->getContent()->y(), 8);
        EXPECT_DOUBLE_EQ(v->getContent()->rotation(), -90); // 270 as the display tree reads it back
    }
    // Size changes do not move or scale the view.
    a.body->setSize(500, 500);
    EXPECT_DOUBLE_EQ(a.view->getContent()->scaleX(), 1);
}

TEST_F(ViewTest, ADetachedViewIsHiddenAndRemovedFromTheRenderManager) {
    auto a = addActor(square(10), DefaultRenderManager::WORLD_CANVAS);
    ASSERT_TRUE(a.view->isVisible());
    a.object->removeComponent(a.view);
    EXPECT_FALSE(a.view->isVisible());
    EXPECT_FALSE(renderer->hasView(a.view));
    // The content has left the display tree altogether; it is not merely invisible.
    EXPECT_EQ(a.view->getContent()->parent(), nullptr);
    // It no longer follows the body.
    a.body->setXY(99, 99);
    EXPECT_NE(a.view->getContent()->x(), 99);
}

TEST_F(ViewTest, LevelAndLayerChangesAreAnnounced) {
    auto a = addActor(square(10), DefaultRenderManager::WORLD_CANVAS);
    std::vector<std::string> heard;
    a.object->addEventListener(RenderManagerEvent::DISPLAY_LEVEL_CHANGED, [&](platform::Event& e) {
        heard.push_back("level");
        // The cast relies on this event type being sent as a RenderManagerEvent, which carries the
        // view that changed.
        EXPECT_EQ(static_cast<RenderManagerEvent&>(e).view, a.view);
    });
    a.object->addEventListener(RenderManagerEvent::DISPLAY_LAYER_CHANGED,
                               [&](platform::Event&) { heard.push_back("layer"); });
    a.view->setDisplayLevel(2);
    a.view->setDisplayLayer(0);
    // No pulse is needed: each setter has sent its one event by the time it returns.
    EXPECT_EQ(heard, (std::vector<std::string>{"level", "layer"}));
    EXPECT_EQ(a.view->getDisplayLevel(), 2);
}

TEST_F(ViewTest, CenterInStageUsesThePresentContentOfTheStage) {
    // The large actor sets the extent of the stage's content: half of 400 by 200 is the (200, 100)
    // expected below.
    auto a = addActor(square(400, 200), DefaultRenderManager::WORLD_CANVAS);
    auto b = addActor(square(10), DefaultRenderManager::WORLD_CANVAS);
    b.view->centerInStage("TL");
    EXPECT_EQ(b.view->getContent()->x(), 200);
    EXPECT_EQ(b.view->getContent()->y(), 100);
    (void)a;
}

// --- Body ---

class BodyTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner = std::make_shared<GameObject>();
        body = std::make_shared<Body>(1, 2, 3, 4);
        // The listeners are in place before the body is added, because the attach itself sends
        // events that the first test checks.
        for (const char* type :
             {BodyEvent::POSITION_CHANGED, BodyEvent::SIZE_CHANGED, BodyEvent::ROTATION_CHANGED}) {
            owner->addEventListener(type, [this](platform::Event& e) {
                events.push_back(e.type());
                // The body member is already assigned when the attach events arrive, so this
                // comparison holds for them too.
                EXPECT_EQ(static_cast<BodyEvent&>(e).body, body);
            });
        }
        owner->addComponent(body, "body");
    }
    std::shared_ptr<GameObject> owner;
    std::shared_ptr<Body> body;
    std::vector<std::string> events;
};

TEST_F(BodyTest, AttachAnnouncesPositionThenSize) {
    EXPECT_EQ(events,
              (std::vector<std::string>{BodyEvent::POSITION_CHANGED, BodyEvent::SIZE_CHANGED}));
    EXPECT_EQ(body->getBox(), (platform::Rect{1, 2, 3, 4}));
    EXPECT_EQ(body->getPosition(), (platform::Point{1, 2}));
    EXPECT_EQ(body->getSize(), (platform::Point{3, 4}));
}

TEST_F(BodyTest, SetBoxRunsEachSetterAndSubstitutesZeroSizes) {
    events.clear();
    // The box goes through the separate setters for x, y, width and height, which gives two
    // position events and two size events. A zero width or height is stored as 0.1.
    body->setBox({10, 20, 0, 0});
    EXPECT_EQ(events,
              (std::vector<std::string>{BodyEvent::POSITION_CHANGED, BodyEvent::POSITION_CHANGED,
                                        BodyEvent::SIZE_CHANGED, BodyEvent::SIZE_CHANGED}));
    EXPECT_EQ(body->getWidth(), 0.1);
    EXPECT_EQ(body->getHeight(), 0.1);

    events.clear();
    // Setting both sizes in one call sends a single event and keeps the zeros; the 0.1 substitute
    // belongs to setBox.
    body->setSize(0, 0);
    EXPECT_EQ(events, (std::vector<std::string>{BodyEvent::SIZE_CHANGED}));
    EXPECT_EQ(body->getWidth(), 0);
    EXPECT_EQ(body->getHeight(), 0);

    events.clear();
    body->setPosition({5, 6});
    // Only x changes, so (5, 6) becomes (1, 6).
    body->setX(1);
    EXPECT_EQ(events,
              (std::vector<std::string>{BodyEvent::POSITION_CHANGED, BodyEvent::POSITION_CHANGED}));
    EXPECT_EQ(body->getPosition(), (platform::Point{1, 6}));
}

TEST_F(BodyTest, RotationIsNormalisedIntoOneTurn) {
    struct Case {
        // Whole turns are added or taken away until the angle lies from 0 to 359: -450 becomes
        // 270, 350 turned by 20 is 370 and becomes 10, and 10 turned by -30 is -20 and becomes
        // 340.
        int32_t start, set, by, expected;
    } cases[] = {
        {0, -90, 0, 270}, {0, 450, 0, 90},   {0, 720, 0, 0}, {0, -360, 0, 0},    {0, 359, 0, 359},
        {0, -720, 0, 0},  {0, -450, 0, 270}, {0, 360, 0, 0}, {350, 350, 20, 10}, {10, 10, -30, 340},
    };
    for (const Case& c : cases) {
        body->setRotation(c.set);
        // Rows with a zero here test setRotation alone.
        if (c.by) body->setRotateBy(c.by);
        EXPECT_EQ(body->rotation(), c.expected) << "set " << c.set << " by " << c.by;
    }
    events.clear();
    body->setRotateBy(5);
    EXPECT_EQ(events, (std::vector<std::string>{BodyEvent::ROTATION_CHANGED}));
}

} // namespace
