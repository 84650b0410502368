// The render manager: the stack of canvases, what a reset renews, placement of views by
// level and layer, views that outlive a reset, the loading line and the transition
// canvas's pointer shield.
#include "engine/support/StageFixture.h"

#include "engine/components/ComponentOwner.h"
#include "engine/managers/assetmanager/base/BaseAssetManager.h"
#include "engine/managers/persistencemanager/PersistenceManager.h"

#include "platform/display/DisplayEvents.h"

#include <gtest/gtest.h>

using namespace engine;
using enginetest::square;

namespace {

class BusyAssets : public BaseAssetManager {
public:
    // Sets the inherited flag directly, so that a test can play a loading in progress without any
    // assets.
    void setBusy(bool v) { busy = v; }
};

class BusyPersistence : public PersistenceManager {
public:
    // The two flags are set independently, which allows combinations such as an error while
    // nothing is busy.
    void set(bool isBusy, bool isError) {
        busy = isBusy;
        error = isError;
    }
};

class RenderManagerTest : public enginetest::StageFixture {
protected:
    // The canvases in the order they should stand on the stage, bottom to top.
    std::vector<BaseRenderManager::Canvas> expectedStack() {
        // The order of this list is the rule the tests hold the manager to. The window canvas
        // stands above the HUD, and the cursor above everything else.
        return {renderer->getWorldCanvas(),    renderer->getHudCanvas(),
                renderer->getWindowCanvas(),   renderer->getTransitionCanvas(),
                renderer->getExternalCanvas(), renderer->getLogCanvas(),
                renderer->getCursorCanvas()};
    }
    // The argument is the number of other objects standing beneath the canvases. With one of them,
    // eight children are expected and the canvases start at index 1. The count is asserted first
    // so that no index runs past the end; that assertion leaves this helper, not the calling test.
    void expectStack(size_t below = 0) {
        auto expected = expectedStack();
        ASSERT_EQ(stage->numChildren(), int(expected.size() + below));
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(stage->getChildAt(int(i + below)), expected[i])
                << "canvas at stage index " << i + below;
        }
    }
};

TEST_F(RenderManagerTest, AttachStacksTheSevenCanvasesAboveWhatWasOnTheStage) {
    // A fresh manager on a stage that already holds the application's root object.
    GameCore::destroyInstance();
    auto appRoot = square(10);
    stage->addChild(appRoot);
    // A new core is needed because the fixture's own was destroyed above. The manager made next
    // replaces the fixture's as well, so the shared helpers work on the new pair.
    core = GameCore::getInstance();
    renderer = std::make_shared<DefaultRenderManager>(stage);
    EXPECT_EQ(renderer->getWorldCanvas(), nullptr); // nothing before attach
    // Setting the manager on the core is what attaches it, and the canvases come into being at
    // that point.
    core->setRenderManager(renderer);
    EXPECT_EQ(stage->getChildAt(0), appRoot);
    expectStack(1);
}

TEST_F(RenderManagerTest, ResetRenewsThePerStateCanvasesOnly) {
    // Holding the old canvases keeps them alive through the reset. They can then be asked for
    // their parent, and no new canvas can happen to get the address of an old one and pass for it.
    auto world = renderer->getWorldCanvas(), window = renderer->getWindowCanvas(),
         hud = renderer->getHudCanvas(), cursor = renderer->getCursorCanvas(),
         transition = renderer->getTransitionCanvas(), external = renderer->getExternalCanvas(),
         logger = renderer->getLogCanvas();
    auto border = square(5);
    // A child of a canvas that is kept must survive along with it.
    external->addChild(border);
    auto a = addActor(square(10), DefaultRenderManager::WORLD_CANVAS);
    addActor(square(10), DefaultRenderManager::HUD_CANVAS);
    ASSERT_EQ(world->numChildren(), 1);

    renderer->reset();

    for (const auto& [old, now] : {std::pair{world, renderer->getWorldCanvas()},
                                   {window, renderer->getWindowCanvas()},
                                   {hud, renderer->getHudCanvas()},
                                   {cursor, renderer->getCursorCanvas()}}) {
        EXPECT_NE(old, now);
        EXPECT_EQ(now->numChildren(), 0);
        EXPECT_EQ(old->parent(), nullptr); // taken off the stage
    }
    EXPECT_EQ(renderer->getTransitionCanvas(), transition);
    EXPECT_EQ(renderer->getLogCanvas(), logger);
    EXPECT_EQ(renderer->getExternalCanvas(), external);
    EXPECT_EQ(external->getChildAt(0), border);
    // The list of views is emptied although the owner of this view still lives. What that means
    // for such a view is tested further down.
    EXPECT_TRUE(renderer->getViews().empty());
    EXPECT_FALSE(renderer->hasView(a.view));
    expectStack();
}

