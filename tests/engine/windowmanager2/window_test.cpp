// Windows on a headless host with a running game core: finding children by path, plain
// and modal showing (the state's components disabled, the locker up, pointer presses
// kept from the scene), and button presses delivered at the input manager's next pulse.
#include "engine/components/CursorEvent.h"
#include "engine/components/SchedulerComponent.h"
#include "engine/components/TargetComponent.h"
#include "engine/components/ViewComponent.h"
#include "engine/gamecore/GameCore.h"
#include "engine/gamecore/GameObject.h"
#include "engine/gamecore/GameState.h"
#include "engine/managers/assetmanager/SecondGenerationAssetManager.h"
#include "engine/managers/inputmanager/InputManagerEvent.h"
#include "engine/managers/inputmanager/SecondGenerationInputManager.h"
#include "engine/managers/rendermanager/base/BaseRenderManager.h"
#include "engine/managers/windowmanager2/WindowObject2.h"
#include "platform/Errors.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Clip.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/render/BitmapData.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The square is drawn at (x, y) inside the sprite, whose own position is never set, so the
// coordinates are those of the parent. With 300, 300 and 100 it covers 300 to 400 on both axes,
// and a press at (350, 350) lands in its middle.
std::shared_ptr<platform::Sprite> square(const std::string& name, double x, double y, double size,
                                         uint32_t colour = 0x3366CC) {
    auto s = std::make_shared<platform::Sprite>();
    s->setName(name);
    s->graphics().beginFill(colour);
    s->graphics().drawRect(x, y, size, size);
    s->graphics().endFill();
    return s;
}

// The window's layout: "ok" at (300, 300), "painel.fechar" at (500, 300), "painel.titulo"
// at (300, 200).
std::shared_ptr<platform::Sprite> makeLayout() {
    auto layout = std::make_shared<platform::Sprite>();
    // This name is part of the error text that AButtonPathThatFindsNothingRaises expects, so the
    // two must change together.
    layout->setName("JanelaTeste");
    layout->addChild(square("ok", 300, 300, 100));
    auto painel = std::make_shared<platform::Sprite>();
    painel->setName("painel");
    painel->addChild(square("fechar", 500, 300, 100));
    auto titulo = std::make_shared<platform::TextField>();
    titulo->setName("titulo");
    // The field is moved by its position, unlike the squares, which carry theirs in the drawing.
    // With a height of 40 it ends at y 240, clear of the buttons that begin at 300.
    titulo->setPosition(300, 200);
    titulo->setHeight(40);
    painel->addChild(titulo);
    layout->addChild(painel);
    return layout;
}

// Adds nothing to GameState: what the tests look at in it is put there by the fixture.
class Scene : public GameState {};

// Sets up a started core, an active state with a few components around the window, and two press
// counters. The window is added with its layout but not shown, so each test opens it in its own
// way.
class WindowTest : public testing::Test {
protected:
    // The order matters: the input manager is in place before the core starts, the first frame
    // loads the state, and the state is activated before components join it. They are therefore
    // added to a state that is already running.
    WindowTest() {
        core->setInputManager(std::make_shared<SecondGenerationInputManager>(host.stagePtr()));
        core->start(host.stagePtr(), state);
        host.frame(); // the first pulse loads the state
        state->activate();

        // A scene object under the window's area with a target that records presses.
        sceneObject = std::make_shared<GameObject>();
        // The square covers 0 to 950 on both axes, so the points pressed in these tests, such as
        // (350, 350) and (800, 500), all lie over the scene. A press that misses it was held back
        // by something above.
        sceneObject->addComponent(std::make_shared<ViewComponent>(square("cena", 0, 0, 950), 0, 0),
                                  "view");
        sceneTarget = std::make_shared<TargetComponent>();
        // The target sits one level deeper than the state's own components, which lets the modal
        // tests check that disabling and restoring go down into nested owners.
        sceneObject->addComponent(sceneTarget, "target");
        sceneObject->addEventListener(InputManagerEvent::POINTER_DOWN,
                                      [this](platform::Event&) { ++scenePresses; });
        state->addComponent(sceneObject, "cena");
        scheduler = std::make_shared<SchedulerComponent>();
        state->addComponent(scheduler, "scheduler");
        // Of the same type as the scheduler above, so the name "Cursor" is what sets it apart when
        // a modal window disables the state.
        cursor = std::make_shared<SchedulerComponent>();
        state->addComponent(cursor, "Cursor");
        idle = std::make_shared<SchedulerComponent>();
        // Inactive from the start, so that a hide() which simply activated everything would be
        // told apart from one that restores the earlier flags.
        state->addComponent(idle, "idle", ComponentOwner::ADD_INACTIVE);

        window = std::make_shared<WindowObject2>();
        window->setContent(makeLayout());
        state->addComponent(window, "janela");
        // Counts presses that travel up as far as the stage, independently of the input manager,
        // which feeds scenePresses.
        host.stage().addEventListener(platform::EventType::MOUSE_DOWN,
                                      [this](platform::Event&) { ++stagePresses; });
    }
    // The body runs before the members are released, so the host, state and window still exist
    // while the core instance is torn down. Each test then starts with a core of its own.
    ~WindowTest() override { GameCore::destroyInstance(); }

