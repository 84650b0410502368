// The loading transition: see LoadingTransition.h.
#include "game/MainGameStates/LoadingTransition.h"

#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/AssetManagerProgress.h"
#include "engine/managers/assetmanager/base/BaseAssetManager.h"
#include "game/contracts/LoadingContract.h"
#include "platform/display/Container.h"
#include "platform/time/Time.h"

#include <algorithm>

namespace game {

// Covers a state change with the loading picture: onStart puts it on the transition canvas,
// onUpdateWait moves its bar with the load percentage, and onUpdateEntry fades it until the
// opacity falls below 0. Without an asset manager no picture is taken, and the later steps allow
// for that.
void LoadingTransition::onStart() {
    auto assets = engine::GameCore::getInstance()->getAssetManager();
    if (!assets) return;
    bgLoading = assets->getAssetByClassName(loading::PRE_LOADING, loading::LIBRARY);
    alpha = 1;
    bgLoading->setAlpha(1);
    if (auto canvas = transitionCanvas()) canvas->addChild(bgLoading); // above whatever is there
    startTime = platform::getTimer();
}

void LoadingTransition::onUpdateWait() {
    if (!bgLoading || platform::getTimer() - startTime <= BAR_DELAY_MS) return;
    auto win = std::dynamic_pointer_cast<platform::Container>(bgLoading);
    win = win ? win->getChildAs<platform::Container>(loading::PRE_LOADING_WIN) : nullptr;
    auto bar = win ? win->getChildByName(loading::PRE_LOADING_BAR) : nullptr;
    if (!bar) return;
    auto assets = engine::GameCore::getInstance()->getAssetManager();
    auto progress = assets ? assets->progress() : nullptr;
    double percent = progress ? progress->percentLoaded() : 0;
    // Linear between the two ends: 50 % gives -300 + 398.6 * 0.5 = -100.7. Without progress data
    // the bar stands at START_X.
    bar->setX(START_X + (END_X - START_X) * percent / 100);
}

bool LoadingTransition::onUpdateEntry() {
    // Ten steps of 0.1 end at about 0, not below it, so the eleventh call finishes the fade; the
    // clamp keeps that negative value from the picture.
    alpha -= 0.1;
    if (bgLoading) bgLoading->setAlpha(std::max(0.0, alpha));
    if (alpha >= 0) return false;
    // Empties the whole canvas, not just the loading picture.
    if (auto canvas = transitionCanvas()) canvas->removeChildren();
    return true;
}

} // namespace game