TEST_F(RenderManagerTest, LevelOneIsDrawnAboveLevelTwo) {
    auto hudView = addActor(square(100, 100, 0x00FF00), DefaultRenderManager::HUD_CANVAS);
    auto windowView = addActor(square(100, 100, 0xFF0000), DefaultRenderManager::WINDOW_CANVAS);
    // A higher index on the stage means drawn later, and so on top.
    EXPECT_GT(stage->getChildIndex(renderer->getWindowCanvas().get()),
              stage->getChildIndex(renderer->getHudCanvas().get()));
    // What the pointer finds at a shared point is the window's square.
    auto top = stage->pointerTargetAt({50, 50});
    // Both squares cover (50, 50), so the one found shows which canvas wins. The target found may
    // lie inside the view's content, hence the test for containment and not for equality.
    EXPECT_TRUE(windowView.view->getContent()->contains(top.get()));
}

TEST_F(RenderManagerTest, ViewsArePlacedByLevelAndLayerAndFollowTheirChanges) {
    auto a = addActor(square(10), DefaultRenderManager::WORLD_CANVAS);
    auto b = addActor(square(10), DefaultRenderManager::WORLD_CANVAS);
    auto world = renderer->getWorldCanvas();
    // Each came to the front when its owner was attached.
    EXPECT_EQ(world->getChildIndex(a.view->getContent().get()), 0);
    EXPECT_EQ(world->getChildIndex(b.view->getContent().get()), 1);

    // The layer is the index within the level's canvas, so raising this view pushes the other down
    // from 1 to 0.
    a.view->setToFront();
    EXPECT_EQ(world->getChildIndex(a.view->getContent().get()), 1);
    a.view->setToBack();
    EXPECT_EQ(world->getChildIndex(a.view->getContent().get()), 0);
    // One step up takes the layer from 0 to 1. Of the two steps down that follow, the first
    // returns it to 0 and the second has nowhere to go.
    a.view->setFoward();
    EXPECT_EQ(a.view->getDisplayLayer(), 1);
    a.view->setBackward();
    a.view->setBackward(); // stays at 0
    EXPECT_EQ(a.view->getDisplayLayer(), 0);

    b.view->setDisplayLevel(DefaultRenderManager::CURSOR_CANVAS);
    EXPECT_EQ(b.view->getContent()->parent(), renderer->getCursorCanvas().get());
    EXPECT_EQ(world->numChildren(), 1);
    // The count is that of the level the view is on now, the cursor's, and not of the world canvas
    // it left.
    EXPECT_EQ(renderer->getNumChildrenFromLevel(b.view), 1);

    // A level outside 0..5 places nothing: the content stays where it was.
    b.view->setDisplayLevel(9);
    EXPECT_EQ(b.view->getContent()->parent(), renderer->getCursorCanvas().get());
}

TEST_F(RenderManagerTest, AddingAPlacedViewAgainMovesItInsteadOfAddingItTwice) {
    auto a = addActor(square(10), DefaultRenderManager::WORLD_CANVAS);
    addActor(square(10), DefaultRenderManager::WORLD_CANVAS);
    // Puts the view at layer 0, so that an addition that wrongly brought it to the front would
    // show as index 1.
    a.view->setToBack();
    renderer->addView(a.view);
    renderer->addView(a.view);
    // Both sides of a placement are checked: one entry in the list of views, and still two
    // children on the canvas.
    EXPECT_EQ(std::count(renderer->getViews().begin(), renderer->getViews().end(), a.view), 1);
    EXPECT_EQ(renderer->getWorldCanvas()->numChildren(), 2);
    EXPECT_EQ(renderer->getWorldCanvas()->getChildIndex(a.view->getContent().get()),
              0); // its layer
}

TEST_F(RenderManagerTest, AViewOfASurvivingOwnerComesBackAtItsFirstSetToFront) {
    auto win = addActor(square(10), DefaultRenderManager::WINDOW_CANVAS);
    auto other = addActor(square(10), DefaultRenderManager::WINDOW_CANVAS);
    // Before the reset this view stood at layer 0 with the other above it. Both lose their canvas,
    // and neither is placed again by the reset itself.
    renderer->reset();
    EXPECT_EQ(win.view->getContent()->parent(), nullptr); // gone with the old canvas
    EXPECT_EQ(renderer->getNumChildrenFromLevel(win.view), 0);
    addActor(square(10), DefaultRenderManager::WINDOW_CANVAS); // the new state's window

    // The first call merely brings the content back at the layer the view still remembers, 0,
    // which is beneath the new state's window. The view is on the canvas then but not in the
    // manager's list.
    win.view->setToFront();
    EXPECT_EQ(win.view->getDisplayLayer(), 0);
    EXPECT_EQ(renderer->getWindowCanvas()->getChildIndex(win.view->getContent().get()), 0);
    EXPECT_FALSE(renderer->hasView(win.view));
    // Not in the list: removeView leaves it where it is.
    renderer->removeView(win.view);
    EXPECT_EQ(win.view->getContent()->parent(), renderer->getWindowCanvas().get());
    // Its next setToFront puts it on top.
    win.view->setToFront();
    EXPECT_EQ(renderer->getWindowCanvas()->getChildIndex(win.view->getContent().get()), 1);
    (void)other;
}

