// The configuration window on the running club: shown after the login, exit and logout
// never visible, the sound switch on `btnMute` (two presses leave the sound on) and its
// independence from the global volume of the background and foreground.
#include "support/TitleFixture.h"

#include "engine/sound/SoundAssets.h"
#include "engine/sound/SoundEffect.h"
#include "engine/sound/SoundTrack.h"
#include "game/PirulandaUtil/ConfigWindow.h"
#include "game/contracts/WindowsContract.h"
#include "platform/media/Media.h"

using game::ConfigWindow;
namespace config = game::windows::config;

namespace windows_test {

using clubtest::TitleFixture;

namespace {

class Config : public TitleFixture {
protected:
    void SetUp() override {
        TitleFixture::SetUp();
        // A failed ASSERT in the base set-up only returns from that function, so this one has to
        // stop by itself before it uses `manager()`.
        if (HasFatalFailure()) return;
        window = manager()->configWindow();
        ASSERT_TRUE(window);
        // At 30 frames a second the 1.5 s take 45 frames, which leaves five to spare.
        frames(50); // shown 500 ms after the title screen started, on top 1 s later
    }
    void pressMute() { tapOn(window->findChild(config::BUTTON_MUTE)); }
    // Effects and music have separate switches. `muted` and `unmuted` both demand that the two
    // agree, so with only one of them muted both return false and either check fails.
    bool muted() const { return engine::SoundEffect::mute() && engine::SoundTrack::mute(); }
    bool unmuted() const { return !engine::SoundEffect::mute() && !engine::SoundTrack::mute(); }

    std::shared_ptr<ConfigWindow> window;
};

TEST_F(Config, IsShownWithoutExitOrLogout) {
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMute);
    EXPECT_FALSE(window->findChild(config::BUTTON_EXIT)->visible());
    EXPECT_FALSE(window->findChild(config::BUTTON_LOGOUT)->visible());
    EXPECT_EQ(window->muteButton()->currentFrame(), config::MUTE_FRAME_SOUND_ON);
}

TEST_F(Config, EachPressOnTheSwitchTogglesEverySound) {
    pressMute();
    EXPECT_TRUE(window->isMute);
    EXPECT_TRUE(muted());
    EXPECT_EQ(window->muteButton()->currentFrame(), config::MUTE_FRAME_SOUND_OFF);
    // The clip has to be stopped on the frame it was sent to. If it were still playing, these
    // three frames would move it on.
    frames(3);
    EXPECT_EQ(window->muteButton()->currentFrame(), config::MUTE_FRAME_SOUND_OFF)
        << "it must stop there";

    pressMute();
    EXPECT_FALSE(window->isMute);
    EXPECT_TRUE(unmuted());
    EXPECT_EQ(window->muteButton()->currentFrame(), config::MUTE_FRAME_SOUND_ON);
}

TEST_F(Config, EffectsStartedWhileMutedStaySilent) {
    pressMute();
    game::MainGameStateManager::playSoundEffect("EffectBird1");
    EXPECT_FALSE(game::MainGameStateManager::isPlayingSoundEffect("EffectBird1"));
    // The music that was playing is silenced at once.
    if (auto* track = game::MainGameStateManager::globalSoundTrack();
        track && track->getCurrentChannel()) {
        // Reached only if a track exists and has a channel. The channel is kept and turned down to
        // zero, not taken away.
        EXPECT_EQ(track->getCurrentChannel()->soundTransform().volume, 0);
    }

    pressMute();
    game::MainGameStateManager::playSoundEffect("EffectBird1");
    // A fatal check, because the lines below look the effect up with `at`, which throws for an
    // unknown name, and then go through its channel.
    ASSERT_TRUE(game::MainGameStateManager::isPlayingSoundEffect("EffectBird1"));
    EXPECT_EQ(game::MainGameStateManager::soundEffects()
                  .at("EffectBird1")
                  ->getChannel()
                  ->soundTransform()
                  .volume,
              1);
}

TEST_F(Config, TheSwitchKeepsItsValueWhileTheGlobalVolumeFollowsTheForeground) {
    const auto& player = engine::SoundAssets::media();
    ASSERT_TRUE(player);
    for (bool mute : {true, false}) {
        // The window starts unmuted, so this presses once in each round: to mute in the first and
        // to unmute in the second.
        if (window->isMute != mute) pressMute();
        host.setActive(false);
        host.frame();
        // The background silences the player's global volume even when the switch is off, and line
        // by line the switch and both mute flags must stay as they were. Coming back restores the
        // volume to 1 even while muted, since muting is kept apart from it.
        EXPECT_EQ(player->volume(), 0);
        EXPECT_EQ(window->isMute, mute);
        EXPECT_EQ(engine::SoundEffect::mute(), mute);
        EXPECT_EQ(engine::SoundTrack::mute(), mute);
        host.setActive(true);
        host.frame();
        EXPECT_EQ(player->volume(), 1);
        EXPECT_EQ(engine::SoundEffect::mute(), mute);
        EXPECT_EQ(engine::SoundTrack::mute(), mute);
    }
}

} // namespace
} // namespace windows_test
