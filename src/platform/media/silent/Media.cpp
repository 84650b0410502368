// Silent playback: the clock alone decides positions and ends.
#include "platform/media/silent/Media.h"

#include "platform/media/silent/SoundChannel.h"

namespace platform::silent {

// Keeps sounds as their probed info alone, stamps each playback with the clock time at its start,
// and finds the ended ones by comparing that clock with their durations.
std::shared_ptr<Media> Media::open() {
    return std::shared_ptr<Media>(new Media());
}

SoundPtr Media::makeSound(std::span<const uint8_t>, const std::string& name,
                          const SoundInfo& info) {
    return std::make_shared<Sound>(weak_from_this(), name, info);
}

SoundChannelPtr Media::startChannel(std::shared_ptr<Sound> sound, double startMs, int plays,
                                    const SoundTransform& transform) {
    return std::make_shared<SoundChannel>(std::move(sound), weak_from_this(), nowMs(), startMs,
                                          plays, transform);
}

// One large clock step can end several playbacks in the same call. They are only gathered here;
// their state is left unchanged.
void Media::collectEnded(std::vector<SoundChannelPtr>& ended) {
    for (const auto& channel : playingChannels()) {
        if (static_cast<const SoundChannel&>(*channel).hasEnded(nowMs())) ended.push_back(channel);
    }
}

} // namespace platform::silent
