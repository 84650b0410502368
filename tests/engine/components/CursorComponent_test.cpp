// The cursor component: the clip in place of the system pointer, its states and frames,
// pressing over a button, the stage's requested shape, and the "CursorPointer" clip.
#include "engine/components/CursorComponent.h"
#include "engine/components/CursorEvent.h"
#include "engine/gamecore/GameCore.h"
#include "engine/gamecore/GameObject.h"
#include "engine/managers/rendermanager/DefaultRenderManager.h"

#include "platform/display/Sprite.h"
#include "platform/host/headless/HeadlessHost.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Runs the cursor component on a headless host and checks the clip it shows, the state it reports
// and whether the system pointer is visible. The fixture joins a host, the core singleton, a
// render manager on the host's stage and an active game object; attach puts a cursor on that
// object, and tests then move or press the pointer on the stage or pulse the cursor directly. The
// four frames of the clip built here stand for the four states, so currentFrame tells which state
// is on show.
std::shared_ptr<platform::Clip> fourFrameClip(const std::string& name = "") {
    auto timeline = std::make_shared<platform::Timeline>();
    timeline->totalFrames = 4;
    auto clip = std::make_shared<platform::Clip>(timeline);
    clip->setName(name);
    return clip;
}

class CursorTest : public ::testing::Test {
protected:
    // The order matters: the old core goes first, the host must exist before the render manager
    // takes its stage, and the render manager is set before a test attaches a cursor that needs
    // its canvas.
    void SetUp() override {
        GameCore::destroyInstance();
        host = std::make_unique<platform::HeadlessHost>();
        core = GameCore::getInstance();
        renderer = std::make_shared<DefaultRenderManager>(host->stagePtr());
        core->setRenderManager(renderer);
        state = std::make_shared<GameObject>();
        state->activate();
    }
    // Components are removed while core and host are still alive, because a detaching cursor gives
    // the system pointer back to the host. The host goes last.
    void TearDown() override {
        state->removeAllComponents();
        GameCore::destroyInstance();
        host.reset();
    }
    // The clip is moved into the component; a test that wants to inspect it keeps its own shared
    // pointer.
    std::shared_ptr<CursorComponent> attach(std::shared_ptr<platform::Clip> clip) {
        auto cursor = std::make_shared<CursorComponent>(std::move(clip));
        state->addComponent(cursor, "cursor");
        return cursor;
    }
    platform::Stage& stage() { return host->stage(); }

    std::unique_ptr<platform::HeadlessHost> host;
    std::shared_ptr<GameCore> core;
    std::shared_ptr<DefaultRenderManager> renderer;
    std::shared_ptr<GameObject> state;
};

TEST_F(CursorTest, TheClipReplacesTheSystemPointerAndFollowsIt) {
    auto clip = fourFrameClip();
    auto cursor = attach(clip);
    EXPECT_FALSE(host->pointerVisible());
    EXPECT_EQ(clip->parent(), renderer->getCursorCanvas().get());
    // Neither the canvas nor the clip takes part in mouse targeting, so the clip under the pointer
    // cannot catch what is meant for the things below it.
    EXPECT_FALSE(renderer->getCursorCanvas()->mouseChildren());
    EXPECT_FALSE(clip->mouseEnabled());
    // Before the first pointer move the clip waits left of the stage's origin.
    EXPECT_EQ(clip->x(), -50);
    EXPECT_EQ(clip->currentFrame(), 1);
    stage().pointerMove(300, 200);
    EXPECT_EQ(cursor->x(), 300);
    EXPECT_EQ(cursor->y(), 200);
    // A move aimed at something on the stage reaches the cursor first, once.
    auto thing = std::make_shared<platform::Sprite>();
    // The filled rectangle gives the sprite an area to hit, so the move to (10, 10) below is aimed
    // at it.
    thing->graphics().beginFill(0, 1);
    thing->graphics().drawRect(0, 0, 100, 100);
    renderer->getWorldCanvas()->addChild(thing);
    thing->addEventListener(platform::EventType::MOUSE_MOVE,
                            [&](platform::Event&) { EXPECT_EQ(cursor->x(), 10); });
    stage().pointerMove(10, 10);
    EXPECT_EQ(cursor->x(), 10);
}

