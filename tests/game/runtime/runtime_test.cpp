// The club's runtime: every class-wide service is there for its lifetime and gone after,
// and what a run changes class-wide is back as a fresh program has it.
#include "engine/managers/assetmanager/SecondGenerationAssetManager.h"
#include "engine/sound/SoundAssets.h"
#include "engine/sound/SoundEffect.h"
#include "engine/sound/SoundTrack.h"
#include "game/ConnectEvent.h"
#include "game/ConnectManager.h"
#include "game/Dabase/SyncDatabase.h"
#include "game/MainGameStateManager.h"
#include "game/Manager/PirulandaConnectManager.h"
#include "game/Manager/TutorialManager.h"
#include "game/Runtime.h"
#include "game/WorldMap/WorldMapGameState.h"
#include "platform/ClassWideReset.h"
#include "platform/Random.h"
#include "platform/automation/Log.h"
#include "platform/automation/Trace.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/StorageLock.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/tween/Tweener.h"
#include "support/TempFolder.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using game::Runtime;

// The inner block is the runtime's whole lifetime: checks inside it read the installed services,
// and the same getters are read again once it has closed. Storage, host, trace and log are
// declared outside the block so that they outlive the runtime, which is handed only the addresses
// of the last three.
TEST(Runtime, InstallsEveryServiceForItsLifetimeAndPutsBackWhatARunChanged) {
    testsupport::TempFolder storage("runtime");
    platform::HeadlessHost host;
    platform::Trace trace;
    platform::Log log;
    game::RuntimeOptions options = testsupport::runtimeOptions(storage.path());
    options.trace = &trace;
    options.log = &log;
    options.seed = 42;
    int tweened = 0;
    {
        Runtime runtime(options, &host);
        EXPECT_EQ(platform::HttpClient::shared(), &runtime.http());
        ASSERT_TRUE(runtime.media());
        EXPECT_EQ(engine::SoundAssets::media(), runtime.media());
        EXPECT_TRUE(runtime.soundFallback().empty()) << "a silent output needs no device";
        EXPECT_EQ(platform::Trace::installed(), &trace);
        EXPECT_EQ(platform::Log::installed(), &log);
        EXPECT_EQ(platform::Random::global().seed(), 42u);
        EXPECT_EQ(engine::SecondGenerationAssetManager::applicationFolder(), PIRULANDA_APP_DIR);
        EXPECT_EQ(game::ConnectManager::applicationFolder(), PIRULANDA_APP_DIR);
        EXPECT_EQ(game::SyncDatabase::applicationFolder(), PIRULANDA_APP_DIR);
        EXPECT_EQ(game::SyncDatabase::storageFolder(), storage.path());

        // The tick hooks: tweens advance with the host's frames.
        double value = 0;
        // The completion count is read after ten frames. It shows that the host's frames reach the
        // shared tweener and that the tween ends exactly once within them. The tween writes into a
        // local of this block, so it has to be over before the block closes.
        platform::TweenOptions done;
        done.onComplete = [&] { ++tweened; };
        platform::Tweener::shared().to(&value, {platform::fieldProp("x", value, 1)}, 0.1,
                                       platform::Ease::Linear, done);
        // What a run changes class-wide.
        engine::SoundEffect::setMute(true);
        engine::SoundTrack::setMute(true);
        // Returning null is enough here, as the checks after the block only ask whether a factory
        // is still set.
        game::MainGameStateManager::worldMapStateFactory = [](const std::string&, bool) {
            return nullptr;
        };
        game::MainGameStateManager::avatarStateFactory = [](bool) { return nullptr; };
        game::WorldMapGameState::gameStateFactories["x"] = [] { return nullptr; };
        // The connection is left open on purpose, so that the runtime's end has something to
        // close; connected() is read again after the block.
        game::SyncDatabase::openConnection();
        for (int i = 0; i < 10; ++i)
            host.frame();
        EXPECT_EQ(tweened, 1);
    }
    EXPECT_EQ(platform::HttpClient::shared(), nullptr);
    EXPECT_EQ(engine::SoundAssets::media(), nullptr);
    EXPECT_EQ(platform::Trace::installed(), nullptr);
    EXPECT_EQ(platform::Log::installed(), nullptr);
    EXPECT_FALSE(engine::SoundEffect::mute());
    EXPECT_FALSE(engine::SoundTrack::mute());
    EXPECT_FALSE(game::MainGameStateManager::worldMapStateFactory);
    EXPECT_FALSE(game::MainGameStateManager::avatarStateFactory);
    EXPECT_TRUE(game::WorldMapGameState::gameStateFactories.empty());
    EXPECT_FALSE(game::SyncDatabase::connected());
    // Inside the block this was the temporary folder, so "." shows that the setting was put back
    // and not merely never changed.
    EXPECT_EQ(game::SyncDatabase::storageFolder(), ".");
    EXPECT_EQ(engine::SecondGenerationAssetManager::applicationFolder(), ".");
    // Its tick hooks went with it: the host's frames run without them.
    host.frame();
}

