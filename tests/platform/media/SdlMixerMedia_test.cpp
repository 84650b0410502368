// The SDL2_mixer back end on SDL's dummy audio driver (no sound card needed): sounds
// decode, ends reach update() on the frame thread exactly once, stop silences, and the
// volume and mute reach the mixer channel. Skipped when SDL cannot open even that.
#include "WavBuilder.h"
#include "platform/Errors.h"
#include "platform/media/Media.h"
#include "platform/media/sdlmixer/Media.h"
#include "platform/media/sdlmixer/SoundChannel.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace platform;

namespace {

// Runs the mixer back end against real time, with a fresh device opened for every test. Playbacks
// finish on the device's own clock, but their ends are heard only when the test calls
// media->update(), so the tests alternate short sleeps with updates through tickUntil(). The times
// passed to update() come from now(), in milliseconds since the fixture was built. Volume checks
// go past the Media interface and ask SDL_mixer for the value set on the channel.
class SdlMixerMedia : public ::testing::Test {
protected:
    std::shared_ptr<Media> media;
    std::chrono::steady_clock::time_point begin = std::chrono::steady_clock::now();

    void SetUp() override {
        // Must come before open(), because SDL reads the variable when it starts its audio; the 1
        // replaces a value already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        try {
            media = sdlmixer::Media::open({});
        } catch (const Error& e) {
            // A skip in SetUp() also keeps the test body from running, so the bodies can use media
            // without a null check.
            GTEST_SKIP() << "SDL2_mixer could not open the dummy audio driver: " << e.what();
        }
    }

