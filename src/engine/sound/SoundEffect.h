// One library sound played once or in a loop, with a class-wide mute switch that
// silences every effect at once. Muting never loses the volume to return to: reading the
// volume gives 0 while muted, and storing a volume of 0 is ignored.
//
// Chosen: an effect whose single playback has ended by itself still counts as playing
// (nothing clears the held playback then); callers stop effects before asking again.
#pragma once

#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"

#include <string>
#include <vector>

namespace engine {

class SoundEffect {
public:
    // A non-empty name takes the sound of that library class (SoundAssets::getSound,
    // which raises when no library has it).
    explicit SoundEffect(const std::string& soundName = "");
    ~SoundEffect();
    SoundEffect(const SoundEffect&) = delete;
    SoundEffect& operator=(const SoundEffect&) = delete;

    // The class-wide switch; writing it applies it to every effect, newest first.
    static bool mute();
    static void setMute(bool muted);
    // Every living effect, oldest first.
    static const std::vector<SoundEffect*>& tracks();

    // setVolume with the readable volume (0 while muted).
    void checkMute();
    // Stops the effect if it had a sound, then takes the new one.
    void setSound(platform::SoundPtr sound);
    const platform::SoundPtr& getSound() const { return sound; }

    // Stores the volume (unless 0) and, with a sound and not muted, starts one playback at
    // that volume (unclamped) and panning from startMs. An earlier playback goes on, but
    // only the newest can be stopped.
    void play(double volume = 1, double panning = 0, double startMs = 0);
    // As play, repeated 9999 times from 0, only when no playback is held.
    void loop(double volume = 1, double panning = 0);
    void stop();
    bool isPlaying() const { return channel != nullptr; }
    // Clamped to 0..1 and stored (unless 0); the held playback gets the readable volume
    // with centre panning.
    void setVolume(double volume);
    // 0 while muted, else the stored volume.
    double maxVolume() const;

    const platform::SoundChannelPtr& getChannel() const { return channel; }

private:
    void storeVolume(double volume);

    static bool _mute;
    platform::SoundPtr sound;
    platform::SoundChannelPtr channel;
    double _maxVolume = 1;
};

} // namespace engine
