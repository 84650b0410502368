// The club's class-wide services for one run: see Runtime.h.
#include "game/Runtime.h"

#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/SecondGenerationAssetManager.h"
#include "engine/sound/SoundAssets.h"
#include "game/ConnectManager.h"
#include "game/Dabase/SyncDatabase.h"
#include "game/MainGameStateManager.h"
#include "game/Manager/PirulandaConnectManager.h"
#include "game/PirulandaUtil/Voice.h"
#include "platform/ClassWideReset.h"
#include "platform/Random.h"
#include "platform/automation/Log.h"
#include "platform/automation/Trace.h"
#include "platform/fs/FileSystem.h"
#include "platform/host/Host.h"
#include "platform/tween/Tweener.h"

namespace game {

Runtime::Runtime(RuntimeOptions options, platform::Host* host)
    : host_(host), options_(std::move(options)) {
    platform::Log::install(options_.log);
    platform::Trace::install(options_.trace);
    platform::Random::global().reseed(options_.seed);
    platform::HttpClient::setShared(&http_); // the engine's and the game's requests go through it
    try {
        installSound();
        if (host_) installTickHooks();
        installFolders();
    } catch (...) {
        resetClassWideState();
        throw;
    }
}

Runtime::~Runtime() {
    resetClassWideState();
}

void Runtime::installSound() {
    platform::MediaOptions mediaOptions;
    mediaOptions.silent = options_.silent;
    media_ = platform::Media::open(mediaOptions, &soundFallback_);
    if (!soundFallback_.empty())
        platform::debugLog("sound: no device (" + soundFallback_ + "), playing silently");
    engine::SoundAssets::setMedia(media_); // the engine's sound players decode library sounds on it
}

// After the timers, in this order: transfers and loads, sounds, tweens; then the frame.
void Runtime::installTickHooks() {
    tickHooks_.push_back(host_->addTickHook([this](uint32_t) { http_.poll(); }));
    tickHooks_.push_back(
        host_->addTickHook([media = media_](uint32_t now) { media->update(now); }));
    tickHooks_.push_back(
        host_->addTickHook([](uint32_t now) { platform::Tweener::shared().update(now); }));
}

// The club reads its libraries, configuration and shipped database from the application
// folder and keeps the player's data in the storage folder.
void Runtime::installFolders() {
    engine::SecondGenerationAssetManager::setApplicationFolder(options_.application);
    ConnectManager::setApplicationFolder(options_.application);
    // Without a sound device the voice only goes to the trace.
    Voice::install(options_.application, !options_.silent);
    if (options_.storage.empty()) return;
    // A second copy would provision, save and sweep behind the first one's back.
    owner_.emplace(options_.storage);
    // Writes that a crash or a kill cut short left their temporary files; the files they
    // were replacing are whole.
    swept_ = platform::FileSystem::removeStrayTemporaries(options_.storage);
    if (swept_)
        platform::debugLog("removed " + std::to_string(swept_) +
                           " temporary files of interrupted writes");
    SyncDatabase::setFolders(options_.application, options_.storage);
}

void Runtime::resetClassWideState() {
    for (size_t id : tickHooks_)
        host_->removeTickHook(id);
    tickHooks_.clear();
    Voice::reset();
    MainGameStateManager::releaseSounds();
    engine::GameCore::destroyInstance();
    platform::Tweener::shared().killAll();
    // Every class-wide state a run leaves behind, each registered beside its definition
    // (the loading screen, the mutes, the database connection, the screen factories, the
    // tutorial, the install-fault screen, the services' notifier, ...).
    platform::ClassWideReset::resetAll();
    // The folders go back to their defaults (the working folder).
    engine::SecondGenerationAssetManager::setApplicationFolder(".");
    ConnectManager::setApplicationFolder(".");
    SyncDatabase::setFolders(".", ".");
    owner_.reset();
    // The sound output closes here, not at static destruction.
    engine::SoundAssets::setMedia(nullptr);
    if (platform::HttpClient::shared() == &http_) platform::HttpClient::setShared(nullptr);
    if (options_.trace && platform::Trace::installed() == options_.trace)
        platform::Trace::install(nullptr);
    if (options_.log && platform::Log::installed() == options_.log) platform::Log::install(nullptr);
}

} // namespace game
