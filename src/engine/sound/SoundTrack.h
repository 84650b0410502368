// Background music with named states, each a library sound. Changing state cross-fades
// from the piece that plays to the new one, which starts where the old one had got to;
// the track can loop its current piece. A class-wide mute switch silences every track.
//
// Cross-fade steps are one-shot host timers (every 100 ms), and ends of pieces arrive as
// the sound output's end notices; both run on the frame thread between pulses. Stopping
// the track during a cross-fade does not end the fade: its next step finds the track
// silent and plays the current state from its beginning.
#pragma once

#include "engine/sound/SoundTrackState.h"
#include "platform/media/SoundChannel.h"
#include "platform/time/Timers.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class SoundTrack {
public:
    SoundTrack();
    // Stops its playbacks and any pending cross-fade step.
    ~SoundTrack();
    SoundTrack(const SoundTrack&) = delete;
    SoundTrack& operator=(const SoundTrack&) = delete;

    // The class-wide switch; writing it applies it to every track, newest first.
    static bool mute();
    static void setMute(bool muted);
    // Every living track, oldest first.
    static const std::vector<SoundTrack*>& tracks();

    void checkMute();
    // Clamped to 0..1 and stored (unless 0); the current playback gets the readable volume.
    void setVolume(double volume);
    // 0 while muted, else the stored volume.
    double maxVolume() const;

    // The state plays the sound of that library class (raises as SoundAssets::getSound).
    void addStateByAssetName(const std::string& stateName, const std::string& soundName);
    void addState(const std::string& stateName, platform::SoundPtr sound);
    bool checkState(const std::string& name) const;

    // An existing state: stop everything, play its sound once from 0; it becomes current.
    void play(const std::string& name);
    // An existing state becomes current; while playing a different piece, cross-fades to
    // it from the old piece's position.
    void changeState(const std::string& name);
    // As changeState, but the new piece starts at its beginning.
    void changeStateFromStart(const std::string& name);
    void restart();
    void toogle();
    void stop();
    // stop() and forget the current state.
    void destroy();

    void setLoop(bool loop) { isLooping = loop; }
    bool isLopping() const { return isLooping; }
    bool isPlaying() const { return currentChannel != nullptr; }
    // increment := 1 / (milliseconds / 100).
    void setCrossFadeDuration(double milliseconds);

    const std::string& getCurrentStateName() const { return currentStateName; }
    const platform::SoundChannelPtr& getCurrentChannel() const { return currentChannel; }
    const platform::SoundChannelPtr& getPreviousChannel() const { return previousChannel; }

    int crossFadeStepInterval = 100;
    double crossFadeIncrement = 0.1;
    // The start of the next cross-fade in ms; -1 takes the old piece's position.
    double customPosition = -1;

private:
    void crossFade(const std::string& name);
    void crossFadeStep();
    void scheduleStep();
    void onPieceComplete(platform::SoundChannel* channel);
    platform::SoundChannelPtr start(const std::string& name, double startMs, double volume);
    static void setChannelVolume(const platform::SoundChannelPtr& channel, double volume);

    static bool _mute;
    std::map<std::string, SoundTrackState> states;
    std::string currentStateName; // "" for none
    platform::SoundChannelPtr currentChannel;
    platform::SoundChannelPtr previousChannel;
    bool isLooping = false;
    double _maxVolume = 1;
    platform::TimerId stepTimer = 0;
};

} // namespace engine
