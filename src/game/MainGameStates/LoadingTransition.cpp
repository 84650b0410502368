// The loading transition: see LoadingTransition.h.
#include "game/MainGameStates/LoadingTransition.h"

#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/AssetManagerProgress.h"
#include "engine/managers/assetmanager/base/BaseAssetManager.h"
#include "game/contracts/LoadingContract.h"
#include "platform/display/Container.h"
#include "platform/display/Stage.h"
#include "platform/time/Time.h"

#include <algorithm>

namespace game {

void LoadingTransition::onStart() {
    auto assets = engine::GameCore::getInstance()->getAssetManager();
    if (!assets) return;
    bgLoading = assets->getAssetByClassName(loading::PRE_LOADING, loading::LIBRARY);
    alpha = 1;
    bgLoading->setAlpha(1);
    // Drawn once and blended at each step of its fade, not drawn again from its vectors.
    bgLoading->setCacheAsBitmap(true);
    if (auto canvas = transitionCanvas()) {
        // The loading picture carries the club's logo itself: a logo put there before would
        // show through it, a second one, while it fades.
        for (const auto& child : canvas->children())
            child->setVisible(false);
        canvas->addChild(bgLoading); // above whatever is there
    }
    // Nothing of what lies under the picture is drawn while it covers the screen.
    heldSteps = -1;
    barFull = false;
    if (auto* stage = bgLoading->stage()) stage->setCover(bgLoading);
    startTime = platform::getTimer();
}

std::shared_ptr<platform::DisplayObject> LoadingTransition::bar() const {
    auto win = std::dynamic_pointer_cast<platform::Container>(bgLoading);
    win = win ? win->getChildAs<platform::Container>(loading::PRE_LOADING_WIN) : nullptr;
    return win ? win->getChildByName(loading::PRE_LOADING_BAR) : nullptr;
}

void LoadingTransition::onUpdateWait() {
    // The new screen is ready: the renderer draws it under the opaque picture, in bands.
    // A screen that answers during the fade (the title) does not wait for it.
    // The frame of the go-ahead is left to the state's first pulse. Everything is loaded:
    // the next fills the bar, which draws the picture (cached whole) again, in a frame of
    // its own rather than in the fade's first step; the picture under it is asked from
    // the one after.
    if (transitionOkToContinue && !activatesAtEntry() && bgLoading) {
        if (heldSteps > 0) {
            ++heldSteps;
        } else if (heldSteps < 0) {
            heldSteps = 0;
        } else if (!barFull) {
            if (auto shown = bar()) shown->setX(END_X);
            barFull = true;
        } else if (auto* stage = bgLoading->stage(); stage && stage->cover() == bgLoading) {
            stage->drawUnderCover();
            heldSteps = 1;
        } else {
            heldSteps = platform::Stage::COVER_BANDS; // no picture to wait for
        }
    }
    if (barFull || !bgLoading || platform::getTimer() - startTime <= BAR_DELAY_MS) return;
    auto shown = bar();
    if (!shown) return;
    auto assets = engine::GameCore::getInstance()->getAssetManager();
    auto progress = assets ? assets->progress() : nullptr;
    double percent = progress ? progress->percentLoaded() : 0;
    shown->setX(START_X + (END_X - START_X) * percent / 100);
}

bool LoadingTransition::readyToEnter() {
    // The renderer draws a band in each frame from the one that asked for the picture to
    // the one the entry begins in; the entry's first step shows the whole picture.
    return heldSteps < 0 || heldSteps >= platform::Stage::COVER_BANDS;
}

void LoadingTransition::onStartEntry() {
    // Everything is loaded: the bar is full from the frame the entry begins (a screen
    // activated then is drawn under a full bar).
    if (auto shown = bar()) shown->setX(END_X);
    // A screen active during the fade takes the presses that land on the picture.
    if (!activatesAtEntry() || !bgLoading) return;
    bgLoading->setMouseEnabled(false);
    if (auto picture = std::dynamic_pointer_cast<platform::Container>(bgLoading))
        picture->setMouseChildren(false);
}

bool LoadingTransition::onUpdateEntry() {
    // Everything is loaded: the bar shows it full while the picture fades.
    if (auto shown = bar()) shown->setX(END_X);
    alpha -= 0.1;
    if (bgLoading) bgLoading->setAlpha(std::max(0.0, alpha));
    if (alpha >= 0) return false;
    if (auto canvas = transitionCanvas()) canvas->removeChildren();
    return true;
}

} // namespace game