    uint64_t now() const {
        return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now() - begin)
                                         .count());
    }
    // Ticks with the real clock until `done` holds or `limitMs` passes.
    template <class F> void tickUntil(F done, int limitMs) {
        uint64_t until = now() + static_cast<uint64_t>(limitMs);
        // Running out of time ends the loop without an error, so callers have to check the result
        // themselves. A condition that is always false makes this a plain wait with updates.
        while (!done() && now() < until) {
            media->update(now());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    static int mixerVolume(const SoundChannelPtr& channel) {
        // A volume of -1 asks SDL_mixer for the current value without changing it. The cast is
        // unchecked, so the channel must come from the mixer back end.
        return Mix_Volume(static_cast<sdlmixer::SoundChannel&>(*channel).mixerChannel(), -1);
    }
};

TEST_F(SdlMixerMedia, DecodesWavAndOgg) {
    auto wav = media->loadSound(testing_media::makeToneWav(250), "tom.wav");
    // 22050 * 250 / 1000 is 5512.5, cut to 5512 frames, which last about 249.98 ms; hence the
    // wider tolerance than for the OGG file.
    EXPECT_NEAR(wav->length(), 250, 0.05); // 5512 whole frames at 22050 Hz
    auto ogg = media->loadSound(PIRULANDA_TEST_DATA "/platform/media/data/tone-1000ms.ogg");
    EXPECT_NEAR(ogg->length(), 1000, 1e-9);
    // The bytes begin with the OGG page tag and then break off, so the failure comes from decoding
    // and not from an unknown file type.
    EXPECT_THROW(media->loadSound(std::vector<uint8_t>{'O', 'g', 'g', 'S', 1, 2}, "x.ogg"),
                 IOError);
}

TEST_F(SdlMixerMedia, EndArrivesOnceThroughUpdateOnThisThread) {
    auto sound = media->loadSound(testing_media::makeToneWav(200), "tom.wav");
    media->update(now());
    auto channel = sound->play(0, 2);
    int ends = 0;
    std::thread::id heardOn;
    channel->addEventListener(SoundChannel::SOUND_COMPLETE, [&](Event&) {
        ++ends;
        heardOn = std::this_thread::get_id();
    });
    tickUntil([&] { return ends > 0; }, 5000);
    ASSERT_EQ(ends, 1) << "no end within 5 s";
    EXPECT_EQ(heardOn, std::this_thread::get_id());
    // The sound was played twice, about 400 ms in all, but the position is that of the last play:
    // 200, the length of one.
    EXPECT_EQ(channel->position(), 200);
    // Keeps updating after the end was heard, so that a second report would be counted.
    tickUntil([] { return false; }, 200);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(media->playingCount(), 0u);
}

TEST_F(SdlMixerMedia, ManyPlaybacksAtOnceEachEndOnce) {
    auto sound = media->loadSound(testing_media::makeToneWav(100), "tom.wav");
    std::vector<int> ends(40, 0);
    std::vector<SoundChannelPtr> channels;
    for (size_t i = 0; i < ends.size(); ++i) {
        // Start positions run from 0 to 39 ms, which spreads the ends slightly instead of letting
        // all fall together.
        channels.push_back(sound->play(static_cast<double>(i), 1));
        channels.back()->addEventListener(SoundChannel::SOUND_COMPLETE,
                                          [&ends, i](Event&) { ++ends[i]; });
    }
    // Stopping some and starting more reuses mixer channels; late reports must not
    // end the newcomers.
    for (size_t i = 0; i < 10; ++i)
        channels[i]->stop();
    int extraEnds = 0;
    uint64_t extraStarted = now();
    uint64_t extraEnded = 0;
    auto extra = sound->play(0, 3);
    extra->addEventListener(SoundChannel::SOUND_COMPLETE, [&](Event&) {
        ++extraEnds;
        extraEnded = now();
    });
    tickUntil([&] { return media->playingCount() == 0; }, 8000);
    for (size_t i = 0; i < ends.size(); ++i)
        EXPECT_EQ(ends[i], i < 10 ? 0 : 1) << "playback " << i;
    EXPECT_EQ(extraEnds, 1);
    // Three plays of 100 ms on the device's clock: not ended by a stale report.
    EXPECT_GE(extraEnded - extraStarted, 250u);
}

TEST_F(SdlMixerMedia, StopPreventsTheEnd) {
    auto sound = media->loadSound(testing_media::makeToneWav(150), "tom.wav");
    auto channel = sound->play();
    int ends = 0;
    channel->addEventListener(SoundChannel::SOUND_COMPLETE, [&](Event&) { ++ends; });
    channel->stop();
    // Waits more than three times the 150 ms length, long enough for an unwanted end to show up.
    tickUntil([] { return false; }, 500);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(channel->state(), SoundChannel::State::Stopped);
}

TEST_F(SdlMixerMedia, StartPastTheEndEndsAtTheNextUpdate) {
    auto sound = media->loadSound(testing_media::makeToneWav(100), "tom.wav");
    auto channel = sound->play(500);
    int ends = 0;
    channel->addEventListener(SoundChannel::SOUND_COMPLETE, [&](Event&) { ++ends; });
    // The end is not sent from inside play(), which leaves the caller time to add a listener
    // first.
    EXPECT_EQ(ends, 0);
    media->update(now());
    EXPECT_EQ(ends, 1);
}

TEST_F(SdlMixerMedia, VolumeAndMuteReachTheMixerChannel) {
    // Three seconds keep the sound playing while the volumes are read.
    auto sound = media->loadSound(testing_media::makeToneWav(3000), "tom.wav");
    auto channel = sound->play(0, 1, {0.5, -0.5});
    // SDL_mixer's full volume is 128, so 0.5 gives 64. The pan of -0.5 does not change this
    // number.
    EXPECT_EQ(mixerVolume(channel), 64);
    media->setVolume(0.5);
    // Channel and master volume multiply: 128 * 0.5 * 0.5 = 32.
    EXPECT_EQ(mixerVolume(channel), 32);
    media->setMuted(true);
    EXPECT_EQ(mixerVolume(channel), 0);
    media->setMuted(false);
    channel->setSoundTransform({1, 0});
    // Unmuting brings back the master volume of 0.5, so a full channel volume gives 128 * 1 * 0.5
    // = 64.
    EXPECT_EQ(mixerVolume(channel), 64);
    channel->stop();
}

TEST_F(SdlMixerMedia, OnlyOneDeviceAtATimeSoTheChoiceFallsBackToSilence) {
    std::string reason;
    // The fixture already holds the device. The general Media::open() does not throw then, unlike
    // a failing sdlmixer open in SetUp(); it returns a silent back end and puts the cause in
    // reason.
    auto second = Media::open({}, &reason);
    EXPECT_EQ(second->backendName(), "silent");
    EXPECT_NE(reason.find("já está aberta"), std::string::npos) << reason;
    EXPECT_EQ(media->backendName(), "sdlmixer");
}

} // namespace
