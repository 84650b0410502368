// The program's start: see Main.h.
#include "game/Main.h"
#include "game/Components/PressFeedback.h"
#include "game/MainGameStates/ClubSync.h"
#include "game/Manager/ClubServer.h"

#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/SecondGenerationAssetManager.h"
#include "engine/managers/inputmanager/SecondGenerationInputManager.h"
#include "engine/managers/persistencemanager/strategies/ServerPersistenceStrategy.h"
#include "engine/managers/rendermanager/base/BaseRenderManager.h"
#include "engine/sound/SoundAssets.h"
#include "engine/sound/SoundEffect.h"
#include "engine/sound/SoundTrack.h"
#include "game/Album/AlbumGameState.h"
#include "game/Avatar/AvatarGameState.h"
#include "game/Banho/BathGameState.h"
#include "game/Bolo/CakeMountGameState.h"
#include "game/ConnectEvent.h"
#include "game/ConnectManager.h"
#include "game/Dabase/SyncDatabase.h"
#include "game/InstallFault.h"
#include "game/Login/LoginGameState.h"
#include "game/MainGameStateManager.h"
#include "game/Manager/PirulandaConnectManager.h"
#include "game/Manager/PirulandaLocalPersistenceManager.h"
#include "game/Manicure/ManicureGameState.h"
#include "game/Maquiagem/MakeupGameState.h"
#include "game/Memoria/MemoryGameState.h"
#include "game/PirulandaUtil/Windows.h"
#include "game/Quebracabeca/PuzzleGameState.h"
#include "game/Vestir/DressupGameState.h"
#include "game/WorldMap/WorldMapGameState.h"
#include "platform/automation/Log.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/Shape.h"
#include "platform/host/Host.h"
#include "platform/media/Media.h"

