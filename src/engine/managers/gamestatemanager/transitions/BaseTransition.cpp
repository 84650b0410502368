// The transition's screen copy and its phase steps.
#include "engine/managers/gamestatemanager/transitions/BaseTransition.h"

#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/base/BaseAssetManager.h"
#include "engine/managers/rendermanager/base/BaseRenderManager.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Container.h"
#include "platform/display/Stage.h"
#include "platform/render/BitmapData.h"

namespace engine {

std::shared_ptr<platform::Container> BaseTransition::transitionCanvas() const {
    return renderer ? renderer->getTransitionCanvas() : nullptr;
}

// Steps must keep this order: the copy is drawn before the transition canvas is emptied and
// refilled, and TRANS_PREPARED comes last, since start() returns at once in any other state.
void BaseTransition::prepare(std::shared_ptr<BaseRenderManager> renderManager) {
    renderer = std::move(renderManager);
    auto stage = renderer->getStage();
    int width = stage ? stage->stageWidth() : static_cast<int>(renderer->getStageWidth());
    int height = stage ? stage->stageHeight() : static_cast<int>(renderer->getStageHeight());
    // Dropped first, so that a transition that skips the copy does not keep the picture of an
    // earlier change.
    previousScreen = nullptr;
    if (showsPreviousScreen()) {
        auto copy = std::make_shared<platform::BitmapData>(width, height, false, 0xFF000000);
        // The HUD is drawn last, so in the copy it covers windows (on screen they lie above it).
        for (const auto& canvas :
             {renderer->getWorldCanvas(), renderer->getWindowCanvas(), renderer->getHudCanvas()})
            if (canvas) copy->draw(*canvas);
        previousScreen = std::make_shared<platform::Bitmap>(copy);
    }

    auto canvas = transitionCanvas();
    if (canvas) canvas->removeChildren();
    try {
        if (auto assets = GameCore::getInstance()->getAssetManager()) {
            auto logo = assets->getAssetByClassName(LOGO_CLASS);
            if (logo && canvas) canvas->addChild(logo);
        }
    } catch (const std::exception&) {
        // No library offers a logo (or none is loaded yet): the transition goes on without.
    }
    transitionState = TRANS_PREPARED;
}

void BaseTransition::start() {
    if (transitionState != TRANS_PREPARED) return;
    // A cont() given before this point is lost, while one given during the exit phase is kept and
    // lets the waiting phase end as soon as readyToEnter() agrees.
    transitionOkToContinue = false;
    // The request moves to the running change and is cleared, so setting activateAtEntry while
    // this change runs affects only the following one.
    runningActivatesAtEntry = activateAtEntry;
    activateAtEntry = false;
    transitionState = TRANS_PHASE_1;
    onStart();
}

// Each phase gets at least one step. With the default hooks and cont() already given, the first
// update goes from TRANS_PHASE_1 to TRANS_WAITING, the second to TRANS_PHASE_2 and the third to
// TRANS_IDLE.
void BaseTransition::update() {
    switch (transitionState) {
    case TRANS_PHASE_1:
        if (onUpdateExit()) transitionState = TRANS_WAITING;
        break;
    case TRANS_WAITING:
        onUpdateWait();
        // The order of the test matters: readyToEnter() is not asked until cont() has been given,
        // so an override may count its extra steps there.
        if (transitionOkToContinue && readyToEnter()) {
            transitionState = TRANS_PHASE_2;
            onStartEntry();
        }
        break;
    case TRANS_PHASE_2:
        if (onUpdateEntry()) transitionState = TRANS_IDLE;
        break;
    default:
        break;
    }
}

void BaseTransition::clear() {
    if (auto canvas = transitionCanvas()) canvas->removeChildren();
}

} // namespace engine
