// The in-process club of the window tests: see ClubFixture.h.
#include "ClubFixture.h"

#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/SecondGenerationAssetManager.h"
#include "engine/sound/SoundAssets.h"
#include "engine/sound/SoundEffect.h"
#include "engine/sound/SoundTrack.h"
#include "game/ConnectManager.h"
#include "game/Dabase/SyncDatabase.h"
#include "game/PirulandaUtil/Windows.h"
#include "platform/tween/Tweener.h"

#include <cstdlib>
#include <stdexcept>

namespace windows_test {

void ClubFixture::SetUp() {
    trace.openStream(&traceOut);
    platform::Trace::install(&trace);
    trace.addObserver([this](const std::string& kind, const platform::Value& members) {
        if (kind == "sound") sounds.push_back(members);
        if (kind == "window") windows.push_back(members);
    });

    platform::HttpClient::setShared(&http);
    platform::MediaOptions silent;
    silent.silent = true;
    media = platform::Media::open(silent);
    engine::SoundAssets::setMedia(media);
    host.addTickHook([this](uint32_t) { http.poll(); });
    host.addTickHook([this](uint32_t now) { media->update(now); });
    host.addTickHook([](uint32_t now) { platform::Tweener::shared().update(now); });

    std::string pattern = (std::filesystem::temp_directory_path() / "pirulanda-windows-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    storage = pattern;
    engine::SecondGenerationAssetManager::setApplicationFolder(PIRULANDA_APP_DIR);
    game::ConnectManager::setApplicationFolder(PIRULANDA_APP_DIR);
    game::SyncDatabase::setFolders(PIRULANDA_APP_DIR, storage);

    bool titleScreen = false;
    size_t observer = trace.addObserver([&](const std::string& kind, const platform::Value& members) {
        if (kind == "state" && members["name"].asText() == "LoginGameState" && members["phase"].asText() == "activate")
            titleScreen = true;
    });
    club = std::make_unique<game::Main>(host.stagePtr(), [] {});
    for (int i = 0; i < 900 && !titleScreen; ++i) host.frame();
    trace.removeObserver(observer);
    ASSERT_TRUE(titleScreen) << "the title screen never became active";
    manager_ = game::MainGameStateManager::current();
    ASSERT_TRUE(manager_);
    sounds.clear();
    windows.clear();
}

void ClubFixture::TearDown() {
    game::Windows::close();
    manager_.reset();
    club.reset();
    game::MainGameStateManager::releaseSounds();
    engine::GameCore::destroyInstance();
    platform::Tweener::shared().killAll();
    engine::SoundEffect::setMute(false);
    engine::SoundTrack::setMute(false);
    game::SyncDatabase::closeConnection();
    engine::SoundAssets::setMedia(nullptr);
    platform::HttpClient::setShared(nullptr);
    platform::Trace::install(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(storage, ignored);
}

void ClubFixture::frames(int n) {
    for (int i = 0; i < n; ++i) host.frame();
}

void ClubFixture::tapOn(const platform::DisplayObjectPtr& object) {
    ASSERT_TRUE(object);
    platform::Rect r = object->getBounds(nullptr);
    platform::Point centre{r.x + r.width / 2, r.y + r.height / 2};
    host.pointerDown(centre);
    host.pointerUp(centre);
    host.frame();
}

int ClubFixture::played(const std::string& name) const {
    int n = 0;
    for (const auto& s : sounds)
        if (s["name"].asText() == name && s["action"].asText() == "play") ++n;
    return n;
}

} // namespace windows_test
