// The title window: see LoginWindowMobile.h.
#include "game/Login/LoginWindowMobile.h"

#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/base/BaseAssetManager.h"
#include "game/Login/LoginEvent.h"
#include "game/MainGameStateManager.h"
#include "game/Manager/PlayerData.h"
#include "game/contracts/LoginContract.h"
#include "platform/display/Container.h"

#include <string>

namespace game {

namespace {

// Window path and button name joined by a dot: the button is reached through the panel, which
// hangs under the title content while shown.
const std::string CREDIT_OK_PATH =
    std::string(login::WINDOW_CREDIT) + "." + login::CREDIT_BUTTON_OK;

} // namespace

LoginWindowMobile::LoginWindowMobile() : WindowObject2() {}

void LoginWindowMobile::addData(const platform::Value& data) {
    PlayerData::addData(data);
}

bool LoginWindowMobile::creditsShown() const {
    // The null test covers the time before activation; after that, having a parent is what counts
    // as shown.
    return credits_ && credits_->parent() != nullptr;
}

void LoginWindowMobile::onActivate() {
    WindowObject2::onActivate();
    // The flag is raised before show(), so the nested activation returns here instead of recursing
    // and fetching a second panel.
    if (built_) return; // show() activates again
    built_ = true;
    auto assets = engine::GameCore::getInstance()->getAssetManager();
    credits_ = assets->getAssetByClassName(login::WINDOW_CREDIT, login::LIBRARY);
    show();
    MainGameStateManager::playSoundTrack(MainGameStateManager::MUSIC_HOUSE);
    setContent(assets->getAssetByClassName(login::WINDOW_LOGIN_MOBILE, login::LIBRARY));
    addButtonListener(login::BUTTON_LOGIN, [this](engine::WindowButtonEvent2&) { onPlay(); });
    addButtonListener(login::BUTTON_CREDIT, [this](engine::WindowButtonEvent2&) { onCredits(); });
}

void LoginWindowMobile::onPlay() {
    MainGameStateManager::playSoundEffect(MainGameStateManager::SOUND_CONFIRM);
    // LoginGameState answers this with goOn(), which may replace the active state, so keep it the
    // last step.
    dispatchEvent(LoginEvent(LoginEvent::SUCCESS));
}

void LoginWindowMobile::onCredits() {
    auto title = std::dynamic_pointer_cast<platform::Container>(getContent());
    // The cast gives null without container content; a press while the panel is up changes
    // nothing.
    if (!title || creditsShown()) return;
    title->addChild(credits_); // over everything of the title
    // Registered once, at the first opening, so reopening does not stack listeners.
    if (!creditsListened_) {
        creditsListened_ = true;
        addButtonListener(CREDIT_OK_PATH, [this](engine::WindowButtonEvent2&) { onCreditsOk(); });
    }
}

void LoginWindowMobile::onCreditsOk() {
    // Only detaches: credits_ still owns the panel for the next opening.
    if (creditsShown()) credits_->parent()->removeChild(credits_);
}

} // namespace game