    // Runs no frame, so the caller decides when the pulse comes and can check what has happened
    // before it.
    void tap(platform::Point p) {
        host.pointerDown(p);
        host.pointerUp(p);
    }
    BaseRenderManager::Canvas windowCanvas() { return core->getRenderManager()->getWindowCanvas(); }

    // Declared first because the constructor body hands its stage to the input manager and the
    // core; members are destroyed in reverse order, so the host goes last.
    platform::HeadlessHost host;
    std::shared_ptr<GameCore> core = GameCore::getInstance();
    std::shared_ptr<Scene> state = std::make_shared<Scene>();
    std::shared_ptr<GameObject> sceneObject;
    std::shared_ptr<TargetComponent> sceneTarget;
    std::shared_ptr<SchedulerComponent> scheduler, cursor, idle;
    std::shared_ptr<WindowObject2> window;
    int scenePresses = 0;
    int stagePresses = 0;
};

} // namespace

// A null `found` means the lookup must give nothing. The cases cover a missing last step, a step
// into a child that has no such child, an empty path and a path ending in a dot.
TEST_F(WindowTest, FindChildFollowsDottedPaths) {
    struct Case {
        const char* path;
        const char* found; // instance name, or none
    } cases[] = {
        {"ok", "ok"},
        {"painel.fechar", "fechar"},
        {"painel.nada", nullptr},
        {"ok.fechar", nullptr},
        {"", nullptr},
        {"painel.", nullptr},
        {"nada", nullptr},
    };
    for (const Case& c : cases) {
        auto found = window->findChild(c.path);
        if (c.found) {
            // Has to be an assertion that ends the test, since the next line dereferences the
            // result.
            ASSERT_TRUE(found) << c.path;
            EXPECT_EQ(found->name(), c.found) << c.path;
        } else {
            EXPECT_FALSE(found) << c.path;
        }
    }
    // A window without content answers a lookup with null instead of raising.
    auto empty = std::make_shared<WindowObject2>();
    EXPECT_FALSE(empty->findChild("ok"));
}

TEST_F(WindowTest, TheLayoutComesFromALibraryClass) {
    auto assets = std::dynamic_pointer_cast<SecondGenerationAssetManager>(core->getAssetManager());
    ASSERT_TRUE(assets);
    SecondGenerationAssetManager::setApplicationFolder(PIRULANDA_SOURCE_DIR);
    assets->addLibraryName("assets/loadingLibrary");
    assets->loadAll();
    // Loading advances with the frames. The limit of 300 keeps a load that never finishes from
    // hanging the test; the assertion after the loop then reports it.
    for (int i = 0; i < 300 && assets->isBusy(); ++i)
        host.frame();
    ASSERT_FALSE(assets->isBusy());

    auto fromLibrary = std::make_shared<WindowObject2>("LoadingScreen", "assets/loadingLibrary");
    ASSERT_TRUE(fromLibrary->asset());
    EXPECT_EQ(fromLibrary->asset()->name(), "LoadingScreen");
    EXPECT_FALSE(fromLibrary->isVisible());
    EXPECT_EQ(fromLibrary->view->getDisplayLevel(), 1);
    // Construction alone puts the content on the window canvas: this window has no owner and was
    // never shown.
    EXPECT_TRUE(windowCanvas()->contains(fromLibrary->view->getContent().get())); // placed, hidden

    try {
        // No library is named here, and the lookup fails inside the constructor itself. FAIL() is
        // reached only if nothing is thrown.
        WindowObject2 missing("JanelaInexistente");
        FAIL() << "no error";
    } catch (const platform::IllegalOperationError& e) {
        EXPECT_STREQ(e.what(),
                     "[AssetManager.getAssetByClassName] A classe 'JanelaInexistente' não foi "
                     "encontrada em nenhuma biblioteca.");
    }
}