namespace game {

namespace {

const char* onOff(bool value) {
    return value ? "true" : "false";
}

} // namespace

Main::Main(platform::StagePtr stage, Exit exit) : stage_(std::move(stage)), exit_(std::move(exit)) {
    if (!exit_)
        exit_ = [] {
            if (platform::Host* host = platform::Host::installed()) host->quit(0);
        };
    // The host fits the whole stage into the window, aspect ratio kept and centred, and
    // takes the primary touch as the pointer.
    stage_->setQuality("medium");
    stage_->setFrameRate(30);

    stageListeners_.push_back(stage_->addEventListener(
        platform::EventType::KEY_DOWN, [this](platform::Event& e) { onKeyDown(e); }));
    stageListeners_.push_back(stage_->addEventListener(
        platform::EventType::DEACTIVATE, [this](platform::Event&) { onBackground(); }));
    stageListeners_.push_back(stage_->addEventListener(
        platform::EventType::ACTIVATE, [this](platform::Event&) { onForeground(); }));
    pressFeedback_ = std::make_unique<PressFeedback>(stage_);

    // The manager opens the title screen first (a hook set before is kept).
    if (!MainGameStateManager::titleStateFactory)
        MainGameStateManager::titleStateFactory = [] { return std::make_shared<LoginGameState>(); };
    // Play and every screen that returns lead into the world (a hook set before, as tests
    // do, is kept).
    if (!MainGameStateManager::worldMapStateFactory)
        MainGameStateManager::worldMapStateFactory = [](const std::string& place,
                                                        bool runAnimation) {
            return std::make_shared<WorldMapGameState>(place, runAnimation);
        };

    // A library that cannot be loaded would keep its state waiting for ever: the person
    // at the screen is shown which file is at fault instead.
    engine::SecondGenerationAssetManager::setFailureObserver(
        [](const std::string& file, const std::string& problem) {
            InstallFault::damaged(file, problem);
        });

    platform::debugLog("Carregando configurações de conexão...");
    connection_ = std::make_unique<ConnectManager>();
    connection_->addEventListener(ConnectEvent::ON_CONFIG_LOADED,
                                  [this](platform::Event& e) { onConfigLoaded(e); });
    connection_->addEventListener(ConnectEvent::ON_CONFIG_ERROR, [](platform::Event& e) {
        if (auto* event = dynamic_cast<ConnectEvent*>(&e))
            InstallFault::damaged(event->data.get("file").asText(),
                                  event->data.get("problem").asText());
    });
}

Main::~Main() {
    ClubSync::stop(); // before the screens its account window and cloud belong to
    Windows::close(); // no shared window outlives the club's screens
    for (platform::ListenerId id : stageListeners_)
        stage_->removeEventListener(id);
    engine::SecondGenerationAssetManager::setFailureObserver(nullptr);
    MainGameStateManager::releaseSounds();
    engine::GameCore::destroyInstance();
    PirulandaConnectManager::releaseLoading();
    SyncDatabase::closeConnection();
    if (border_ && border_->parent()) border_->parent()->removeChild(border_);
}

void Main::onKeyDown(platform::Event& e) {
    auto* key = dynamic_cast<platform::KeyboardEvent*>(&e);
    if (!key) return;
    if (key->keyCode == platform::Keyboard::BACK) {
        e.preventDefault(); // the program ends here, not through the host's own handling
        platform::debugLog("Tecla voltar: fim do programa.");
        exit_();
    }
    // The menu key (platform::Keyboard::MENU) is ignored.
}

// Independent of the mute switches of the sound classes, which keep their values.
void Main::onBackground() {
    if (const auto& media = engine::SoundAssets::media()) media->setVolume(0);
    platform::debugLog(std::string("Programa em segundo plano: volume global 0 (mudo da trilha=") +
                       onOff(engine::SoundTrack::mute()) +
                       ", mudo dos efeitos=" + onOff(engine::SoundEffect::mute()) + ").");
}

void Main::onForeground() {
    if (const auto& media = engine::SoundAssets::media()) media->setVolume(1);
    platform::debugLog(std::string("Programa em primeiro plano: volume global 1 (mudo da trilha=") +
                       onOff(engine::SoundTrack::mute()) +
                       ", mudo dos efeitos=" + onOff(engine::SoundEffect::mute()) + ").");
}

void Main::onConfigLoaded(platform::Event& e) {
    if (started_) return;
    std::string host = connection_->getConfig().host();
    if (auto* event = dynamic_cast<ConnectEvent*>(&e); event && event->data.get("host").isText())
        host = event->data.get("host").text();
    platform::debugLog("Configurações de conexão carregadas (host=" + host + ").");
    if (const ConnectConfig& config = connection_->getConfig(); config.online()) {
        ClubServer::configure(config.server(), config.root());
        platform::debugLog("Clube online: servidor " + config.server());
    }
    platform::debugLog("Configurando game core.");
    startCore();
}

void Main::startCore() {
    started_ = true;
    auto core = engine::GameCore::getInstance();
    core->setInputManager(std::make_shared<engine::SecondGenerationInputManager>(stage_));
    core->setPersistenceManager(std::make_shared<PirulandaLocalPersistenceManager>(
        std::make_shared<engine::ServerPersistenceStrategy>("")));
    core->setAssetManager(std::make_shared<engine::SecondGenerationAssetManager>(
        engine::SecondGenerationAssetManager::MODE_SECURITY_WEB_ONLY));

    // The screens beyond the title; a hook filled before (a test's stand-in) is kept.
    if (!MainGameStateManager::avatarStateFactory)
        MainGameStateManager::avatarStateFactory =
            [](bool fromLoginScreen) -> engine::ManagedGameStatePtr {
            return std::make_shared<AvatarGameState>(fromLoginScreen);
        };
    // The games of the world map's spots, first level.
    WorldMapGameState::gameStateFactories.try_emplace(
        worldmap::GAME_PUZZLE, [] { return std::make_shared<PuzzleGameState>(1); });
    WorldMapGameState::gameStateFactories.try_emplace(
        worldmap::GAME_SHOWER, [] { return std::make_shared<BathGameState>(); });

    // The games reached from the spots on the world map (entries filled before, such as a
    // test's stand-ins, are kept).
    auto& games = WorldMapGameState::gameStateFactories;
    games.try_emplace(WorldMapGameState::GAME_CHANGE_LOOK, []() -> engine::ManagedGameStatePtr {
        return std::make_shared<DressupGameState>();
    });
    games.try_emplace(WorldMapGameState::GAME_ALBUM, []() -> engine::ManagedGameStatePtr {
        return std::make_shared<AlbumGameState>();
    });
    games.try_emplace(WorldMapGameState::GAME_AVATAR, []() -> engine::ManagedGameStatePtr {
        return MainGameStateManager::avatarStateFactory
                   ? MainGameStateManager::avatarStateFactory(false)
                   : nullptr;
    });
    games.try_emplace(WorldMapGameState::GAME_CAKE, []() -> engine::ManagedGameStatePtr {
        return std::make_shared<CakeMountGameState>();
    });
    games.try_emplace(WorldMapGameState::GAME_SWEET_MEMORY, []() -> engine::ManagedGameStatePtr {
        return std::make_shared<MemoryGameState>();
    });
    // The salon's games and their home versions.
    games.try_emplace(WorldMapGameState::GAME_MAKEUP,
                      [] { return std::make_shared<MakeupGameState>(true); });
    games.try_emplace(WorldMapGameState::GAME_BEUTY_BATH,
                      [] { return std::make_shared<MakeupGameState>(false); });
    games.try_emplace(WorldMapGameState::GAME_MANICURE,
                      [] { return std::make_shared<ManicureGameState>(true); });
    games.try_emplace(WorldMapGameState::GAME_HAND_ART,
                      [] { return std::make_shared<ManicureGameState>(false); });

    platform::debugLog("Iniciando game core.");
    // A persistence manager is already installed, so the game id is not applied to it.
    core->start(stage_, std::make_shared<MainGameStateManager>(), GAME_ID);

    border_ = makeBorder(FRAME_X, FRAME_Y, FRAME_WIDTH, FRAME_HEIGHT, BORDER_THICKNESS);
    core->getRenderManager()->getExternalCanvas()->addChild(border_);
}

std::shared_ptr<platform::Shape> Main::makeBorder(double x, double y, double width, double height,
                                                  double thickness) {
    auto border = std::make_shared<platform::Shape>();
    border->setName("blackBorder");
    platform::Graphics& g = border->graphics();
    g.beginFill(0x000000, 1);
    g.drawRect(x - thickness, y - thickness, width + 2 * thickness, thickness); // top
    g.drawRect(x - thickness, y + height, width + 2 * thickness, thickness);    // bottom
    g.drawRect(x - thickness, y, thickness, height);                            // left
    g.drawRect(x + width, y, thickness, height);                                // right
    g.endFill();
    return border;
}

} // namespace game
