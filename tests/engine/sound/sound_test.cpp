// Sound effects and the sound track on the silent sound output and a virtual clock:
// stored volumes and mute, cross-fades step by step, loops and ends of pieces.
#include "engine/sound/SoundEffect.h"
#include "engine/sound/SoundTrack.h"
#include "platform/media/Media.h"
#include "platform/time/Time.h"
#include "platform/time/VirtualClock.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace engine;

namespace {

// A mono 8-bit PCM WAV of the given length at 8000 samples a second.
std::vector<uint8_t> makeWav(int milliseconds) {
    // At 8000 samples a second there are 8 samples per millisecond, and each takes one byte, so
    // 2000 ms gives 16000 bytes of data.
    uint32_t samples = uint32_t(milliseconds) * 8;
    std::vector<uint8_t> out;
    // Copies exactly four characters, so each tag must be four long; that is why "fmt " carries a
    // trailing space.
    auto text = [&](const char* s) { out.insert(out.end(), s, s + 4); };
    // RIFF numbers are little-endian, so the low byte goes out first whatever the byte order of
    // the machine.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) { out.push_back(uint8_t(v)), out.push_back(uint8_t(v >> 8)); };
    // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data header make 36, plus the samples.
    text("RIFF"), u32(36 + samples), text("WAVE");
    text("fmt "), u32(16), u16(1), u16(1), u32(8000), u32(8000), u16(1), u16(8);
    text("data"), u32(samples);
    // 8-bit PCM is unsigned with its midpoint at 128, so this is silence; zeros would be the
    // lowest level instead.
    out.insert(out.end(), samples, uint8_t(128));
    return out;
}

// Each test gets its own clock, timers and sound output, and nothing moves until runUntil() is
// called, so positions and volumes can be compared with exact times.
class SoundTest : public testing::Test {
protected:
    SoundTest() {
        auto clock = std::make_unique<platform::VirtualClock>();
        clock_ = clock.get();
        time_ = std::make_unique<platform::Time>(std::move(clock));
        // The fades are stepped by timers, and runUntil() runs those of this object, so it is
        // installed before a test makes its first track.
        platform::Time::install(time_.get());
        platform::MediaOptions options;
        options.silent = true;
        media = platform::Media::open(options);
        // The two 60 s pieces outlast every run made with them, so only the 2 s piece ever reaches
        // its end in these tests.
        longPiece = load("long", 60000);
        otherPiece = load("other", 60000);
        shortPiece = load("short", 2000);
    }
    ~SoundTest() override {
        // Mute is static and shared by all effects and all tracks, so a test that stops early on a
        // failed ASSERT would otherwise leave the next test muted.
        SoundEffect::setMute(false);
        SoundTrack::setMute(false);
    }
    platform::SoundPtr load(const std::string& name, int ms) {
        std::vector<uint8_t> bytes = makeWav(ms);
        return media->loadSound(bytes, name);
    }
    // Host ticks of 10 ms until the clock reads `ms`: timers first, then the sound output.
    void runUntil(uint64_t ms) {
        while (clock_->nowMs() < ms) {
            // The last tick is shortened so that the clock lands exactly on `ms`; a target already
            // reached runs no tick at all.
            clock_->advanceMs(std::min<uint64_t>(10, ms - clock_->nowMs()));
            time_->timers().runDue(clock_->nowMs());
            media->update(clock_->nowMs());
        }
    }
    static double volumeOf(const platform::SoundChannelPtr& c) {
        // A null channel reads as -1, which no expected volume here equals, so a missing channel
        // fails the check instead of passing as silence.
        return c ? c->soundTransform().volume : -1;
    }

    // Borrowed: time_ owns the clock, so this pointer is valid only as long as time_ lives.
    platform::VirtualClock* clock_;
    std::unique_ptr<platform::Time> time_;
    std::shared_ptr<platform::Media> media;
    platform::SoundPtr longPiece, otherPiece, shortPiece;
};

using SoundEffectTest = SoundTest;
using SoundTrackTest = SoundTest;

} // namespace

TEST_F(SoundEffectTest, VolumeZeroIsNotStoredAndMuteRestoresTheStoredVolume) {
    SoundEffect effect;
    effect.setSound(shortPiece);
    effect.play(0.6);
    ASSERT_TRUE(effect.isPlaying());
    effect.setVolume(0);
    EXPECT_DOUBLE_EQ(volumeOf(effect.getChannel()), 0.6);
    // Muting silences the running channel but keeps the stored 0.6, which unmuting puts back.
    // While muted, maxVolume() reads 0 as well.
    SoundEffect::setMute(true);
    EXPECT_DOUBLE_EQ(volumeOf(effect.getChannel()), 0);
    EXPECT_DOUBLE_EQ(effect.maxVolume(), 0);
    SoundEffect::setMute(false);
    EXPECT_DOUBLE_EQ(volumeOf(effect.getChannel()), 0.6);
    effect.setVolume(7); // clamped
    EXPECT_DOUBLE_EQ(effect.maxVolume(), 1);
}

