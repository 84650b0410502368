// Sound output: loads sounds, keeps the playbacks that are sounding, applies the global
// volume and mute to all of them, and delivers end notifications on update.
//
// Back ends: sdlmixer (SDL2_mixer on the audio device) and silent (no device; positions
// and ends follow the clock). Media::open chooses between them in one place.
//
// Threads: every member is called on the frame thread. The host calls update(nowMs)
// once per tick with its clock; playbacks start at the time of the last update.
#pragma once

#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct MediaOptions {
    // The headless host asks for no device at all.
    bool silent = false;
    int frequency = 44100;
    int chunkSamples = 1024;
};

class Media : public std::enable_shared_from_this<Media> {
public:
    // Tries SDL2_mixer first and falls back to the silent back end. When it falls back,
    // `fallbackReason` (if given) receives why the device could not be used; it is left
    // empty when the caller asked for silence or the device opened.
    static std::shared_ptr<Media> open(const MediaOptions& options = {},
                                       std::string* fallbackReason = nullptr);

    virtual ~Media();
    Media(const Media&) = delete;
    Media& operator=(const Media&) = delete;

    // "sdlmixer" or "silent".
    virtual std::string backendName() const = 0;

    // WAV or OGG (Vorbis), recognised by content. Throws IOError naming the file when it
    // cannot be read, is no sound we know or is damaged.
    SoundPtr loadSound(const std::string& path);
    SoundPtr loadSound(std::span<const uint8_t> bytes, const std::string& name);

    // Advances the clock and delivers the end notifications that are due. A clock that
    // goes back is ignored. A listener that throws leaves the remaining notifications
    // for the next update.
    void update(uint64_t nowMs);
    uint64_t nowMs() const { return nowMs_; }

    // Global volume (0..1) and mute, applied to every playback now and later. Muting
    // keeps the volume to return to.
    void setVolume(double volume);
    double volume() const { return volume_; }
    void setMuted(bool muted);
    bool muted() const { return muted_; }

    // Stops every playback (no notifications).
    void stopAll();
    // Playbacks still sounding.
    size_t playingCount() const { return playing_.size(); }

protected:
    Media() = default;

    // Decodes the bytes for the device, if any. `info` has already been read from them.
    virtual SoundPtr makeSound(std::span<const uint8_t> bytes, const std::string& name,
                               const SoundInfo& info) = 0;
    virtual SoundChannelPtr startChannel(std::shared_ptr<Sound> sound, double startMs, int plays,
                                         const SoundTransform& transform) = 0;
    // Appends the playing channels that have ended since the last call.
    virtual void collectEnded(std::vector<SoundChannelPtr>& ended) = 0;

    const std::vector<SoundChannelPtr>& playingChannels() const { return playing_; }

private:
    friend class Sound;
    friend class SoundChannel;
    SoundChannelPtr play(std::shared_ptr<Sound> sound, double startMs, int plays,
                         const SoundTransform& transform);
    void forget(const SoundChannel* channel);

    uint64_t nowMs_ = 0;
    double volume_ = 1;
    bool muted_ = false;
    std::vector<SoundChannelPtr> playing_;
    std::deque<SoundChannelPtr> toNotify_;
};

} // namespace platform
