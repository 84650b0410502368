// The club's class-wide sounds: one music track and a table of sound effects made on first
// use, each operation written to the trace as a "sound" event. The state manager prepares
// them when it is activated; every screen and window plays through them (through the state
// manager's names of the same operations, or here directly from the views below it).
#pragma once

#include "engine/sound/SoundEffect.h"
#include "engine/sound/SoundTrack.h"

#include <map>
#include <memory>
#include <string>

namespace game {

class ClubSounds {
public:
    // Makes the music track afresh (looping, full volume); the effects start empty.
    static void prepare();
    // Stops and forgets the track and the effects (program end and tests).
    static void release();

    // Whether prepare() has run (and release() not since).
    static bool ready() { return soundsReady_; }
    // They expect prepare() to have run; before that they raise IllegalOperationError.
    // An unknown name raises the asset manager's error for a class found in no library.
    static void playSoundEffect(const std::string& name, double volume = 1, bool loop = false);
    static void stopSoundEffect(const std::string& name);
    static bool isPlayingSoundEffect(const std::string& name);
    static void stopAllSoundEffects();
    // The volume argument has no effect.
    static void playSoundTrack(const std::string& name, bool fromStart = false, double volume = 1);

    // The one music track (none before prepare) and the effects made so far.
    static engine::SoundTrack* globalSoundTrack() { return globalSoundTrack_.get(); }
    static const std::map<std::string, std::unique_ptr<engine::SoundEffect>>& soundEffects() {
        return soundEffects_;
    }

private:
    static engine::SoundEffect& effect(const std::string& name);
    static void requireSounds(const char* operation);

    static std::unique_ptr<engine::SoundTrack> globalSoundTrack_;
    static std::map<std::string, std::unique_ptr<engine::SoundEffect>> soundEffects_;
    static bool soundsReady_;
};

} // namespace game