TEST_F(RenderManagerTest, RemovingAViewStopsOnlyItsOwnReplacing) {
    // Two views of one owner share its channel.
    auto owner = std::make_shared<GameObject>();
    auto first = std::make_shared<ViewComponent>(square(10));
    auto second = std::make_shared<ViewComponent>(square(10));
    owner->addComponent(first, "first");
    owner->addComponent(second, "second");
    scene->addComponent(owner);

    // Removing a view takes its content off the canvas and ends the following of its changes. The
    // second view reports over the same channel, so the channel as a whole must not be silenced.
    renderer->removeView(first);
    EXPECT_EQ(first->getContent()->parent(), nullptr);
    EXPECT_FALSE(renderer->hasView(first));
    // This change is announced on the shared channel, where the manager is still listening for the
    // second view. It must not bring the removed content back.
    first->setDisplayLevel(DefaultRenderManager::HUD_CANVAS);
    EXPECT_EQ(first->getContent()->parent(), nullptr);
    second->setDisplayLevel(DefaultRenderManager::HUD_CANVAS);
    EXPECT_EQ(second->getContent()->parent(), renderer->getHudCanvas().get());
}

TEST_F(RenderManagerTest, ChangeCanvasReplacesALevelUntilTheNextReset) {
    auto scenery = std::make_shared<platform::Sprite>();
    // The scenery brings one child of its own at index 0, which is why the view added later is
    // found at index 1.
    scenery->addChild(square(20));
    auto old = renderer->getWorldCanvas();
    renderer->changeCanvas(DefaultRenderManager::WORLD_CANVAS, scenery);
    EXPECT_EQ(renderer->getWorldCanvas(), scenery);
    EXPECT_EQ(old->parent(), nullptr);
    // The new canvas has to take the old one's place in the stack, not the top of the stage.
    expectStack();
    auto v = addActor(square(10), DefaultRenderManager::WORLD_CANVAS);
    EXPECT_EQ(scenery->getChildIndex(v.view->getContent().get()), 1);

    // The level gets a fresh, empty canvas; the scenery is neither kept nor emptied for use again.
    renderer->reset();
    EXPECT_NE(renderer->getWorldCanvas(), scenery);
    EXPECT_EQ(renderer->getWorldCanvas()->numChildren(), 0);
    expectStack();
}

TEST_F(RenderManagerTest, Failures) {
    try {
        renderer->addView(nullptr);
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_STREQ(e.what(), "[DefaultRenderManager.addView] Parâmetro aView não pode ser nulo.");
    }
    // This view has no owner and was never added. Asking for its level's count gives 0, and
    // removing it does nothing.
    auto loose = std::make_shared<ViewComponent>(square(10));
    EXPECT_EQ(renderer->getNumChildrenFromLevel(loose), 0);
    EXPECT_NO_THROW(renderer->removeView(loose));
}

TEST_F(RenderManagerTest, BaseClassOperationsAreNotImplemented) {
    BaseRenderManager base;
    // Runs a call and returns the text of its error. A call that does not throw gives "no error",
    // so the comparison fails with a readable text. Exceptions of other types are not caught here.
    auto message = [](auto&& fn) {
        try {
            fn();
        } catch (const platform::Error& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { base.getStage(); }), "getStage não implantado");
    EXPECT_EQ(message([&] { base.getNumChildrenFromLevel(nullptr); }),
              "getNumChildrenFromLayer não implantado");
    EXPECT_EQ(message([&] { base.getCursorCanvas(); }), "cursorCanvas não implantado");
    // Unlike the operations above, a reset is allowed on the base class.
    EXPECT_NO_THROW(base.reset());
}

TEST_F(RenderManagerTest, StageSizeIsTheRootContentCutToWholePixels) {
    // The fractions are cut off and not rounded: 300.7 becomes 300, where rounding would give 301.
    auto a = addActor(square(300.7, 200.2), DefaultRenderManager::WORLD_CANVAS);
    EXPECT_EQ(renderer->getStageWidth(), 300u);
    EXPECT_EQ(renderer->getStageHeight(), 200u);
    EXPECT_EQ(renderer->getStage(), stage);
    (void)a;
}

