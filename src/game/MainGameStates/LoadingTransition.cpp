// The loading transition: see LoadingTransition.h.
#include "game/MainGameStates/LoadingTransition.h"

#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/AssetManagerProgress.h"
#include "engine/managers/assetmanager/base/BaseAssetManager.h"
#include "game/contracts/LoadingContract.h"
#include "platform/display/Container.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/time/Time.h"

#include <algorithm>

namespace game {

void LoadingTransition::onStart() {
    auto assets = engine::GameCore::getInstance()->getAssetManager();
    if (!assets) return;
    // One picture for every change of screen, in a stand of its own that goes on and off
    // the canvas: the picture never leaves the stand, so its raster, made once, is kept
    // for the next change (see onUpdateEntry) and the frame it comes up in only blits it.
    if (!bgLoading) {
        bgLoading = assets->getAssetByClassName(loading::PRE_LOADING, loading::LIBRARY);
        if (auto shown = bar()) barX = shown->x();
        // Its still parts keep rasters of their own: a move of the bar makes the picture's
        // raster again from them and the bar's window alone.
        if (auto picture = std::dynamic_pointer_cast<platform::Container>(bgLoading))
            for (const auto& part : picture->children())
                if (part->name() != loading::PRE_LOADING_WIN) part->setCacheAsBitmap(true);
        stand = std::make_shared<platform::Sprite>();
        stand->addChild(bgLoading);
    }
    alpha = 1;
    restore();
    // Drawn once and blended at each step of its fade, not drawn again from its vectors.
    bgLoading->setCacheAsBitmap(true);
    if (auto canvas = transitionCanvas()) {
        // The loading picture carries the club's logo itself: a logo put there before would
        // show through it, a second one, while it fades.
        for (const auto& child : canvas->children())
            child->setVisible(false);
        canvas->addChild(stand); // above whatever is there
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
    auto* stage = stand ? stand->stage() : nullptr;
    if (auto canvas = transitionCanvas()) canvas->removeChildren();
    // Back as it was made for the next change of screen; the renderer keeps its raster
    // (or makes it with what the frames leave of their budget) until then.
    restore();
    if (stage && stand) stage->prepare(stand);
    return true;
}

void LoadingTransition::restore() {
    if (!bgLoading) return;
    bgLoading->setAlpha(1);
    bgLoading->setMouseEnabled(true);
    if (auto picture = std::dynamic_pointer_cast<platform::Container>(bgLoading))
        picture->setMouseChildren(true);
    if (auto shown = bar()) shown->setX(barX);
}

} // namespace game
