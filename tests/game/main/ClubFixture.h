// The whole club in the test's process on a headless host: the application folder of the
// build, a fresh storage folder, a silent sound output, and the trace collected as
// records. Frames run on the host's virtual clock; taps go to named objects.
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
#include "game/WorldMap/WorldMapGameState.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/automation/Trace.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/media/Media.h"
#include "platform/net/HttpClient.h"
#include "platform/tween/Tweener.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace clubtest {

struct TraceEvent {
    std::string kind;
    platform::Value members;
};

class ClubFixture : public testing::Test {
protected:
    void SetUp() override {
        trace.openStream(&traceText);
        platform::Trace::install(&trace);
        trace.addObserver([this](const std::string& kind, const platform::Value& members) {
            events.push_back({kind, members});
        });
        platform::HttpClient::setShared(&http);
        platform::MediaOptions options;
        options.silent = true;
        media = platform::Media::open(options);
        engine::SoundAssets::setMedia(media);
        host.addTickHook([this](uint32_t) { http.poll(); });
        host.addTickHook([m = media](uint32_t now) { m->update(now); });
        host.addTickHook([](uint32_t now) { platform::Tweener::shared().update(now); });

        storage = testing::TempDir() + "club_main_" + std::to_string(::getpid()) + "_" +
                  testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(storage);
        engine::SecondGenerationAssetManager::setApplicationFolder(PIRULANDA_APP_DIR);
        game::ConnectManager::setApplicationFolder(PIRULANDA_APP_DIR);
        game::SyncDatabase::setFolders(PIRULANDA_APP_DIR, storage);
    }

    void TearDown() override {
        // Everything class-wide that a run of the club leaves behind goes back to how a
        // fresh program starts: the shared window, sounds and mutes, tweens, the core, the
        // database connection.
        game::Windows::close();
        club.reset();
        game::MainGameStateManager::releaseSounds();
        engine::GameCore::destroyInstance();
        platform::Tweener::shared().killAll();
        engine::SoundEffect::setMute(false);
        engine::SoundTrack::setMute(false);
        game::SyncDatabase::closeConnection();
        game::MainGameStateManager::avatarStateFactory = nullptr;
        game::MainGameStateManager::worldMapStateFactory = nullptr;
        game::WorldMapGameState::gameStateFactories.clear();
        engine::SoundAssets::setMedia(nullptr);
        platform::HttpClient::setShared(nullptr);
        platform::Trace::install(nullptr);
        std::filesystem::remove_all(storage);
    }

    void start() {
        club = std::make_unique<game::Main>(host.stagePtr(), [this] { ++exits; });
    }

    // Runs frames until the condition holds; false after `maxFrames`.
    bool framesUntil(const std::function<bool()>& done, int maxFrames = 900) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            host.frame();
        }
        return done();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            host.frame();
    }

    std::shared_ptr<game::MainGameStateManager> manager() const {
        return game::MainGameStateManager::current();
    }

    bool sawState(const std::string& name, const std::string& phase) const {
        for (const TraceEvent& e : events)
            if (e.kind == "state" && e.members.get("name").text() == name &&
                e.members.get("phase").text() == phase)
                return true;
        return false;
    }
    std::vector<platform::Value> eventsOf(const std::string& kind) const {
        std::vector<platform::Value> out;
        for (const TraceEvent& e : events)
            if (e.kind == kind) out.push_back(e.members);
        return out;
    }
    std::vector<std::string> logLines(const std::string& part) const {
        std::vector<std::string> out;
        for (const TraceEvent& e : events)
            if (e.kind == "log" && e.members.get("text").text().find(part) != std::string::npos)
                out.push_back(e.members.get("text").text());
        return out;
    }

    // Starts the club and runs it until the title window has been built.
    void startToTitle() {
        start();
        ASSERT_TRUE(framesUntil([this] {
            return sawState("LoginGameState", "activate") && !eventsOf("sound").empty();
        })) << "the title screen never came";
    }

    // A tap at the centre of the first visible object of that name, then the frames that
    // deliver the window's button event.
    void tap(const std::string& name) {
        auto object = platform::ScriptRunner::findVisible(host.stage(), name);
        ASSERT_TRUE(object) << "no visible " << name;
        platform::Rect b = object->getBounds(nullptr);
        platform::Point p{b.x + b.width / 2, b.y + b.height / 2};
        host.pointerDown(p);
        host.frame();
        host.pointerUp(p);
        frames(2);
    }

    platform::HeadlessHost host;
    platform::Trace trace;
    std::ostringstream traceText;
    std::vector<TraceEvent> events;
    platform::HttpClient http;
    std::shared_ptr<platform::Media> media;
    std::string storage;
    std::unique_ptr<game::Main> club;
    int exits = 0;
};

} // namespace clubtest