TEST_F(WindowTest, SetTextWritesNullForAMissingValue) {
    auto field = std::dynamic_pointer_cast<platform::TextField>(window->findChild("painel.titulo"));
    window->setText("painel.titulo", "Olá");
    EXPECT_EQ(field->text(), "Olá");
    // A default Value is written as the word "null", not as an empty field.
    window->setText("painel.titulo", platform::Value());
    EXPECT_EQ(field->text(), "null");
    window->setText("ok", "não é texto"); // not a text field: nothing happens
}

TEST_F(WindowTest, ShowOnlyFromHiddenAndOnlyInAState) {
    ASSERT_FALSE(window->isVisible());
    auto canvas = windowCanvas();
    window->show();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->componentIsActive());
    // The last child is drawn on top, so this checks that show() brings the window to the front.
    EXPECT_EQ(canvas->getChildAt(canvas->numChildren() - 1), window->view->getContent());

    // Already visible: not brought to the front again.
    auto other = std::make_shared<WindowObject2>();
    other->setContent(makeLayout());
    state->addComponent(other, "outra");
    other->show();
    window->show();
    EXPECT_EQ(canvas->getChildAt(canvas->numChildren() - 1), other->view->getContent());

    // A plain owner is no state.
    auto plain = std::make_shared<ComponentOwner>();
    // The owner is made active so that its not being a GameState is what keeps the window hidden,
    // for show() and showModal() alike.
    plain->activate();
    auto loose = std::make_shared<WindowObject2>();
    plain->addComponent(loose);
    loose->show();
    loose->showModal();
    EXPECT_FALSE(loose->isVisible());
}

TEST_F(WindowTest, PointerReportsOnAnActiveWindowStopThere) {
    window->show();
    host.pointerDown({350, 350}); // on the window's "ok", above the scene
    host.frame();
    // The stage counter shows that the event itself was stopped on its way up; the scene counter,
    // read after a frame, shows that the input manager passed nothing on either.
    EXPECT_EQ(stagePresses, 0);
    EXPECT_EQ(scenePresses, 0);
    host.pointerUp({350, 350});

    host.pointerDown({800, 500}); // beside the window: the scene takes it
    host.frame();
    EXPECT_EQ(stagePresses, 1);
    EXPECT_EQ(scenePresses, 1);
}

TEST_F(WindowTest, ModalWindowDisablesTheStateAndKeepsPressesFromTheScene) {
    // Set before showModal(), which builds the locker from this value.
    window->screenLockerType = WindowObject2::SCREEN_LOCKER_DARK;
    int presses = 0;
    window->addButtonListener("ok", [&](WindowButtonEvent2&) { ++presses; });
    window->showModal();

    EXPECT_FALSE(sceneObject->componentIsActive());
    EXPECT_FALSE(sceneTarget->componentIsActive()); // nested owners are reached too
    EXPECT_FALSE(scheduler->componentIsActive());
    EXPECT_TRUE(cursor->componentIsActive()); // "cursor", in any case, keeps working
    EXPECT_FALSE(idle->componentIsActive());
    EXPECT_TRUE(window->componentIsActive());
    // The window stays active while its own target is disabled, and its button still answers
    // further down, so button presses do not depend on that target.
    EXPECT_FALSE(window->getTarget()->componentIsActive());
    EXPECT_TRUE(window->isVisible());

    auto canvas = windowCanvas();
    auto locker = window->getScreenLocker();
    ASSERT_TRUE(locker);
    // Index 0 puts the locker beneath the window's content, which stays reachable, while the whole
    // window canvas lies above the scene.
    EXPECT_EQ(canvas->getChildAt(0), locker);
    auto picture = std::dynamic_pointer_cast<platform::Bitmap>(locker->getChildAt(0));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->bitmapData()->width(), 950);
    EXPECT_EQ(picture->bitmapData()->height(), 630);
    // The value is alpha first: 0xBE is 190 of 255, so the locker is black at about three quarters
    // opacity.
    EXPECT_EQ(picture->bitmapData()->getPixel32(10, 10), 0xBE000000u);

    // The dimmed area: the locker is hit, nothing of the scene hears the press.
    host.pointerDown({50, 50});
    EXPECT_EQ(host.stage().pointerTargetAt({50, 50}), locker);
    host.frame();
    host.pointerUp({50, 50});
    host.frame();
    EXPECT_EQ(scenePresses, 0);

    // The window's button still works.
    tap({350, 350});
    EXPECT_EQ(presses, 0);
    host.frame();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(scenePresses, 0);
}

