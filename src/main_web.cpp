// The program in a web page: the page hands it the same command line as the desktop
// program's (web/pirulanda.js builds it from the page's address), and it runs the club on
// the canvas host, or headless for a script (the automation contract: the page gives the
// script, the seed and the storage and takes back the trace, dumps and screenshots).
//
// Headless runs end before main returns, as on the desktop. A canvas run outlives main:
// what it needs lives on the heap for the page's lifetime and the browser's frame callback
// drives the game core, so the stack of main is never needed again.
#include "engine/gamecore/GameCore.h"
#include "engine/managers/gamestatemanager/GameStateManager.h"
#include "engine/managers/persistencemanager/PersistenceManager.h"
#include "engine/web/Js.h"
#include "game/ConnectManager.h"
#include "game/InstallFault.h"
#include "game/Main.h"
#include "game/Runtime.h"
#include "platform/Errors.h"
#include "platform/automation/CommandLine.h"
#include "platform/automation/Log.h"
#include "platform/automation/Script.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/automation/Trace.h"
#include "platform/fs/Folders.h"
#include "platform/fs/StorageLock.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/web/WebHost.h"
#include "platform/render/Renderer.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <vector>

// clang-format off
EM_JS(int, pirulanda_bench_asked, (), {
    return Module.pirulandaBench ? 1 : 0;
});
EM_JS(void, pirulanda_bench_report, (double fullMs, double idleMs, double logicMs), {
    Module.pirulandaBench = { fullMs: fullMs, idleMs: idleMs, logicMs: logicMs };
});
EM_JS(void, pirulanda_page_call, (const char* name, const char* argument), {
    Module.pirulandaCallPage(UTF8ToString(name), JSON.parse(UTF8ToString(argument)));
});
EM_JS(void, pirulanda_probe_reply, (int probe, const char* reply), {
    if (Module.pirulandaProbeReply) Module.pirulandaProbeReply(probe, JSON.parse(UTF8ToString(reply)));
});
// clang-format on

// The page's probe of the club's HTTP client, for the page's own tests: a service call
// through a ConnectManager made for it (which reads the application folder's
// JSON/config.json first, as the club's does) over the program's shared client, its reply
// record handed to Module.pirulandaProbeReply(probe, reply) from the frame that polls it.
// `form` is the JSON text of a record to post as form fields, or empty for a GET.
extern "C" EMSCRIPTEN_KEEPALIVE int pirulanda_service_probe(int probe, const char* uri,
                                                            const char* form) {
    static std::vector<std::unique_ptr<game::ConnectManager>> probes;
    // The probes that have answered go (never from inside their own callback).
    std::erase_if(probes, [](const auto& m) { return !m->isLoading() && m->openRequests() == 0; });
    try {
        auto manager = std::make_unique<game::ConnectManager>();
        platform::Value data = *form ? platform::Value::parseJson(form) : platform::Value();
        manager->loadService("probe", uri, data, [probe](const platform::Value& reply) {
            pirulanda_probe_reply(probe, reply.toJson().c_str());
        });
        probes.push_back(std::move(manager));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pirulanda: probe: %s\n", e.what());
        return 0;
    }
}

