// The back end of the browser build: Web Audio. Each sound's bytes go to the page, which
// decodes them (the browser decodes Ogg Vorbis and WAV); each playback is a buffer source
// through a gain and a panner. Positions and ends follow the media's clock, as they do
// without a device, so the game's timing is the same whether the page may sound yet or
// not (browsers keep audio suspended until the first tap).
#pragma once

#include "platform/media/Media.h"

namespace platform::web {

class Media : public platform::Media {
public:
    // IOError when the page has no Web Audio.
    static std::shared_ptr<Media> open(const MediaOptions& options);
    ~Media() override;

    std::string backendName() const override { return "web"; }

protected:
    SoundPtr makeSound(std::span<const uint8_t> bytes, const std::string& name,
                       const SoundInfo& info) override;
    SoundChannelPtr startChannel(std::shared_ptr<platform::Sound> sound, double startMs, int plays,
                                 const SoundTransform& transform) override;
    void collectEnded(std::vector<SoundChannelPtr>& ended) override;

private:
    Media() = default;
};

} // namespace platform::web
