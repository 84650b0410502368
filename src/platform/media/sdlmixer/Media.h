// The back end on the audio device through SDL2_mixer. Sounds are decoded whole into
// chunks (WAV and OGG alike) and each playback takes a mixer channel of its own.
//
// SDL2_mixer reports a finished channel on its audio thread; the report only goes into a
// queue, and update() turns it into the end notification on the frame thread. A mixer
// channel is handed out again only after its end was taken from the queue (or it was
// halted), so a late report can never end the wrong playback.
#pragma once

#include "platform/media/Media.h"

namespace platform::sdlmixer {

class SoundChannel;

class Media : public platform::Media {
public:
    // Opens the default audio device. Throws IOError with SDL's message when there is
    // none, and IllegalOperationError when another sdlmixer Media is open (the device
    // is one per program).
    static std::shared_ptr<Media> open(const MediaOptions& options);
    ~Media() override;

    std::string backendName() const override { return "sdlmixer"; }

    // The device's format, as SDL2_mixer opened it.
    int frequency() const { return frequency_; }
    int deviceChannels() const { return deviceChannels_; }

protected:
    SoundPtr makeSound(std::span<const uint8_t> bytes, const std::string& name,
                       const SoundInfo& info) override;
    SoundChannelPtr startChannel(std::shared_ptr<platform::Sound> sound, double startMs, int plays,
                                 const SoundTransform& transform) override;
    void collectEnded(std::vector<SoundChannelPtr>& ended) override;

private:
    friend class SoundChannel;
    Media(int frequency, int deviceChannels, int frameBytes);
    int acquireMixerChannel();
    void haltMixerChannel(int mixerChannel);
    void applyTransform(const SoundChannel& channel);

    int frequency_;
    int deviceChannels_;
    int frameBytes_;
    // Which playback holds each mixer channel; empty entries are free.
    std::vector<std::weak_ptr<platform::SoundChannel>> occupants_;
    // Playbacks with nothing to play, ended at the next update.
    std::vector<SoundChannelPtr> endAtOnce_;
};

} // namespace platform::sdlmixer
