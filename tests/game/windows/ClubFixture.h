// The club started in-process on a headless host (with the program's tick hooks: HTTP,
// silent sound output, tweens) with a fresh storage folder, run until
// the title screen is active: the main game-state manager (and so its sounds), the
// libraries of the whole club, the configuration window and player 1 are all there.
// The trace's sound and window events are recorded.
#pragma once

#include "game/Main.h"
#include "game/MainGameStateManager.h"
#include "platform/dyn/Value.h"
#include "platform/automation/Trace.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/media/Media.h"
#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace windows_test {

class ClubFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void frames(int n);
    // Press and release at the centre of the object on the stage, then one frame so that
    // the window's scheduled button event is delivered.
    void tapOn(const platform::DisplayObjectPtr& object);
    // How many "sound" events with this name and action "play" were traced.
    int played(const std::string& name) const;
    std::shared_ptr<game::MainGameStateManager> manager() const { return manager_; }

    platform::HeadlessHost host;
    platform::HttpClient http;
    std::shared_ptr<platform::Media> media;
    std::ostringstream traceOut;
    platform::Trace trace;
    std::vector<platform::Value> sounds;  // the members of every "sound" event
    std::vector<platform::Value> windows; // the members of every "window" event
    std::filesystem::path storage;
    std::unique_ptr<game::Main> club;
    std::shared_ptr<game::MainGameStateManager> manager_;
};

} // namespace windows_test