TEST_F(CursorTest, StatesShowTheirFramesAndAPressOverAButtonShowsThePressedState) {
    auto clip = fourFrameClip();
    auto cursor = attach(clip);
    struct Case {
        const char* state;
        int frame;
    } cases[] = {{"button", 2}, {"button_pressed", 3}, {"wrong", 4}, {"arrow", 1}};
    // Ends on "arrow", which the press check that follows relies on as its starting state.
    for (const Case& c : cases) {
        cursor->setState(c.state);
        EXPECT_EQ(clip->currentFrame(), c.frame) << c.state;
    }
    // A press outside any button leaves the arrow.
    stage().pointerDown(5, 5);
    stage().pointerUp(5, 5);
    EXPECT_EQ(cursor->state(), "arrow");
    // Over a button (a window sends the state on the channel): pressed until the release.
    state->dispatchEvent(CursorEvent(CursorComponent::CURSOR_BUTTON));
    EXPECT_EQ(cursor->state(), "button");
    stage().pointerDown(5, 5);
    // The press moves from frame 2 to 3 only because the state was "button"; the release brings
    // back "button" and frame 2, not the arrow.
    EXPECT_EQ(clip->currentFrame(), 3);
    stage().pointerUp(5, 5);
    EXPECT_EQ(cursor->state(), "button");
    EXPECT_EQ(clip->currentFrame(), 2);
}

TEST_F(CursorTest, AnUnknownStateRaisesAfterBeingStored) {
    auto cursor = attach(fourFrameClip());
    try {
        cursor->setState("hand");
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_STREQ(e.what(), "Utilize um valor valido para o estado do CursorComponent.");
    }
    // The value is stored before it is checked, so a caller that catches the error still finds
    // "hand" as the state.
    EXPECT_EQ(cursor->state(), "hand");
}

TEST_F(CursorTest, EachPulseFollowsTheStagesRequestedShape) {
    auto cursor = attach(fourFrameClip());
    // Set to something other than the arrow so that the effect of the first pulse can be seen.
    cursor->setState("wrong");
    cursor->update(); // first pulse: the arrow is requested
    EXPECT_EQ(cursor->state(), "arrow");
    cursor->setState("wrong");
    cursor->update(); // the shape has not changed since: nothing
    EXPECT_EQ(cursor->state(), "wrong");

    auto button = std::make_shared<platform::Sprite>();
    button->graphics().beginFill(0, 1);
    button->graphics().drawRect(0, 0, 100, 100);
    // Button mode is what makes the stage ask for the hand shape once the pointer is over the
    // sprite.
    button->setButtonMode(true);
    renderer->getWorldCanvas()->addChild(button);
    stage().pointerMove(50, 50);
    // Asserted first, so a failure in the stage's own request is not mistaken for one in the
    // cursor.
    ASSERT_EQ(stage().requestedCursor(), platform::CursorShape::Hand);
    cursor->update();
    EXPECT_EQ(cursor->state(), "button");
    // With auto off a pulse no longer follows the stage: the pointer leaves the 100 by 100 button
    // for (500, 500) and the state stays "button".
    cursor->setAuto(false);
    stage().pointerMove(500, 500);
    cursor->update();
    EXPECT_EQ(cursor->state(), "button");
}

TEST_F(CursorTest, HiddenStatesHideTheClipOnlyWhenTheyAreCurrent) {
    auto cursor = attach(fourFrameClip());
    // Marks a state that is not current, so nothing changes on screen yet; the same call for
    // "arrow" hides the clip at once.
    cursor->hideState("button");
    EXPECT_TRUE(cursor->visible());
    cursor->hideState("arrow");
    EXPECT_FALSE(cursor->visible());
    cursor->showState("arrow");
    EXPECT_TRUE(cursor->visible());
}

TEST_F(CursorTest, DisablingGivesTheSystemPointerBack) {
    auto cursor = attach(fourFrameClip());
    cursor->disable();
    EXPECT_TRUE(host->pointerVisible());
    cursor->enable();
    EXPECT_FALSE(host->pointerVisible());
    // Removal is a second way to give the pointer back, tested from the enabled state so that the
    // earlier disable cannot account for the result.
    state->removeComponent(cursor);
    EXPECT_TRUE(host->pointerVisible());
}

TEST_F(CursorTest, ACursorPointerClipKeepsTheSystemPointer) {
    // Only the clip's name differs from the other tests, and it alone selects this behaviour.
    auto clip = fourFrameClip("CursorPointer");
    auto cursor = attach(clip);
    EXPECT_TRUE(host->pointerVisible());
    // The clip is never put on the cursor canvas, so the system pointer is the only one shown.
    EXPECT_EQ(clip->parent(), nullptr);
    cursor->setState("button"); // still reports states
    EXPECT_EQ(cursor->state(), "button");
}

} // namespace
