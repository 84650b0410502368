// The transition's phase machine: start only after prepare, the waiting phase held until
// cont(), at most one phase change per step, and the fade's pictures on the canvas.
#include "engine/gamecore/GameCore.h"
#include "engine/managers/gamestatemanager/transitions/BaseTransition.h"
#include "engine/managers/gamestatemanager/transitions/FadeoutTransition.h"
#include "engine/managers/rendermanager/DefaultRenderManager.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/render/BitmapData.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct TransitionTest : ::testing::Test {
    std::shared_ptr<platform::Stage> stage = std::make_shared<platform::Stage>();
    std::shared_ptr<DefaultRenderManager> renderer;

    TransitionTest() {
        renderer = std::make_shared<DefaultRenderManager>(stage);
        GameCore::getInstance()->setRenderManager(renderer);
    }
    ~TransitionTest() override { GameCore::destroyInstance(); }
};

} // namespace

TEST_F(TransitionTest, StartWithoutPrepareDoesNothing) {
    BaseTransition t;
    t.start();
    EXPECT_FALSE(t.isTransitioning());
    EXPECT_EQ(t.transitionState, BaseTransition::TRANS_IDLE);
}

TEST_F(TransitionTest, PhasesStepOneAtATime) {
    struct Case {
        const char* name;
        bool contBeforeStart;
        int contAfterStep;       // -1: never
        std::vector<int> states; // after each step
    };
    const Case cases[] = {
        // With cont() already called the default hooks end on the third step.
        {"cont early",
         true,
         -1,
         {BaseTransition::TRANS_WAITING, BaseTransition::TRANS_PHASE_2,
          BaseTransition::TRANS_IDLE}},
        // Without cont() the transition waits for ever.
        {"never cont",
         false,
         -1,
         {BaseTransition::TRANS_WAITING, BaseTransition::TRANS_WAITING,
          BaseTransition::TRANS_WAITING, BaseTransition::TRANS_WAITING}},
        {"cont while waiting",
         false,
         2,
         {BaseTransition::TRANS_WAITING, BaseTransition::TRANS_WAITING,
          BaseTransition::TRANS_PHASE_2, BaseTransition::TRANS_IDLE}},
    };
    for (const Case& c : cases) {
        BaseTransition t;
        t.prepare(renderer);
        EXPECT_EQ(t.transitionState, BaseTransition::TRANS_PREPARED) << c.name;
        EXPECT_TRUE(t.isTransitioning()) << c.name;
        if (c.contBeforeStart) t.cont();
        t.start();
        // start() clears an earlier cont() only when it is called before start.
        if (c.contBeforeStart) t.cont();
        EXPECT_EQ(t.transitionState, BaseTransition::TRANS_PHASE_1) << c.name;
        for (size_t i = 0; i < c.states.size(); ++i) {
            t.update();
            EXPECT_EQ(t.transitionState, c.states[i]) << c.name << " step " << i + 1;
            if (static_cast<int>(i + 1) == c.contAfterStep) t.cont();
        }
    }
}

TEST_F(TransitionTest, FadeShowsCopyOverSolidThenClears) {
    // Something on the world canvas to copy.
    auto world = renderer->getWorldCanvas();
    auto box = std::make_shared<platform::Sprite>();
    box->graphics().beginFill(0xFF0000);
    box->graphics().drawRect(0, 0, 100, 100);
    world->addChild(box);
    FadeoutTransition fade(0x000000);
    fade.prepare(renderer);
    fade.start();
    auto canvas = renderer->getTransitionCanvas();
    // Without a "LogoLoader" class: only the solid screen and the copy, copy on top.
    ASSERT_EQ(canvas->numChildren(), 2);
    EXPECT_EQ(canvas->getChildAt(1), fade.previousScreen);
    EXPECT_EQ(fade.previousScreen->bitmapData()->getPixel32(50, 50), 0xFFFF0000u);
    EXPECT_EQ(fade.previousScreen->bitmapData()->getPixel32(500, 500), 0xFF000000u);
    int steps = 0;
    while (fade.transitionState == BaseTransition::TRANS_PHASE_1 && steps < 100) {
        fade.update();
        steps++;
    }
    EXPECT_EQ(fade.transitionState, BaseTransition::TRANS_WAITING);
    EXPECT_GE(steps, 10);
    EXPECT_LE(steps, 12);
    EXPECT_EQ(canvas->numChildren(), 1); // the copy is gone, the solid screen stays
    fade.cont();
    while (fade.isTransitioning() && steps < 200) {
        fade.update();
        steps++;
    }
    EXPECT_FALSE(fade.isTransitioning());
    EXPECT_EQ(canvas->numChildren(), 0);
}