// Calls made while muted are dropped, not queued and not started silently, so the output counts no
// playing channel before or after unmuting.
TEST_F(SoundEffectTest, PlayWhileMutedStartsNothingEvenAfterUnmuting) {
    SoundEffect effect;
    effect.setSound(shortPiece);
    SoundEffect::setMute(true);
    effect.play();
    effect.loop();
    EXPECT_FALSE(effect.isPlaying());
    SoundEffect::setMute(false);
    EXPECT_FALSE(effect.isPlaying());
    EXPECT_EQ(media->playingCount(), 0u);
}

TEST_F(SoundEffectTest, LoopStartsOnceAndPlayOverlaps) {
    SoundEffect looped;
    looped.setSound(shortPiece);
    looped.loop(0.5);
    // A second loop() while the first still sounds is ignored, unlike play(), which starts another
    // channel each time.
    looped.loop(0.5);
    EXPECT_EQ(media->playingCount(), 1u);
    EXPECT_EQ(looped.getChannel()->plays(), 9999);

    SoundEffect shot;
    shot.setSound(shortPiece);
    shot.play(1.5, -1, 500); // the volume is applied unclamped
    auto first = shot.getChannel();
    EXPECT_DOUBLE_EQ(first->soundTransform().volume, 1.5);
    EXPECT_DOUBLE_EQ(first->soundTransform().pan, -1);
    EXPECT_DOUBLE_EQ(first->startPosition(), 500);
    shot.play();
    // One looping channel and two shots. The effect now holds only the newest shot, so the stop()
    // below ends that one and cannot reach `first`.
    EXPECT_EQ(media->playingCount(), 3u); // the earlier playback goes on
    shot.stop();
    EXPECT_TRUE(first->isPlaying());
    EXPECT_FALSE(shot.isPlaying());
}

TEST_F(SoundEffectTest, SetSoundStopsTheOldOne) {
    SoundEffect effect;
    effect.setSound(shortPiece);
    effect.loop();
    auto channel = effect.getChannel();
    effect.setSound(longPiece);
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_FALSE(effect.isPlaying());
}

TEST_F(SoundTrackTest, ChangingStateRecordsOrIgnores) {
    SoundTrack track;
    track.addState("a", longPiece);
    track.addState("b", otherPiece);
    track.changeState("b"); // nothing plays: only recorded
    EXPECT_EQ(track.getCurrentStateName(), "b");
    EXPECT_FALSE(track.isPlaying());
    // restart() plays the state that changeState() only recorded, which is how "b" sounds without
    // ever being passed to play().
    track.restart();
    ASSERT_TRUE(track.isPlaying());
    EXPECT_EQ(track.getCurrentChannel()->sound(), otherPiece);

    auto channel = track.getCurrentChannel();
    // Both calls must leave the channel untouched and start no fade, hence the same channel and no
    // previous one.
    track.changeState("b");    // already current
    track.changeState("nada"); // no such state
    EXPECT_EQ(track.getCurrentChannel(), channel);
    EXPECT_EQ(track.getPreviousChannel(), nullptr);
    EXPECT_EQ(track.getCurrentStateName(), "b");
    EXPECT_TRUE(track.checkState("a"));
    EXPECT_FALSE(track.checkState("nada"));
}

TEST_F(SoundTrackTest, CrossFadeStartsWhereTheOldPieceWasAndStepsTheVolumes) {
    SoundTrack track;
    track.addState("a", longPiece);
    track.addState("b", otherPiece);
    runUntil(1000);
    // Starting at 1000 keeps the piece's position apart from the clock: at 13500 the position is
    // 12500.
    track.play("a");
    runUntil(13500);
    auto old = track.getCurrentChannel();
    EXPECT_DOUBLE_EQ(old->position(), 12500);
    track.changeState("b");
    auto fresh = track.getCurrentChannel();
    EXPECT_DOUBLE_EQ(fresh->startPosition(), 12500);
    EXPECT_EQ(track.getPreviousChannel(), old);

    // One step every 100 ms: up and down by 0.1.
    struct Sample {
        // The change comes at 13500, so 13550 lies before the first step and still shows the
        // starting volumes; 14500 is the tenth step. The comparison has a tolerance because
        // repeated steps of 0.1 do not add up exactly in binary.
        uint64_t at;
        double current, previous;
    } samples[] = {{13550, 0.0, 1.0},
                   {13600, 0.1, 0.9},
                   {13700, 0.2, 0.8},
                   {14000, 0.5, 0.5},
                   {14500, 1.0, 0.0}};
    for (const Sample& s : samples) {
        runUntil(s.at);
        EXPECT_NEAR(volumeOf(fresh), s.current, 1e-9) << s.at;
        EXPECT_NEAR(volumeOf(old), s.previous, 1e-9) << s.at;
    }
    // At 14500 the old piece is at volume 0 but still playing; only the eleventh step stops it and
    // clears the previous channel.
    EXPECT_TRUE(old->isPlaying());
    runUntil(14600); // the step that finds the volume reached ends the fade
    EXPECT_DOUBLE_EQ(volumeOf(fresh), 1);
    EXPECT_FALSE(old->isPlaying());
    EXPECT_EQ(track.getPreviousChannel(), nullptr);
    EXPECT_EQ(track.getCurrentStateName(), "b");
}

