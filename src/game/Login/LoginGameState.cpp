// The login state: see LoginGameState.h.
#include "game/Login/LoginGameState.h"
#include "game/WorldMap/WorldMapGameState.h"

#include "game/Dabase/SyncDatabase.h"
#include "game/Login/LoginEvent.h"
#include "game/Login/LoginWindowMobile.h"
#include "game/MainGameStateManager.h"
#include "game/MainGameStates/ClubSync.h"
#include "game/Manager/PlayerData.h"
#include "game/PirulandaUtil/Windows.h"
#include "game/contracts/LoginContract.h"
#include "game/contracts/WorldMapContract.h"
#include "platform/automation/Log.h"

namespace game {

LoginGameState::LoginGameState(bool skipIntro) : skip(skipIntro) {}

void LoginGameState::onLoad() {
    for (const char* library : login::LIBRARIES)
        gameStateManager()->loadLibrary(library);
}

void LoginGameState::onActivate() {
    toLoad = 1;
    loaded = 0;
    if (auto* main = dynamic_cast<MainGameStateManager*>(gameStateManager())) main->initConfigHud();
    if (skip) {
        goOn();
        return;
    }
    window_ = std::make_shared<LoginWindowMobile>();
    addComponent(window_);
    std::weak_ptr<Component> weak = weak_from_this();
    successListener_ = window_->addEventListener(LoginEvent::SUCCESS, [weak](platform::Event&) {
        if (auto self = std::static_pointer_cast<LoginGameState>(weak.lock())) self->goOn();
    });
    tellRecovery();
    // Online, the adult's account and the server's state come before play.
    ClubSync::start(this);
}

// The damaged save was set aside at start-up (see SyncDatabase): the child hears what
// became of their game before playing on.
void LoginGameState::tellRecovery() {
    // Owed until the child closes the message: a start ended before that tells it again.
    auto told = [] { SyncDatabase::clearRecovery(); };
    switch (SyncDatabase::recovery()) {
    case SyncDatabase::Recovery::None:
        return;
    case SyncDatabase::Recovery::Restored:
        Windows::showMessage(this, RECOVERED_MESSAGE, told, false, RECOVERED_TITLE);
        break;
    case SyncDatabase::Recovery::StartedAfresh:
        Windows::showMessage(this, STARTED_AFRESH_MESSAGE, told, true, NOT_LOADED_TITLE);
        break;
    }
}

void LoginGameState::goOn() {
    // Online, play goes on once the start has taken the account's state (or given up).
    if (!ClubSync::ready()) {
        std::weak_ptr<Component> weak = weak_from_this();
        ClubSync::whenReady([weak] {
            if (auto self = std::static_pointer_cast<LoginGameState>(weak.lock())) self->goOn();
        });
        return;
    }
    // Without a player (the start-up load failed: a broken or unreadable database) there
    // is nothing to play with and nothing must be saved over: the child is told so and
    // stays on the title; the files are left as they are for an adult to look at.
    if (PlayerData::record().get(PlayerData::USER_ID).isNone()) {
        platform::debugLog("O jogador não foi carregado; o jogo fica na tela de título.");
        Windows::showMessage(this, NOT_LOADED_MESSAGE, nullptr, true, NOT_LOADED_TITLE);
        return;
    }
    if (window_ && successListener_) window_->removeEventListener(successListener_);
    successListener_ = 0;
    auto* manager = dynamic_cast<MainGameStateManager*>(gameStateManager());
    // Replaced meanwhile: the new state decides what comes next.
    if (!manager || manager->activeState().get() != this) return;
    ++loaded;
    if (PlayerData::record().get(PlayerData::MY_AVATAR).isNone())
        manager->requestAvatarState(true);
    else if (auto map = std::dynamic_pointer_cast<WorldMapGameState>(
                 manager->requestWorldMapState(worldmap::PLACE_WORLD_MAP, true)))
        map->introSkippable = true; // a returning child has seen the intro before
    manager->initHud();
}

} // namespace game
