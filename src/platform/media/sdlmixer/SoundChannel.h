// A playback on one SDL2_mixer channel. A start position other than 0 plays a chunk that
// views the sound's samples from that point, so every repeat starts there too.
#pragma once

#include "platform/media/SoundChannel.h"
#include "platform/media/sdlmixer/Sound.h"

namespace platform::sdlmixer {

class Media;

class SoundChannel : public platform::SoundChannel {
public:
    // `mixerChannel` is -1 for a playback that has nothing to play (it starts at or past
    // the end) and ends at the next update.
    SoundChannel(std::shared_ptr<platform::Sound> sound, std::weak_ptr<platform::Media> media,
                 uint64_t startedAtMs, double startMs, int plays, SoundTransform transform,
                 int mixerChannel, ChunkPtr partialChunk)
        : platform::SoundChannel(std::move(sound), std::move(media), startedAtMs, startMs, plays,
                                 transform),
          mixerChannel_(mixerChannel), partialChunk_(std::move(partialChunk)) {}
    ~SoundChannel() override;

    int mixerChannel() const { return mixerChannel_; }

protected:
    void halt() override;
    void applyTransform() override;

private:
    friend class Media;
    int mixerChannel_;
    // Views the sound's samples; freed before the sound, which this channel keeps alive.
    ChunkPtr partialChunk_;
};

} // namespace platform::sdlmixer