TEST_F(SoundTrackTest, ChangeStateFromStartBeginsAtZero) {
    SoundTrack track;
    track.addState("a", longPiece);
    track.addState("b", otherPiece);
    track.play("a");
    runUntil(5000);
    track.changeStateFromStart("b");
    EXPECT_DOUBLE_EQ(track.getCurrentChannel()->startPosition(), 0);
    // The start at 0 applies to this change only: customPosition reads -1 once the call is over.
    EXPECT_DOUBLE_EQ(track.customPosition, -1);
}

TEST_F(SoundTrackTest, AMutedCrossFadeEndsAtItsFirstStep) {
    SoundTrack track;
    track.addState("a", longPiece);
    track.addState("b", otherPiece);
    track.play("a");
    SoundTrack::setMute(true);
    EXPECT_DOUBLE_EQ(volumeOf(track.getCurrentChannel()), 0);
    track.changeState("b");
    auto old = track.getPreviousChannel();
    // Time for one 100 ms step, where an audible fade takes eleven. The new piece is then at full
    // volume as soon as mute is lifted.
    runUntil(110);
    EXPECT_FALSE(old->isPlaying());
    EXPECT_EQ(track.getPreviousChannel(), nullptr);
    SoundTrack::setMute(false);
    EXPECT_DOUBLE_EQ(volumeOf(track.getCurrentChannel()), 1);
}

TEST_F(SoundTrackTest, StoppingDuringAFadeRestartsTheNewStateAtTheNextStep) {
    SoundTrack track;
    track.addState("a", longPiece);
    track.addState("b", otherPiece);
    track.play("a");
    runUntil(3000);
    track.changeState("b");
    // stop() silences the track but does not cancel the fade's steps. The one due at 3100 finds
    // the track stopped and starts "b" from 0, not from the 3000 where the fade entered it.
    track.stop();
    EXPECT_FALSE(track.isPlaying());
    runUntil(3110);
    ASSERT_TRUE(track.isPlaying());
    EXPECT_EQ(track.getCurrentChannel()->sound(), otherPiece);
    EXPECT_DOUBLE_EQ(track.getCurrentChannel()->startPosition(), 0);
}

TEST_F(SoundTrackTest, ALoopingTrackRestartsItsPieceFromZero) {
    SoundTrack track;
    track.setLoop(true);
    track.addState("a", longPiece);
    track.addState("s", shortPiece);
    track.play("a");
    runUntil(1500);
    track.changeState("s"); // enters the 2 s piece at 1.5 s
    auto entered = track.getCurrentChannel();
    EXPECT_DOUBLE_EQ(entered->startPosition(), 1500);
    // Entered at 1500, the piece has 500 ms left and ends at 2000, while the fade is still under
    // way. The loop then opens a new channel from 0, not from the 1500 of the entry.
    runUntil(2100); // its end
    ASSERT_TRUE(track.isPlaying());
    EXPECT_NE(track.getCurrentChannel(), entered);
    EXPECT_DOUBLE_EQ(track.getCurrentChannel()->startPosition(), 0);
    EXPECT_EQ(track.getCurrentChannel()->sound(), shortPiece);
}

TEST_F(SoundTrackTest, WithoutLoopTheEndOfThePieceStopsTheTrack) {
    SoundTrack track;
    track.addState("s", shortPiece);
    track.play("s");
    runUntil(2100);
    EXPECT_FALSE(track.isPlaying());
    EXPECT_EQ(track.getCurrentStateName(), "s");
    // toogle() starts a stopped track again in its current state, which the end of the piece did
    // not clear, and stops a playing one.
    track.toogle();
    EXPECT_TRUE(track.isPlaying());
    track.toogle();
    EXPECT_FALSE(track.isPlaying());
    track.destroy();
    EXPECT_EQ(track.getCurrentStateName(), "");
}

TEST_F(SoundTrackTest, CrossFadeDurationSetsTheIncrement) {
    SoundTrack track;
    // With a step every 100 ms, 2000 ms makes 20 steps, and 1 / 20 is 0.05.
    track.setCrossFadeDuration(2000);
    EXPECT_DOUBLE_EQ(track.crossFadeIncrement, 0.05);
}
