// The program: reads the command line, chooses the host and runs the club on it,
// playing a script when one is given. Exit codes follow the automation
// contract: 0 normal end, 1 a script step failed or (headless) the application folder is
// damaged, 2 bad arguments, script syntax or a storage folder another copy holds.
#include "game/Main.h"
#include "engine/gamecore/GameCore.h"
#include "engine/managers/gamestatemanager/GameStateManager.h"
#include "engine/managers/persistencemanager/PersistenceManager.h"
#include "game/ConnectManager.h"
#include "game/InstallFault.h"
#include "game/Runtime.h"
#include "platform/Errors.h"
#include "platform/automation/CommandLine.h"
#include "platform/automation/Log.h"
#include "platform/automation/Script.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/automation/Trace.h"
#include "platform/fs/Folders.h"
#include "platform/fs/StorageLock.h"
#include "platform/host/Host.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/sdl/SdlHost.h"
#include "platform/library/Preview.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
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

// Found relative to the program's own file: a build and an installed copy each find theirs.
std::filesystem::path ownApplicationFolder(const char* argv0) {
    return platform::Folders::applicationFolderOf(platform::Folders::runningProgram(argv0));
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

int runProgram(platform::ProgramOptions& options, const char* programName) {
    using namespace platform;
    Folders folders(ownApplicationFolder(programName));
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
    // Before the host, so that what the window's start logs is kept; the runtime keeps
    // them installed for the run.
    Log::install(&log);
    Trace::install(&trace);

    std::unique_ptr<Host> host;
    try {
        host = makeHost(options);
    } catch (const Error& e) {
        std::fprintf(stderr, "pirulanda: %s\n", e.what());
        return 1;
    }
    host->stage().setColor(STAGE_COLOR);

    game::RuntimeOptions services;
    services.silent = options.headless; // headless runs never open a sound device
    services.trace = &trace;
    services.log = &log;
    services.seed = options.seed ? *options.seed : seedFromClock();
    std::unique_ptr<game::Runtime> runtime;
    try {
        services.application = folders.app();
        services.storage = folders.storage();
        Trace::emit("start", Value::object({{"seed", services.seed}}));
        debugLog("pirulanda " PIRULANDA_VERSION ", application folder " + folders.app().string());
        runtime = std::make_unique<game::Runtime>(services, host.get());
    } catch (const StorageBusyError& e) {
        // Another copy owns the folder: nothing of it was read. A window says so until closed.
        std::fprintf(stderr, "pirulanda: %s\n", e.what());
        if (!options.headless) {
            game::InstallFault::storageBusy(folders.storage().string());
            host->run();
            game::InstallFault::reset();
        }
        return game::InstallFault::EXIT_STORAGE_BUSY;
    } catch (const Error& e) {
        std::fprintf(stderr, "pirulanda: %s\n", e.what());
        return 1;
    }
    game::ConnectManager::setServerOverride(options.server);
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
    } // the club ends here, before its services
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
        platform::PreviewRequest request{
            options.appDir.empty() ? ownApplicationFolder(argv[0]).string() : options.appDir,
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
        return runProgram(options, argv[0]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pirulanda: %s\n", e.what());
        return 1;
    }
}
