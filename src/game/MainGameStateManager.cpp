// The main game-state manager: see MainGameStateManager.h.
#include "game/MainGameStateManager.h"

#include "game/Dabase/SyncDatabase.h"
#include "game/InstallFault.h"

#include "engine/gamecore/GameCore.h"
#include "engine/web/Js.h"
#include "game/Login/LoginGameState.h"
#include "game/Login/LoginWindowMobile.h"
#include "game/MainGameStates/LoadingTransition.h"
#include "game/Manager/LocalAlbumService.h"
#include "game/Manager/PirulandaConnectManager.h"
#include "game/Manager/PirulandaLocalConnectManager.h"
#include "game/Manager/PirulandaLocalPersistenceManager.h"
#include "game/PirulandaUtil/ConfigWindow.h"
#include "game/PirulandaUtil/HUDWindow.h"
#include "game/PirulandaUtil/Windows.h"
#include "game/contracts/LoadingContract.h"
#include "platform/Errors.h"
#include "platform/automation/Log.h"
#include "platform/automation/Trace.h"
#include "platform/time/Time.h"

namespace game {

using platform::Value;

MainGameStateManager::AvatarStateFactory MainGameStateManager::avatarStateFactory;
MainGameStateManager::WorldMapStateFactory MainGameStateManager::worldMapStateFactory;
std::unique_ptr<engine::SoundTrack> MainGameStateManager::globalSoundTrack_;
std::map<std::string, std::unique_ptr<engine::SoundEffect>> MainGameStateManager::soundEffects_;
bool MainGameStateManager::soundsReady_ = false;

namespace {

void traceSound(const std::string& name, const char* kind, const char* action) {
    platform::Trace::emit("sound",
                          Value::object({{"name", name}, {"kind", kind}, {"action", action}}));
}

// A delayed call on a window that may have gone meanwhile (a timer is not cancelled
// when the screen changes).
template <class W, class F> void later(uint32_t ms, const std::shared_ptr<W>& window, F fn) {
    std::weak_ptr<W> weak = window;
    platform::setTimeout(ms, [weak, fn] {
        if (auto w = weak.lock()) fn(*w);
    });
}

} // namespace

MainGameStateManager::MainGameStateManager() : GameStateManager(nullptr, true) {}

MainGameStateManager::~MainGameStateManager() = default;

// ---- class-wide sounds ----

void MainGameStateManager::requireSounds(const char* operation) {
    if (!soundsReady_)
        throw platform::IllegalOperationError(std::string("[MainGameStateManager.") + operation +
                                              "] sons usados antes da ativação do gerenciador");
}

engine::SoundEffect& MainGameStateManager::effect(const std::string& name) {
    auto it = soundEffects_.find(name);
    if (it == soundEffects_.end())
        it = soundEffects_.emplace(name, std::make_unique<engine::SoundEffect>(name)).first;
    return *it->second;
}

void MainGameStateManager::playSoundEffect(const std::string& name, double volume, bool loop) {
    requireSounds("playSoundEffect");
    engine::SoundEffect& sound = effect(name);
    if (loop)
        sound.loop(volume);
    else
        sound.play(volume);
    traceSound(name, "effect", loop ? "loop" : "play");
}

void MainGameStateManager::stopSoundEffect(const std::string& name) {
    auto it = soundEffects_.find(name);
    if (it == soundEffects_.end()) return;
    it->second->stop();
    traceSound(name, "effect", "stop");
}

bool MainGameStateManager::isPlayingSoundEffect(const std::string& name) {
    auto it = soundEffects_.find(name);
    return it != soundEffects_.end() && it->second->isPlaying();
}

void MainGameStateManager::stopAllSoundEffects() {
    for (auto& [name, sound] : soundEffects_) {
        sound->stop();
        traceSound(name, "effect", "stop");
    }
}

void MainGameStateManager::playSoundTrack(const std::string& name, bool fromStart, double volume) {
    (void)volume; // the track keeps one volume for every piece
    requireSounds("playSoundTrack");
    engine::SoundTrack& track = *globalSoundTrack_;
    if (!track.checkState(name)) track.addStateByAssetName(name, name);
    if (!track.isPlaying())
        track.play(name);
    else if (fromStart)
        track.changeStateFromStart(name);
    else
        track.changeState(name); // the piece already playing is left alone
    traceSound(name, "music", "play");
}

void MainGameStateManager::releaseSounds() {
    for (auto& [name, sound] : soundEffects_)
        sound->stop();
    soundEffects_.clear();
    if (globalSoundTrack_) globalSoundTrack_->destroy();
    globalSoundTrack_.reset();
    soundsReady_ = false;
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
            engine::GameCore::getInstance()->getPersistenceManager()))
        local->rememberStoredScore();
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

    releaseSounds();
    globalSoundTrack_ = std::make_unique<engine::SoundTrack>();
    globalSoundTrack_->setLoop(true);
    globalSoundTrack_->setVolume(1);
    soundsReady_ = true;

    setTransition(std::make_shared<LoadingTransition>());

    PirulandaLocalConnectManager::loadService(
        PirulandaLocalConnectManager::SERVICE_LOAD_CHAR, "", Value::object({{"user", "1"}}),
        [](const Value& response) {
            LoginWindowMobile::addData(response.get("data"));
            if (response.get("status").asText() == SyncDatabase::MSG_SUCCESS)
                onStartLoaded();
            else if (!SyncDatabase::shippedProblem().empty())
                InstallFault::damaged(
                    (SyncDatabase::applicationFolder() / SyncDatabase::FILE_NAME).string(),
                    SyncDatabase::shippedProblem());
        });
    setActiveState(std::make_shared<LoginGameState>());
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