TEST_F(RenderManagerTest, DetachTakesEveryCanvasOff) {
    // Taking the manager off the core detaches it. The fixture still holds the object, so it can
    // be asked afterwards, and it has no canvases again, as before it was attached.
    core->removeComponentByAlias(GameCore::RENDER_MANAGER);
    EXPECT_EQ(stage->numChildren(), 0);
    EXPECT_EQ(renderer->getTransitionCanvas(), nullptr);
}

// The loading line: which text and background for which busy and error flags.
TEST_F(RenderManagerTest, LoadingLineReportsBusyManagers) {
    auto assets = std::make_shared<BusyAssets>();
    auto persistence = std::make_shared<BusyPersistence>();
    core->setAssetManager(assets);
    core->setPersistenceManager(persistence);
    // Fetched once and checked through all the cases: the line is a single object that is put on
    // the transition canvas and taken off again.
    auto line = renderer->getLoadingLine();
    // The text depends on the busy flags and the background on the error flag, independently of
    // each other. The library text ends in a line break even when it stands alone, and the last
    // case has the error colour set on a line without text.
    struct Case {
        bool assetsBusy, dataBusy, dataError;
        const char* text;
        uint32_t background;
    } cases[] = {
        {false, false, false, "", 0x000000},
        {true, false, false, "Carregando bibliotecas...\n", 0x000000},
        {false, true, false, "Carregando dados...", 0x000000},
        {true, true, false, "Carregando bibliotecas...\nCarregando dados...", 0x000000},
        {false, true, true, "Carregando dados...", 0xFF0000},
        {false, false, true, "", 0xFF0000},
    };
    for (const Case& c : cases) {
        assets->setBusy(c.assetsBusy);
        persistence->set(c.dataBusy, c.dataError);
        renderer->update();
        // Names the case in the output of a failure; the text is not unique, so the first and last
        // cases look alike there.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(line->text(), c.text);
        EXPECT_EQ(line->backgroundColor(), c.background);
        // The line is on the canvas just as long as it has a text.
        bool shown = line->parent() == renderer->getTransitionCanvas().get();
        EXPECT_EQ(shown, std::string(c.text) != "");
    }
    // Shown above the transition's own pictures, at the bottom left.
    auto picture = square(1088, 680);
    renderer->getTransitionCanvas()->addChild(picture);
    assets->setBusy(true);
    renderer->update();
    // The line was off the canvas after the last case, so the picture took index 0, and the update
    // has to place the line above it.
    EXPECT_EQ(renderer->getTransitionCanvas()->getChildIndex(line.get()), 1);
    EXPECT_EQ(line->x(), 5);
    EXPECT_LT(line->y(), 680 - 20);
    EXPECT_GT(line->y(), 600);
    // Switched off: left as it is.
    renderer->showLoading = false;
    // The libraries are no longer busy, but with the display switched off the update does not
    // touch the line, and the old text stays.
    assets->setBusy(false);
    renderer->update();
    EXPECT_EQ(line->text(), "Carregando bibliotecas...\n");
}

TEST_F(RenderManagerTest, TheTransitionCanvasKeepsPointerEventsFromEverythingElse) {
    auto below = addActor(square(200), DefaultRenderManager::WORLD_CANVAS);
    int stageHeard = 0, belowHeard = 0;
    stage->addEventListener(platform::EventType::MOUSE_DOWN,
                            [&](platform::Event&) { ++stageHeard; });
    // The last argument makes this a capture listener, called on the way down to the target; the
    // one above is called on the way back up. Both add to the same counter, so an unhindered press
    // counts 2.
    stage->addEventListener(
        platform::EventType::MOUSE_DOWN, [&](platform::Event&) { ++stageHeard; }, true);
    below.view->getContent()->addEventListener(platform::EventType::MOUSE_DOWN,
                                               [&](platform::Event&) { ++belowHeard; });
    auto cover = square(100);
    renderer->getTransitionCanvas()->addChild(cover);

    // The cover spans 0 to 100 and lies over the world's square of 0 to 200. The canvas stops the
    // press after the stage's capture listener has run, so the listener for the way back up is
    // never reached.
    stage->pointerDown(50, 50); // on the cover
    stage->pointerUp(50, 50);
    EXPECT_EQ(belowHeard, 0);
    EXPECT_EQ(stageHeard, 1); // only the stage's own capture listener, which runs before the canvas

    stageHeard = 0;
    // At (150, 150) the transition canvas has no content. The shield works where something is
    // drawn on it, and the press passes everywhere else, giving the full count of 2 on the stage.
    stage->pointerDown(150, 150); // beside the cover, on the world's square
    EXPECT_EQ(belowHeard, 1);
    EXPECT_EQ(stageHeard, 2);
}

} // namespace