TEST_F(WindowTest, HideAfterShowModalRestoresEveryFlag) {
    window->showModal();
    window->hide();
    EXPECT_TRUE(sceneObject->componentIsActive());
    EXPECT_TRUE(sceneTarget->componentIsActive());
    EXPECT_TRUE(scheduler->componentIsActive());
    EXPECT_TRUE(cursor->componentIsActive());
    EXPECT_FALSE(idle->componentIsActive());  // it was inactive before
    EXPECT_TRUE(window->componentIsActive()); // enabled again, but hidden
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->getDisabledComponents().empty());
    EXPECT_FALSE(window->getScreenLocker());
    for (const auto& child : windowCanvas()->children())
        EXPECT_NE(child, window->getScreenLocker());
    // Hiding leaves the content on the canvas, merely invisible; taking the window from its owner
    // is what removes it.
    EXPECT_EQ(windowCanvas()->getChildIndex(window->view->getContent().get()) >= 0, true);
}

TEST_F(WindowTest, EveryLockerTypeHasItsPicture) {
    struct Case {
        int32_t type;
        int width, height;
        uint32_t pixel;
    } cases[] = {
        {WindowObject2::SCREEN_LOCKER_NONE, 950, 570, 0x00000000},
        {WindowObject2::SCREEN_LOCKER_DARK, 950, 630, 0xBE000000},
        {WindowObject2::SCREEN_LOCKER_LIGHT, 950, 570, 0xBEFFFFFF},
        {WindowObject2::SCREEN_LOCKER_BLUR, 950, 570, 0xFFFFFFFF}, // beyond the scene: white
    };
    // The scene square covers 0..950 on the world canvas; make room for a white corner.
    sceneObject->getComponentByClass<ViewComponent>()->getContent()->setScale(0.5);
    for (const Case& c : cases) {
        // The type is read at each opening, so it is set first; the hide() closing each round
        // takes the locker down before the next one is built.
        window->screenLockerType = c.type;
        window->showModal();
        auto picture =
            std::dynamic_pointer_cast<platform::Bitmap>(window->getScreenLocker()->getChildAt(0));
        ASSERT_TRUE(picture) << c.type;
        EXPECT_EQ(picture->bitmapData()->width(), c.width) << c.type;
        EXPECT_EQ(picture->bitmapData()->height(), c.height) << c.type;
        EXPECT_EQ(picture->bitmapData()->getPixel32(900, 550), c.pixel) << c.type;
        // Even the invisible locker catches the pointer.
        EXPECT_EQ(host.stage().pointerTargetAt({900, 550}), window->getScreenLocker()) << c.type;
        window->hide();
    }
    // The blurred locker shows the scene beneath it.
    window->screenLockerType = WindowObject2::SCREEN_LOCKER_BLUR;
    window->showModal();
    auto picture =
        std::dynamic_pointer_cast<platform::Bitmap>(window->getScreenLocker()->getChildAt(0));
    // The square's default colour 0x3366CC with full alpha. The point is far from the edge at 475,
    // so the blur mixes only equal pixels and leaves the colour exact.
    EXPECT_EQ(picture->bitmapData()->getPixel32(100, 100), 0xFF3366CCu);
}