namespace {

constexpr uint32_t STAGE_COLOR = 0x000000;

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

uint64_t seedFromClock() {
    std::random_device device;
    uint64_t t = uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    return (t ^ (uint64_t(device()) << 16)) & 0x7FFFFFFF;
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// What a page asks for with pirulandaRun({bench: true}) after its script: the measures of
// the desktop's bench/worldmap_bench (BM_IdleFrame at 1088 x 680) on the screen the script
// left, so that the two builds are compared on the same work. An idle frame is the tick and
// a render of what moved, after 600 frames in which the caches settle; a full render is the
// median of five of the whole stage.
void benchmarkScreen(platform::Host& host) {
    using platform::Renderer;
    platform::Matrix view;
    Renderer renderer(1088, 680);
    for (int i = 0; i < 600; ++i) {
        host.frame();
        renderer.render(host.stage(), view);
    }
    double ms = 0, logicMs = 0;
    const int frames = 300;
    for (int i = 0; i < frames; ++i) {
        auto start = std::chrono::steady_clock::now();
        host.frame();
        logicMs += msSince(start);
        renderer.render(host.stage(), view);
        ms += msSince(start);
    }
    Renderer full(1088, 680);
    full.renderFull(host.stage(), view);
    std::vector<double> fullMs;
    for (int i = 0; i < 5; ++i) {
        auto start = std::chrono::steady_clock::now();
        full.renderFull(host.stage(), view);
        fullMs.push_back(msSince(start));
    }
    std::sort(fullMs.begin(), fullMs.end());
    pirulanda_bench_report(fullMs[2], ms / frames, logicMs / frames);
}

// Everything a run holds, made on the heap: a canvas run keeps it for the page's life.
struct Program {
    platform::Log log;
    platform::Trace trace;
    std::unique_ptr<platform::Host> host;
    std::unique_ptr<game::Runtime> runtime;
    std::unique_ptr<game::Main> club;
};

int run(platform::ProgramOptions& options) {
    using namespace platform;
    // The page mounts the application folder at /app and the player's storage at /storage.
    Folders folders(options.appDir.empty() ? "/app" : options.appDir);
    folders.setStorage(options.storageDir.empty() ? "/storage" : options.storageDir);

    auto program = std::make_unique<Program>();
    std::optional<Script> script;
    try {
        if (!options.scriptFile.empty()) script = Script::load(options.scriptFile);
        if (!options.logFile.empty()) program->log.open(options.logFile);
        if (!options.traceFile.empty()) program->trace.open(options.traceFile);
    } catch (const Error& e) {
        std::fprintf(stderr, "pirulanda: %s\n", e.what());
        return 2;
    }
    Log::install(&program->log);
    Trace::install(&program->trace);
    bool headless = options.headless || script;
    if (headless) {
        program->host = std::make_unique<HeadlessHost>();
    } else {
        program->host = std::make_unique<WebHost>();
    }
    Host& host = *program->host;
    host.stage().setColor(STAGE_COLOR);

    game::RuntimeOptions services;
    services.silent = headless;
    services.trace = &program->trace;
    services.log = &program->log;
    services.seed = options.seed ? *options.seed : seedFromClock();
    try {
        services.application = folders.app();
        services.storage = folders.storage();
        Trace::emit("start", Value::object({{"seed", services.seed}}));
        debugLog("pirulanda " PIRULANDA_VERSION ", application folder " + folders.app().string());
        program->runtime = std::make_unique<game::Runtime>(services, &host);
    } catch (const StorageBusyError& e) {
        std::fprintf(stderr, "pirulanda: %s\n", e.what());
        if (!headless) {
            game::InstallFault::storageBusy(folders.storage().string());
            static_cast<WebHost&>(host).start();
            program.release(); // the message stays on the page
            return 0;
        }
        return game::InstallFault::EXIT_STORAGE_BUSY;
    } catch (const Error& e) {
        std::fprintf(stderr, "pirulanda: %s\n", e.what());
        return 1;
    }
    if (!headless) {
        // In the page the bridge calls the page's functions. A scripted run stands for the
        // headless program, which has no page: its trace is the same as the desktop's.
        engine::Js::setPage([](const std::string& function, const Value& argument) {
            pirulanda_page_call(function.c_str(), argument.toJson().c_str());
        });
    }
    // The page's "?server=URL" arrives as --server, as on the desktop's command line.
    game::ConnectManager::setServerOverride(options.server);
    program->club = std::make_unique<game::Main>(host.stagePtr());
    if (!headless) {
        static_cast<WebHost&>(host).start();
        program.release(); // lives as long as the page
        return 0;
    }
    int code;
    if (script) {
        ScriptRunner runner(host, program->trace);
        runner.setDumpHooks({currentStateName, currentPlayerData});
        if (pirulanda_bench_asked()) runner.setEndHook([&host] { benchmarkScreen(host); });
        code = runner.run(*script);
    } else {
        code = host.run();
    }
    if (game::InstallFault::shown()) code = game::InstallFault::exitCode();
    host.logSummary();
    program->club.reset();
    Trace::emit("exit", Value::object({{"code", code}}));
    return code;
}

} // namespace

int main(int argc, char** argv) {
    platform::ProgramOptions options;
    try {
        options = platform::parseCommandLine(argc, argv);
    } catch (const platform::ArgumentError& e) {
        std::fprintf(stderr, "pirulanda: %s\n", e.what());
        return 2;
    }
    try {
        return run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pirulanda: %s\n", e.what());
        return 1;
    }
}
