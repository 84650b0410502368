// The whole club in the test's process on a headless host: the club's runtime over the
// application folder of the build and a fresh storage folder, a silent sound output, and
// the trace collected as records. Frames run on the host's virtual clock; taps go to
// named objects. Fixtures of single screens derive from it.
#pragma once

#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/SecondGenerationAssetManager.h"
#include "engine/sound/SoundAssets.h"
#include "engine/sound/SoundEffect.h"
#include "engine/sound/SoundTrack.h"
#include "game/ConnectManager.h"
#include "game/Dabase/SyncDatabase.h"
#include "game/Main.h"
#include "game/MainGameStateManager.h"
#include "game/PirulandaUtil/Windows.h"
#include "game/Runtime.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/automation/Trace.h"
#include "platform/dyn/Value.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/media/Media.h"
#include "platform/net/HttpClient.h"
#include "platform/tween/Tweener.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace clubtest {

struct TraceEvent {
    std::string kind;
    platform::Value members;
};

class ClubFixture : public testing::Test {
protected:
    void SetUp() override;
    // The club ends, then its runtime: everything class-wide goes back to how a fresh
    // program starts.
    void TearDown() override;

    void start();
    // Ends the run as the program ends, runtime included, and starts the next one on the
    // same storage folder up to its title (the trace collected so far is dropped).
    void restartToTitle();
    void makeRuntime();

    // Runs frames until the condition holds; false after `maxFrames`.
    bool framesUntil(const std::function<bool()>& done, int maxFrames = 900);
    void frames(int count);

    std::shared_ptr<game::MainGameStateManager> manager() const;

    bool sawState(const std::string& name, const std::string& phase) const;
    std::vector<platform::Value> eventsOf(const std::string& kind) const;
    // The name of the scene the world map loaded last ("" before any).
    std::string lastScene() const;
    std::vector<std::string> logLines(const std::string& part) const;

    // Starts the club and runs it until the title window has been built.
    void startToTitle();

    // A tap at the centre of the first visible object of that name, then the frames that
    // deliver the window's button event.
    void tap(const std::string& name);
    // A tap at the centre of the object: down, a frame, up, then two frames.
    void tapAtCentre(const platform::DisplayObject& object);

    platform::HeadlessHost host;
    platform::Trace trace;
    std::ostringstream traceText;
    std::vector<TraceEvent> events;
    testsupport::TempFolder storageFolder{"club"};
    std::string storage = storageFolder.str();
    std::unique_ptr<game::Runtime> runtime;
    std::shared_ptr<platform::Media> media; // the runtime's silent output
    std::unique_ptr<game::Main> club;
    int exits = 0;
};

} // namespace clubtest