TEST_F(WindowTest, AButtonPressReachesItsCallbackAtTheNextPulse) {
    std::vector<std::string> heard;
    window->addButtonListener("painel.fechar", [&](WindowButtonEvent2& e) {
        heard.push_back(e.instanceName);
        EXPECT_EQ(e.instanceObject, window->findChild("painel.fechar"));
    });
    // A second listener on the same path replaces the first, so one press adds a single entry, the
    // one beginning with "again". The event's instanceName is the whole path given at
    // registration, not the child's own name "fechar".
    window->addButtonListener("painel.fechar", [&](WindowButtonEvent2& e) {
        heard.push_back("again " + e.instanceName);
    });
    window->show();
    tap({550, 350});
    EXPECT_TRUE(heard.empty());
    host.frame();
    EXPECT_EQ(heard,
              std::vector<std::string>{"again painel.fechar"}); // one registration per button

    // A window deactivated before the pulse drops the press.
    tap({550, 350});
    // The press is waiting for the pulse when the window goes inactive. The frame after
    // reactivation checks that it was discarded rather than held for later: the count stays at 1.
    window->deactivate();
    host.frame();
    window->activate();
    host.frame();
    EXPECT_EQ(heard.size(), 1u);

    window->removeButtonListener("painel.fechar");
    tap({550, 350});
    host.frame();
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(WindowTest, AButtonPathThatFindsNothingRaises) {
    // Paths start at the layout object: a nested button's own name alone finds nothing.
    try {
        window->addButtonListener("fechar", [](WindowButtonEvent2&) {});
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_STREQ(
            e.what(),
            "[WindowObject2.addButtonListener] Elemento fechar não encontrado em JanelaTeste");
    }
}

TEST_F(WindowTest, ButtonsSwitchTheCursorStateOnTheOwnersChannel) {
    std::vector<std::string> states;
    state->addEventListener(CursorEvent::CHANGE_STATE, [&](platform::Event& e) {
        states.push_back(static_cast<CursorEvent&>(e).state);
    });
    // The third argument is the cursor state for this button. Moving onto it sends "wrong" and
    // moving off sends "arrow", both on the state that owns the window, and without a frame in
    // between.
    window->addButtonListener(
        "ok", [](WindowButtonEvent2&) {}, "wrong");
    window->show();
    host.pointerMove({350, 350});
    host.pointerMove({800, 500});
    EXPECT_EQ(states, (std::vector<std::string>{"wrong", "arrow"}));
}

TEST_F(WindowTest, ClipButtonsTakeThePointerAsAWhole) {
    auto clip = std::make_shared<platform::Clip>();
    clip->setName("botao");
    clip->addChild(square("parte", 0, 0, 50));
    // The clip is added after setContent(), and the path is still found because the lookup goes
    // through the layout's current children.
    auto layout = std::static_pointer_cast<platform::Container>(window->getContent());
    layout->addChild(clip);
    window->addButtonListener("botao", [](WindowButtonEvent2&) {});
    // With its children closed to the pointer, a press on "parte" counts as a press on the clip
    // itself.
    EXPECT_FALSE(clip->mouseChildren());
    EXPECT_TRUE(clip->buttonMode());
}

// A window taken from its owner leaves the window canvas and the input manager at once
// (nothing else then holds it); added again, it comes back to both.
TEST_F(WindowTest, AWindowTakenFromItsOwnerLeavesTheStageAndComesBackWhenAdded) {
    auto input = std::dynamic_pointer_cast<SecondGenerationInputManager>(core->getInputManager());
    ASSERT_TRUE(input);
    window->showModal();
    ASSERT_TRUE(window->getScreenLocker());
    // Held here so that its parent can still be checked after the window has left its owner.
    auto content = window->view->getContent();
    EXPECT_EQ(content->parent(), windowCanvas().get());
    EXPECT_TRUE(input->hasTarget(window->getTarget()));

    // Removed while open as modal, so the removal must also do what hide() does: drop the locker
    // and reactivate the components it had disabled.
    state->removeComponent(window);
    EXPECT_FALSE(content->parent()) << "still on the window canvas";
    EXPECT_FALSE(input->hasTarget(window->getTarget()));
    EXPECT_FALSE(core->getRenderManager()->hasView(window->view));
    EXPECT_FALSE(window->getScreenLocker()) << "the locker stayed up";
    EXPECT_TRUE(sceneObject->componentIsActive()) << "the modal opening's disabling stayed";

    // A weak pointer watches the window without keeping it alive, which the last check relies on.
    std::weak_ptr<WindowObject2> gone = window;
    state->addComponent(window, "janela");
    EXPECT_TRUE(input->hasTarget(window->getTarget()));
    window->show();
    EXPECT_EQ(content->parent(), windowCanvas().get());

    state->removeComponent(window);
    // Releases the fixture's own reference. If the owner, the render manager or the input manager
    // still held one, the weak pointer would not have expired.
    window.reset();
    EXPECT_TRUE(gone.expired()) << "a window taken away is still held";
}
