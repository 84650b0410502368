// The main game-state manager: see MainGameStateManager.h.
#include "game/MainGameStateManager.h"

#include "game/Dabase/SyncDatabase.h"
#include "game/InstallFault.h"

#include "engine/gamecore/GameCore.h"
#include "engine/web/Js.h"
#include "game/ConnectEvent.h"
#include "game/MainGameStates/LoadingTransition.h"
#include "game/Manager/LocalAlbumService.h"
#include "game/Manager/PirulandaConnectManager.h"
#include "game/Manager/PirulandaLocalConnectManager.h"
#include "game/Manager/PirulandaLocalPersistenceManager.h"
#include "game/Manager/PlayerData.h"
#include "game/Manager/SaveFailure.h"
#include "game/PirulandaUtil/ClubSounds.h"
#include "game/PirulandaUtil/ConfigWindow.h"
#include "game/PirulandaUtil/HUDWindow.h"
#include "game/PirulandaUtil/Windows.h"
#include "game/contracts/LoadingContract.h"
#include "platform/ClassWideReset.h"
#include "platform/Errors.h"
#include "platform/automation/Log.h"
#include "platform/automation/Trace.h"
#include "platform/time/Time.h"

namespace game {

// The hooks are filled by the club's start (and by tests with stand-ins) for one run.
const platform::ClassWideReset resetsStateFactories("MainGameStateManager factories", [] {
    MainGameStateManager::titleStateFactory = nullptr;
    MainGameStateManager::avatarStateFactory = nullptr;
    MainGameStateManager::worldMapStateFactory = nullptr;
});

using platform::Value;

MainGameStateManager::TitleStateFactory MainGameStateManager::titleStateFactory;
MainGameStateManager::AvatarStateFactory MainGameStateManager::avatarStateFactory;
MainGameStateManager::WorldMapStateFactory MainGameStateManager::worldMapStateFactory;

namespace {

// A delayed call on a window that may have gone meanwhile (a timer is not cancelled
// when the screen changes).
template <class W, class F> void later(uint32_t ms, const std::shared_ptr<W>& window, F fn) {
    // The timer holds a weak pointer, so a pending call does not keep the window alive; if the
    // window is gone when the time is up, fn is not called.
    std::weak_ptr<W> weak = window;
    platform::setTimeout(ms, [weak, fn] {
        if (auto w = weak.lock()) fn(*w);
    });
}

} // namespace

MainGameStateManager::MainGameStateManager() : GameStateManager(nullptr, true) {}

MainGameStateManager::~MainGameStateManager() = default;

// ---- failed saves ----

void MainGameStateManager::listenForSaveFailures() {
    std::weak_ptr<Component> weak = weak_from_this();
    // The notifier is made afresh by each activation: the listener goes with it.
    PirulandaConnectManager::manager()->addEventListener(
        ConnectEvent::ON_SAVE_FAILED, [weak](platform::Event&) {
            auto self = std::static_pointer_cast<MainGameStateManager>(weak.lock());
            if (!self) return;
            // Over the screen the child is looking at; before the first screen, over the
            // manager.
            engine::ComponentOwner* owner = self.get();
            if (self->activeState()) owner = self->activeState().get();
            Windows::showMessage(owner, SaveFailure::MESSAGE, nullptr, true, SaveFailure::TITLE);
        });
}

// ---- the HUD and the configuration window ----

void MainGameStateManager::initHud() {
    _hud = std::make_shared<HUDWindow>();
    addComponent(_hud);
    platform::debugLog("MainGameStateManager: HUD criado.");
}

void MainGameStateManager::initConfigHud() {
    _game = std::make_shared<ConfigWindow>();
    addComponent(_game);
    later(500, _game, [](ConfigWindow& window) { window.clean(); });
}

// ---- the states beyond the title screen ----

void MainGameStateManager::requestAvatarState(bool fromLoginScreen) {
    if (!avatarStateFactory) {
        platform::debugLog(
            "MainGameStateManager: pedido do estado AvatarGameState (fromLoginScreen=" +
            std::string(fromLoginScreen ? "true" : "false") + "), que ainda não existe");
        return;
    }
    platform::debugLog("MainGameStateManager: pedido do estado AvatarGameState");
    setActiveState(avatarStateFactory(fromLoginScreen));
}

engine::ManagedGameStatePtr MainGameStateManager::requestWorldMapState(const std::string& place,
                                                                       bool runAnimation) {
    if (!worldMapStateFactory) {
        platform::debugLog("MainGameStateManager: pedido do estado WorldMapGameState (" + place +
                           ", runAnimation=" + std::string(runAnimation ? "true" : "false") +
                           "), que ainda não existe");
        return nullptr;
    }
    platform::debugLog("MainGameStateManager: pedido do estado WorldMapGameState (" + place + ")");
    engine::ManagedGameStatePtr next = worldMapStateFactory(place, runAnimation);
    setActiveState(next);
    return next;
}

std::shared_ptr<MainGameStateManager> MainGameStateManager::current() {
    return std::dynamic_pointer_cast<MainGameStateManager>(
        engine::GameCore::getInstance()->getActiveState());
}

// ---- the manager's own life ----

// The start loaded cleanly: what it loaded becomes the copy a damaged save is recovered
// from (a failure costs only the older copy's freshness, so it is logged and play goes
// on), and the totals a failed save falls back to.
void MainGameStateManager::onStartLoaded() {
    if (auto local = std::dynamic_pointer_cast<PirulandaLocalPersistenceManager>(
            engine::GameCore::getInstance()->getPersistenceManager())) {
        local->rememberStoredScore();
        // The HUD is the only writer of stars and points: totals put back go through it.
        local->setTotalsWriter([](int64_t stars, int64_t points) {
            auto main = current();
            const auto& hud = main ? main->hud() : nullptr;
            if (!hud) return false;
            hud->setStars(stars, false, true);
            hud->setPoints(points, false, true);
            return true;
        });
    }
    try {
        SyncDatabase::keepLastGoodCopy();
    } catch (const platform::Error& e) {
        platform::debugLog(std::string("Cópia de segurança não gravada: ") + e.what());
    }
    // Photo files whose row was never committed. After a recovery the rows of the newest
    // photos may be what was lost: their files are kept.
    if (SyncDatabase::recovery() != SyncDatabase::Recovery::None) return;
    try {
        if (size_t removed = LocalAlbumService::removeOrphanPhotos())
            platform::debugLog("Fotos sem registro removidas: " + std::to_string(removed));
    } catch (const platform::Error& e) {
        platform::debugLog(std::string("Fotos sem registro não removidas: ") + e.what());
    }
}

void MainGameStateManager::onLoad() {
    GameStateManager::onLoad();
    loadLibrary(loading::LIBRARY);
    loadDataFromServer = false; // no switch asks the persistence manager to load
}

void MainGameStateManager::onActivate() {
    GameStateManager::onActivate();
    engine::Js::call("onMainGameStateActivate");
    PirulandaConnectManager::init();
    listenForSaveFailures();

    ClubSounds::prepare();

    setTransition(std::make_shared<LoadingTransition>());
    // The title answers as soon as it is built: the loading picture fades away over it.
    transition()->activateAtEntry = true;

    PirulandaLocalConnectManager::loadService(
        PirulandaLocalConnectManager::SERVICE_LOAD_CHAR, "", Value::object({{"user", "1"}}),
        [](const Value& response) {
            PlayerData::addData(response.get("data"));
            if (response.get("status").asText() == SyncDatabase::MSG_SUCCESS)
                onStartLoaded();
            else if (!SyncDatabase::shippedProblem().empty())
                InstallFault::damaged(
                    (SyncDatabase::applicationFolder() / SyncDatabase::FILE_NAME).string(),
                    SyncDatabase::shippedProblem());
        });
    if (titleStateFactory)
        setActiveState(titleStateFactory());
    else
        platform::debugLog("MainGameStateManager: sem tela de título");
}

void MainGameStateManager::onBeforeChangeGameState(const engine::ManagedGameStatePtr& current,
                                                   const engine::ManagedGameStatePtr& next) {
    GameStateManager::onBeforeChangeGameState(current, next);
    // The old state keeps the old channel and hears nothing of the new one.
    setEventDispatcher(std::make_shared<platform::EventDispatcher>());
}

void MainGameStateManager::onAfterChangeGameState(const engine::ManagedGameStatePtr& current) {
    GameStateManager::onAfterChangeGameState(current);
    if (_hud) {
        _hud->clean();
        _hud->updateHudValues();
        later(1500, _hud, [](HUDWindow& hud) { hud.fadeIn(); });
    }
    if (_game) later(500, _game, [](ConfigWindow& window) { window.clean(); });
    // A window that waited for the screen that ended opens over this one.
    Windows::pump();
}

} // namespace game
