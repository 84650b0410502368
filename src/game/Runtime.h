// The club's class-wide services for one run, installed together and removed together:
// the trace and the debug log, the random source's seed, the shared HTTP client, the sound
// output the sound players decode on, the host's tick hooks (transfers and loads, sounds,
// tweens), the application folder of the libraries, configuration and shipped database,
// and the storage folder of the player's data. The program makes one around its run;
// every test fixture that runs engine or club code makes one around each test.
//
// Its end puts back everything class-wide that a run leaves behind, so that the next run
// in the same process starts as a fresh program: what it installed itself (the core and
// its managers, the sounds, the voice, tweens, the folders), then every reset registered
// beside its state (platform/ClassWideReset.h: the mutes, the loading screen, the database
// connection, the tutorial's progress, the screen factories that tests replace, ...).
#pragma once

#include "platform/fs/StorageLock.h"
#include "platform/media/Media.h"
#include "platform/net/HttpClient.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Host;
class Log;
class Trace;
} // namespace platform

namespace game {

struct RuntimeOptions {
    // Libraries, configuration and shipped database (read only).
    std::filesystem::path application;
    // The player's data; empty for runs that never touch the database.
    std::filesystem::path storage;
    // No sound device: a silent output (headless runs and tests). A window run that cannot
    // use the device falls back to silence too (see Runtime::soundFallback).
    bool silent = true;
    // Installed for the run when given; the caller keeps them alive beyond it.
    platform::Trace* trace = nullptr;
    platform::Log* log = nullptr;
    // The random source's seed for the run.
    uint64_t seed = 1;
};

class Runtime {
public:
    // Installs every service, with the tick hooks on the host when there is one (tests of
    // code that never waits for a frame have none). What preparing the storage folder
    // raises (platform::Error) ends the construction with nothing left installed.
    explicit Runtime(RuntimeOptions options, platform::Host* host = nullptr);
    // Removes every service and resets what a run leaves behind (see the top). The club
    // (game::Main) must have ended before.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    const RuntimeOptions& options() const { return options_; }
    platform::HttpClient& http() { return http_; }
    const std::shared_ptr<platform::Media>& media() const { return media_; }
    // Why the sound device could not be used ("" when it could or was not asked for).
    const std::string& soundFallback() const { return soundFallback_; }
    // How many temporary files of interrupted writes the start removed from storage.
    size_t sweptTemporaries() const { return swept_; }

private:
    void installSound();
    void installTickHooks();
    void installFolders();
    void resetClassWideState();

    platform::Host* host_;
    RuntimeOptions options_;
    platform::HttpClient http_;
    std::shared_ptr<platform::Media> media_;
    std::string soundFallback_;
    std::vector<size_t> tickHooks_;
    size_t swept_ = 0;
    // The storage folder's one owner, taken before anything in it is read.
    std::optional<platform::StorageLock> owner_;
};

} // namespace game
