// A playback on no device: it ends when the media's clock reaches its duration.
#pragma once

#include "platform/media/SoundChannel.h"

namespace platform::silent {

class SoundChannel : public platform::SoundChannel {
public:
    SoundChannel(std::shared_ptr<Sound> sound, std::weak_ptr<platform::Media> media,
                 uint64_t startedAtMs, double startMs, int plays, SoundTransform transform)
        : platform::SoundChannel(std::move(sound), std::move(media), startedAtMs, startMs, plays,
                                 transform),
          startedAtMs_(startedAtMs) {}

    bool hasEnded(uint64_t nowMs) const {
        return static_cast<double>(nowMs - std::min(nowMs, startedAtMs_)) >= duration();
    }

private:
    uint64_t startedAtMs_;
};

} // namespace platform::silent