// A class-wide state of the test's own, registered as the club's are.
int resetsRun = 0;
// The counter is never set back to zero and goes up for each runtime that ends in this process, so
// a test has to compare it with a reading taken beforehand.
const platform::ClassWideReset countsResets("runtime test", [] { ++resetsRun; });

TEST(Runtime, EveryRegisteredResetRunsAtItsEndAndTheServicesNotifierGoes) {
    testsupport::TempFolder storage("runtime-resets");
    int heard = 0;
    int before = resetsRun;
    {
        Runtime runtime(testsupport::runtimeOptions(storage.path()));
        // The counter stands outside the block: a listener that outlived its runtime would still
        // write to a live variable and be caught by the last check.
        game::PirulandaConnectManager::manager()->addEventListener(
            game::ConnectEvent::ON_COMPLETE, [&](platform::Event&) { ++heard; });
    }
    // The first reading was taken before the runtime was built, so one more means a single run
    // over its whole life, not one at the start and another at the end.
    EXPECT_EQ(resetsRun, before + 1);
    Runtime next(testsupport::runtimeOptions(storage.path()));
    game::PirulandaConnectManager::loadService(game::PirulandaConnectManager::SERVICE_SCORE_SAVE,
                                               "", platform::Value::object({{"user", 1}}));
    EXPECT_EQ(heard, 0) << "a listener of the last run heard this one";
}

TEST(Runtime, RemovesTheTemporaryFilesOfInterruptedWritesFromStorage) {
    testsupport::TempFolder storage("runtime-sweep");
    // A writer that has ended: a child that exits at once leaves a pid nobody runs under.
    pid_t gone = ::fork();
    // _exit ends the child without running the exit handlers or flushing the buffers it copied
    // from the test program. The wait that follows reaps it, since an unreaped child keeps its pid
    // in the process table and could pass for a live writer.
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    platform::FileSystem::writeText(
        storage / (".pirulanda.db.pirulanda-tmp-" + std::to_string(gone) + "-1"), "half");
    platform::FileSystem::writeText(storage / "pirulanda.db", "whole");
    Runtime runtime(testsupport::runtimeOptions(storage.path()));
    EXPECT_EQ(runtime.sweptTemporaries(), 1u);
    // The test never writes the lock file: it comes with the runtime, which is still alive here.
    // Vectors compare in order, so the listing must also put the database first.
    EXPECT_EQ(platform::FileSystem::list(storage.path()),
              (std::vector<std::string>{"pirulanda.db", "pirulanda.lock"}));
}

TEST(Runtime, OwnsItsStorageFolderUntilItEnds) {
    testsupport::TempFolder storage("runtime-owner");
    {
        Runtime first(testsupport::runtimeOptions(storage.path()));
        // The refusal comes out of the constructor, so no second runtime ever exists. Once the
        // first has ended, the same path must be accepted again within the same process.
        EXPECT_THROW(Runtime(testsupport::runtimeOptions(storage.path())),
                     platform::StorageBusyError);
    }
    Runtime again(testsupport::runtimeOptions(storage.path()));
}

} // namespace
