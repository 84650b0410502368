// The silent back end: positions follow the clock given to update, ends arrive once at the
// sound's length (times its plays), stop silences for good, and the global volume and
// mute reach every playback.
#include "WavBuilder.h"
#include "platform/Errors.h"
#include "platform/media/Media.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace platform;

namespace {

// Drives the silent back end with an invented clock, so the expected times are exact and no test
// has to wait. runUntil passes frame times to Media::update, which moves the positions and sends
// the completion events, and EndWatch records how many ends came and when the first did. The frame
// counter is never set back, so the limits given to runUntil are absolute times, not durations.
constexpr double FRAME_MS = 1000.0 / 30;

class SilentMedia : public ::testing::Test {
protected:
    std::shared_ptr<Media> media = Media::open({.silent = true});
    SoundPtr second = media->loadSound(testing_media::makeToneWav(1000), "tom-1s.wav");
    int frame = 0;

    // Computed from the frame number instead of adding up steps, so rounding errors do not
    // accumulate: frames 1, 2 and 3 fall at 33, 67 and 100 ms.
    uint64_t frameTime(int n) const { return static_cast<uint64_t>(std::llround(n * FRAME_MS)); }

    // Steps the clock at 30 frames a second until `untilMs`; calls `each` after every update.
    template <class F> void runUntil(double untilMs, F each) {
        // The test is on the time already reached, so the last update lands at or just after the
        // limit: for 850 it is frame 26, at 867 ms.
        while (frameTime(frame) < untilMs) {
            ++frame;
            media->update(frameTime(frame));
            each(frameTime(frame));
        }
    }
    void runUntil(double untilMs) {
        runUntil(untilMs, [](uint64_t) {});
    }
};

// Counts the end notifications of a channel and remembers when the first came.
struct EndWatch {
    int count = 0;
    std::optional<uint64_t> at;
    // The listener keeps references to this watch and to the media, so both must still exist
    // whenever an end is delivered.
    void attach(SoundChannel& channel, const Media& media) {
        channel.addEventListener(SoundChannel::SOUND_COMPLETE, [this, &media](Event&) {
            ++count;
            if (!at) at = media.nowMs();
        });
    }
};

TEST_F(SilentMedia, OpensWhenAskedForSilence) {
    // Starts with some text so the check shows that open overwrites it even when silence was asked
    // for.
    std::string reason = "unchanged";
    auto m = Media::open({.silent = true}, &reason);
    EXPECT_EQ(m->backendName(), "silent");
    EXPECT_EQ(reason, "");
}

TEST_F(SilentMedia, PositionGrowsWithTheClockAndTheEndComesOnce) {
    auto channel = second->play();
    EndWatch end;
    end.attach(*channel, *media);
    double last = channel->position();
    EXPECT_EQ(last, 0);
    runUntil(2000, [&](uint64_t now) {
        // The clock runs on to 2000 but the position stays at 1000 after the end, so the check for
        // growth applies only while playing.
        if (!channel->isPlaying()) return;
        EXPECT_GT(channel->position(), last) << "at " << now;
        EXPECT_NEAR(channel->position(), static_cast<double>(now), 1e-9);
        last = channel->position();
    });
    EXPECT_EQ(end.count, 1);
    ASSERT_TRUE(end.at);
    EXPECT_GE(*end.at, 1000u);
    // The end comes with the first update at or after 1000 ms, so it may be late by less than one
    // frame.
    EXPECT_LT(*end.at, 1000 + FRAME_MS);
    EXPECT_EQ(channel->state(), SoundChannel::State::Complete);
    EXPECT_EQ(channel->position(), 1000);
    EXPECT_EQ(media->playingCount(), 0u);
}

// The expected time is (1000 - start) * plays, because every repeat begins at the start position
// again: start 500 with 2 plays gives 1000.
struct EndCase {
    double startMs;
    int plays;
    double endsAfterMs; // from the moment of play
};

TEST_F(SilentMedia, EndTimeFollowsStartPositionAndPlays) {
    const EndCase cases[] = {
        {0, 1, 1000},   {0, 3, 3000}, {500, 1, 500},
        {500, 2, 1000}, {0, 0, 1000}, // a count below 1 plays once
        {-20, 1, 1000},               // a start before the beginning is the beginning
        {1200, 1, 0},                 // starts past the end: over at the next update
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "start " << c.startMs << ", plays " << c.plays);
        // The rows share one media whose clock keeps running, so each end is measured from its own
        // start.
        uint64_t startedAt = media->nowMs();
        auto channel = second->play(c.startMs, c.plays);
        EndWatch end;
        end.attach(*channel, *media);
        EXPECT_EQ(end.count, 0) << "notified inside play";
        // The extra 500 ms give a second, wrong notification time to appear.
        runUntil(static_cast<double>(startedAt) + c.endsAfterMs + 500);
        EXPECT_EQ(end.count, 1);
        ASSERT_TRUE(end.at);
        double after = static_cast<double>(*end.at - startedAt);
        EXPECT_GE(after, c.endsAfterMs);
        // One frame for the wait until the next update, and 1 ms because frame times are rounded
        // to whole milliseconds.
        EXPECT_LT(after, c.endsAfterMs + FRAME_MS + 1);
    }
}

