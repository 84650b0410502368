// The program: reads the command line, chooses the host and runs the club on it,
// playing a script when one is given. Exit codes follow the automation
// contract: 0 normal end, 1 a script step failed or (headless) the application folder is
// damaged, 2 bad arguments, script syntax or a storage folder another copy holds.
#include "game/Main.h"
#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/SecondGenerationAssetManager.h"
#include "engine/managers/gamestatemanager/GameStateManager.h"
#include "engine/managers/persistencemanager/PersistenceManager.h"
#include "engine/sound/SoundAssets.h"
#include "game/ConnectManager.h"
#include "game/Dabase/SyncDatabase.h"
#include "game/InstallFault.h"
#include "platform/Errors.h"
#include "platform/Random.h"
#include "platform/automation/CommandLine.h"
#include "platform/automation/Log.h"
#include "platform/automation/Script.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/automation/Trace.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Folders.h"
#include "platform/fs/StorageLock.h"
#include "platform/host/Host.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/sdl/SdlHost.h"
#include "platform/library/Preview.h"
#include "platform/media/Media.h"
#include "platform/net/HttpClient.h"
#include "platform/tween/Tweener.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>

namespace {

constexpr uint32_t STAGE_COLOR = 0x000000; // the letterbox bands beyond the black border

int badArguments(const std::string& message, bool withUsage) {
    std::fprintf(stderr, "pirulanda: %s\n", message.c_str());
    if (withUsage) std::fprintf(stderr, "\n%s", platform::usageText().c_str());
    return 2;
}

uint64_t seedFromClock() {
    std::random_device device;
    uint64_t t = uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    return (t ^ (uint64_t(device()) << 16)) & 0x7FFFFFFF; // small enough to type back in
}

// Chooses the host: headless when asked, else a window. A window that cannot be made
// ends the run (a silent fallback would hide the problem from the person at the screen).
std::unique_ptr<platform::Host> makeHost(const platform::ProgramOptions& o) {
    if (o.headless) return std::make_unique<platform::HeadlessHost>();
    platform::SdlHostOptions window;
    window.windowWidth = o.windowWidth;
    window.windowHeight = o.windowHeight;
    window.fullscreen = o.fullscreen;
    return std::make_unique<platform::SdlHost>(window);
}

// What a script's dump shows: the class of the current screen and the player's record.
platform::Value currentStateName() {
    auto manager = std::dynamic_pointer_cast<engine::GameStateManager>(
        engine::GameCore::getInstance()->getActiveState());
    if (!manager || !manager->activeState()) return {};
    return manager->activeState()->className();
}

platform::Value currentPlayerData() {
    auto persistence = engine::GameCore::getInstance()->getPersistenceManager();
    return persistence ? persistence->data() : platform::Value();
}

int runProgram(platform::ProgramOptions& options) {
    using namespace platform;
    Folders folders(PIRULANDA_DEFAULT_APP_DIR);
    if (!options.appDir.empty()) folders.setApp(options.appDir);
    if (!options.storageDir.empty()) folders.setStorage(options.storageDir);

    std::optional<Script> script;
    Log log;
    Trace trace;
    try {
        if (!options.scriptFile.empty()) script = Script::load(options.scriptFile);
        if (!options.logFile.empty()) log.open(options.logFile);
        if (!options.traceFile.empty()) trace.open(options.traceFile);
    } catch (const ScriptSyntaxError& e) {
        return badArguments(e.what(), false);
    } catch (const Error& e) {
        return badArguments(e.what(), false);
    }
    Log::install(&log);
    Trace::install(&trace);

    uint64_t seed = options.seed ? *options.seed : seedFromClock();
    Random::global().reseed(seed);

    std::unique_ptr<Host> host;
    try {
        host = makeHost(options);
    } catch (const Error& e) {
        std::fprintf(stderr, "pirulanda: %s\n", e.what());
        return 1;
    }
    host->stage().setColor(STAGE_COLOR);
    Trace::emit("start", Value::object({{"seed", seed}}));
    debugLog("pirulanda " PIRULANDA_VERSION ", application folder " + folders.app().string());

    // Headless runs never open a sound device; a window run falls back to silence when
    // the device cannot be used.
    HttpClient http;
    HttpClient::setShared(&http); // the engine's and the game's requests go through it
    std::string soundFallback;
    MediaOptions mediaOptions;
    mediaOptions.silent = options.headless;
    std::shared_ptr<Media> media = Media::open(mediaOptions, &soundFallback);
    if (!soundFallback.empty())
        debugLog("sound: no device (" + soundFallback + "), playing silently");
    engine::SoundAssets::setMedia(media); // the engine's sound players decode library sounds on it
    // After the timers, in this order: transfers and loads, sounds, tweens; then the frame.
    host->addTickHook([&http](uint32_t) { http.poll(); });
    host->addTickHook([media](uint32_t now) { media->update(now); });
    host->addTickHook([](uint32_t now) { Tweener::shared().update(now); });

    // The club reads its libraries, configuration and shipped database from the
    // application folder and keeps the player's data in the storage folder.
    engine::SecondGenerationAssetManager::setApplicationFolder(folders.app());
    game::ConnectManager::setApplicationFolder(folders.app());
    // One owner per storage folder, before anything in it is read: a second copy would
    // provision, save and sweep behind the first one's back.
    std::optional<StorageLock> owner;
    try {
        owner.emplace(folders.storage());
    } catch (const StorageBusyError& e) {
        std::fprintf(stderr, "pirulanda: %s\n", e.what());
        int code = game::InstallFault::EXIT_STORAGE_BUSY;
        if (!options.headless) {
            game::InstallFault::storageBusy(folders.storage().string());
            host->run();
        }
        Trace::emit("exit", Value::object({{"code", code}}));
        return code;
    } catch (const Error& e) {
        std::fprintf(stderr, "pirulanda: %s\n", e.what());
        return 1;
    }
    // Writes that a crash or a kill cut short left their temporary files; the files they
    // were replacing are whole.
    if (size_t swept = FileSystem::removeStrayTemporaries(folders.storage()))
        debugLog("removed " + std::to_string(swept) + " temporary files of interrupted writes");
    try {
        game::SyncDatabase::setFolders(folders.app(), folders.storage());
    } catch (const Error& e) {
        std::fprintf(stderr, "pirulanda: %s\n", e.what());
        return 1;
    }
    int code;
    {
        game::Main club(host->stagePtr());
        if (script) {
            ScriptRunner runner(*host, trace);
            runner.setDumpHooks({currentStateName, currentPlayerData});
            code = runner.run(*script);
        } else {
            code = host->run();
        }
        // A damaged install ends a headless run with its own code, whatever the script did.
        if (game::InstallFault::shown() && options.headless) code = game::InstallFault::exitCode();
        host->logSummary();
    } // the club ends here, before the sound output closes
    engine::SoundAssets::setMedia(
        nullptr); // the sound output closes here, not at static destruction
    Trace::emit("exit", Value::object({{"code", code}}));
    return code;
}

} // namespace

int main(int argc, char** argv) {
    platform::ProgramOptions options;
    try {
        options = platform::parseCommandLine(argc, argv);
    } catch (const platform::ArgumentError& e) {
        return badArguments(e.what(), true);
    }
    if (options.help) {
        std::fputs(platform::usageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("pirulanda %s\n", PIRULANDA_VERSION);
        return 0;
    }
    if (options.preview) {
        const platform::PreviewOptions& p = *options.preview;
        platform::PreviewRequest request{options.appDir.empty() ? PIRULANDA_DEFAULT_APP_DIR
                                                                : options.appDir,
                                         p.library,
                                         p.className,
                                         p.frame,
                                         p.scale,
                                         p.out};
        try {
            std::string size = platform::renderPreview(request);
            std::printf("%s: %s\n", p.out.c_str(), size.c_str());
            return 0;
        } catch (const platform::Error& e) {
            return badArguments(e.what(), false);
        }
    }
    try {
        return runProgram(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pirulanda: %s\n", e.what());
        return 1;
    }
}
