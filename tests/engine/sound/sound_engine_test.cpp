// The sound players on a headless host with a running game core: sounds found by class
// name in a loaded asset library, and a track cross-fading on the silent sound output
// as the host's frames go by.
#include "engine/gamecore/GameCore.h"
#include "engine/gamecore/GameState.h"
#include "engine/managers/assetmanager/SecondGenerationAssetManager.h"
#include "engine/sound/SoundAssets.h"
#include "engine/sound/SoundEffect.h"
#include "engine/sound/SoundTrack.h"
#include "platform/Errors.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/media/Media.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class EngineSoundTest : public testing::Test {
protected:
    EngineSoundTest() {
        platform::MediaOptions options;
        options.silent = true;
        media = platform::Media::open(options);
        SoundAssets::setMedia(media);
        host.addTickHook([m = media](uint32_t now) { m->update(now); });

        SecondGenerationAssetManager::setApplicationFolder(PIRULANDA_SOURCE_DIR);
        assets = std::make_shared<SecondGenerationAssetManager>(
            SecondGenerationAssetManager::MODE_SECURITY_WEB_ONLY);
        core->setAssetManager(assets);
        core->start(host.stagePtr(), std::make_shared<GameState>());
        assets->addLibraryName("assets/audio");
        assets->loadAll();
        for (int i = 0; i < 300 && assets->isBusy(); ++i)
            host.frame();
    }
    ~EngineSoundTest() override {
        SoundAssets::setMedia(nullptr);
        GameCore::destroyInstance();
    }
    // Frames until the host clock reads at least `ms`.
    void runUntil(uint64_t ms) {
        while (host.nowMs() < ms)
            host.frame();
    }

    platform::HeadlessHost host;
    std::shared_ptr<platform::Media> media;
    std::shared_ptr<GameCore> core = GameCore::getInstance();
    std::shared_ptr<SecondGenerationAssetManager> assets;
};

} // namespace

TEST_F(EngineSoundTest, EffectsTakeTheirSoundByClassName) {
    ASSERT_FALSE(assets->isBusy());
    SoundEffect confirm("EffectConfirm");
    ASSERT_TRUE(confirm.getSound());
    EXPECT_GT(confirm.getSound()->length(), 0);
    confirm.play();
    EXPECT_EQ(media->playingCount(), 1u);
    SoundEffect again("EffectConfirm");
    EXPECT_EQ(again.getSound(), confirm.getSound()); // decoded once

    try {
        SoundEffect missing("EffectNada");
        FAIL() << "no error";
    } catch (const platform::IllegalOperationError& e) {
        EXPECT_STREQ(e.what(), "[AssetManager.getAssetByClassName] A classe 'EffectNada' não foi "
                               "encontrada em nenhuma biblioteca.");
    }
    SoundEffect music("MusicMap"); // music classes are sounds too
    EXPECT_TRUE(music.getSound());
}

TEST_F(EngineSoundTest, ATrackCrossFadesOverTheHostsFrames) {
    SoundTrack track;
    track.setLoop(true);
    track.addStateByAssetName("mapa", "MusicMap");
    track.addStateByAssetName("casa", "MusicHouse");
    track.play("mapa");
    runUntil(host.nowMs() + 2000);
    auto old = track.getCurrentChannel();
    double position = old->position();
    uint64_t changedAt = host.nowMs();
    track.changeState("casa");
    auto fresh = track.getCurrentChannel();
    EXPECT_DOUBLE_EQ(fresh->startPosition(), position);

    // Volumes sampled frame by frame: the new piece rises while the old one falls, both
    // by 0.1 per 100 ms step, until the old one stops.
    double lastCurrent = 0, lastPrevious = 1;
    while (old->isPlaying() && host.nowMs() < changedAt + 3000) {
        host.frame();
        double current = fresh->soundTransform().volume;
        double previous = old->soundTransform().volume;
        EXPECT_GE(current, lastCurrent - 1e-9);
        EXPECT_LE(previous, lastPrevious + 1e-9);
        EXPECT_NEAR(current + previous, 1, 1e-9);
        lastCurrent = current, lastPrevious = previous;
    }
    EXPECT_FALSE(old->isPlaying());
    uint64_t took = host.nowMs() - changedAt;
    EXPECT_GE(took, 1000u);
    EXPECT_LE(took, 1200u);
    EXPECT_DOUBLE_EQ(fresh->soundTransform().volume, 1);
    EXPECT_TRUE(fresh->isPlaying());
}