TEST_F(SilentMedia, RepeatsWrapThePositionBackToTheStart) {
    auto channel = second->play(200, 3);
    runUntil(850); // just into the second play of 800 ms: wrapped back near 200
    // Each play covers 200 to 1000, which is 800 ms. The clock stops at 867, and 867 mod 800 is
    // 67, so the position is 267.
    EXPECT_NEAR(channel->position(), 200 + std::fmod(static_cast<double>(media->nowMs()), 800),
                1e-9);
    EXPECT_LT(channel->position(), 300);
    EXPECT_TRUE(channel->isPlaying());
}

TEST_F(SilentMedia, StopFreezesThePositionAndPreventsTheEnd) {
    auto channel = second->play();
    EndWatch end;
    end.attach(*channel, *media);
    runUntil(400);
    channel->stop();
    double stoppedAt = channel->position();
    EXPECT_NEAR(stoppedAt, static_cast<double>(media->nowMs()), 1e-9);
    runUntil(2500);
    EXPECT_EQ(end.count, 0);
    EXPECT_EQ(channel->state(), SoundChannel::State::Stopped);
    EXPECT_EQ(channel->position(), stoppedAt);
    channel->stop(); // again: harmless
    EXPECT_EQ(media->playingCount(), 0u);
}

TEST_F(SilentMedia, StopAllEndsEveryPlaybackWithoutNotice) {
    EndWatch a, b;
    auto one = second->play();
    auto two = second->play(0, 5);
    a.attach(*one, *media);
    b.attach(*two, *media);
    media->stopAll();
    // Five plays would last 5000 ms, so this goes past the natural end of both playbacks.
    runUntil(6000);
    EXPECT_EQ(a.count + b.count, 0);
}

TEST_F(SilentMedia, PlaybackGoesOnWhenTheCallerDropsItsChannel) {
    int ends = 0;
    {
        auto channel = second->play();
        channel->addEventListener(SoundChannel::SOUND_COMPLETE, [&](Event&) { ++ends; });
    }
    // The media itself keeps the playback and its listener alive, without the caller's pointer.
    EXPECT_EQ(media->playingCount(), 1u);
    runUntil(1100);
    EXPECT_EQ(ends, 1);
}

TEST_F(SilentMedia, GlobalVolumeAndMuteReachEveryChannel) {
    auto quiet = second->play(0, 1, {0.5, 0});
    auto loud = second->play(0, 1, {3, 0});
    EXPECT_DOUBLE_EQ(quiet->effectiveVolume(), 0.5);
    EXPECT_DOUBLE_EQ(loud->effectiveVolume(), 1); // clamped at the device, stored as given
    EXPECT_DOUBLE_EQ(loud->soundTransform().volume, 3);

    media->setVolume(0.5);
    EXPECT_DOUBLE_EQ(quiet->effectiveVolume(), 0.25);
    // The clamp comes after the multiplication: 3 * 0.5 is 1.5, which becomes 1. Clamping first
    // would give 0.5.
    EXPECT_DOUBLE_EQ(loud->effectiveVolume(), 1);
    auto later = second->play(0, 1, {0.8, -1});
    // A playback started after the change takes the global volume too: 0.8 * 0.5.
    EXPECT_DOUBLE_EQ(later->effectiveVolume(), 0.4);

    media->setMuted(true);
    EXPECT_EQ(quiet->effectiveVolume(), 0);
    EXPECT_EQ(later->effectiveVolume(), 0);
    media->setMuted(false);
    EXPECT_DOUBLE_EQ(quiet->effectiveVolume(), 0.25); // muting kept the volume

    quiet->setSoundTransform({0.1, 0.5});
    EXPECT_DOUBLE_EQ(quiet->effectiveVolume(), 0.05);
    EXPECT_DOUBLE_EQ(quiet->soundTransform().pan, 0.5);

    media->setVolume(7);
    // The global volume is limited when it is set, unlike the volume of a transform, which is
    // stored as given.
    EXPECT_EQ(media->volume(), 1);
}

TEST_F(SilentMedia, AThrowingListenerLeavesTheOtherEndsForTheNextUpdate) {
    auto first = second->play();
    auto other = second->play();
    int otherEnds = 0;
    first->addEventListener(SoundChannel::SOUND_COMPLETE, [](Event&) { throw IOError("falhou"); });
    other->addEventListener(SoundChannel::SOUND_COMPLETE, [&](Event&) { ++otherEnds; });
    // Both playbacks are due at 1000. The exception leaves update before the second listener is
    // called, and that end must stay pending, not be lost.
    EXPECT_THROW(media->update(1000), IOError);
    EXPECT_EQ(otherEnds, 0);
    media->update(1001);
    EXPECT_EQ(otherEnds, 1);
}

TEST_F(SilentMedia, AListenerMayStartTheNextPlayback) {
    auto channel = second->play();
    SoundChannelPtr next;
    // This starts a playback while update is still delivering ends, so update has to cope with its
    // playbacks changing under it.
    channel->addEventListener(SoundChannel::SOUND_COMPLETE, [&](Event&) { next = second->play(); });
    runUntil(1050);
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->isPlaying());
    EXPECT_EQ(media->playingCount(), 1u);
}

TEST_F(SilentMedia, PlayAfterTheMediaIsGoneIsRefused) {
    auto channel = second->play();
    // Neither the sound nor the channel may keep the media alive: dropping this pointer has to
    // stop the channel.
    media.reset();
    EXPECT_EQ(channel->state(), SoundChannel::State::Stopped);
    EXPECT_THROW(second->play(), IllegalOperationError);
}

} // namespace
