// The back end without a sound device, for headless runs and tests: sounds are read only
// for their length, playbacks advance with the clock given to update and end at their
// duration. Nothing is decoded and nothing is heard.
#pragma once

#include "platform/media/Media.h"

namespace platform::silent {

class Media : public platform::Media {
public:
    // Always opens.
    static std::shared_ptr<Media> open();

    std::string backendName() const override { return "silent"; }

protected:
    SoundPtr makeSound(std::span<const uint8_t> bytes, const std::string& name,
                       const SoundInfo& info) override;
    SoundChannelPtr startChannel(std::shared_ptr<Sound> sound, double startMs, int plays,
                                 const SoundTransform& transform) override;
    void collectEnded(std::vector<SoundChannelPtr>& ended) override;

private:
    Media() = default;
};

} // namespace platform::silent
