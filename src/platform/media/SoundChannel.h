// One playback of a sound: its position in milliseconds, its volume and panning, and the
// end notification. Positions follow the media's clock (the time given to
// Media::update), so they advance the same way with or without a sound device.
//
// The end notification is an Event of type SOUND_COMPLETE dispatched on the channel. It
// is sent once, from Media::update on the frame thread, at the first update at or after
// the end of the last play; never from the audio thread and never inside play() or
// stop(). A stopped channel sends nothing.
#pragma once

#include "platform/events/EventDispatcher.h"
#include "platform/media/SoundTransform.h"

#include <cstdint>
#include <memory>

namespace platform {

class Media;
class Sound;

class SoundChannel : public EventDispatcher {
public:
    static constexpr const char* SOUND_COMPLETE = "soundComplete";

    enum class State { Playing, Stopped, Complete };

    ~SoundChannel() override = default;

    const std::shared_ptr<Sound>& sound() const { return sound_; }
    State state() const { return state_; }
    bool isPlaying() const { return state_ == State::Playing; }

    // Milliseconds into the sound. While playing: startMs plus the time since the play
    // began, wrapping at each repeat. After stop, the position it had then; after the
    // end, the sound's length.
    double position() const;
    double startPosition() const { return startMs_; }
    int plays() const { return plays_; }
    // From the start of the playback to the end of its last play.
    double duration() const;

    SoundTransform soundTransform() const { return transform_; }
    void setSoundTransform(const SoundTransform& transform);
    // What the device is asked to play at: the channel's volume times the global volume,
    // clamped to 0..1; 0 while the media is muted.
    double effectiveVolume() const;

    // Silences the playback for good; no end notification follows. Harmless when it
    // has already ended.
    void stop();

protected:
    SoundChannel(std::shared_ptr<Sound> sound, std::weak_ptr<Media> media, uint64_t startedAtMs,
                 double startMs, int plays, SoundTransform transform);

    // Back-end hooks, called only while the channel is playing.
    virtual void halt() {}
    virtual void applyTransform() {}

    std::shared_ptr<Media> media() const { return media_.lock(); }

private:
    friend class Media;
    // The media marks ends before it dispatches them, and detaches channels it closes.
    void markComplete();
    void markStopped();
    double elapsedPosition(uint64_t nowMs) const;

    std::shared_ptr<Sound> sound_;
    std::weak_ptr<Media> media_;
    uint64_t startedAtMs_;
    double startMs_;
    int plays_;
    SoundTransform transform_;
    State state_ = State::Playing;
    double frozenPosition_ = 0;
};

using SoundChannelPtr = std::shared_ptr<SoundChannel>;

} // namespace platform
