// Stop and volume of a playback on its mixer channel.
#include "platform/media/sdlmixer/SoundChannel.h"

#include "platform/media/sdlmixer/Media.h"

namespace platform::sdlmixer {

SoundChannel::~SoundChannel() = default;

void SoundChannel::halt() {
    auto m = media();
    if (m && mixerChannel_ >= 0) static_cast<Media&>(*m).haltMixerChannel(mixerChannel_);
    mixerChannel_ = -1;
}

void SoundChannel::applyTransform() {
    if (auto m = media()) static_cast<Media&>(*m).applyTransform(*this);
}

} // namespace platform::sdlmixer
