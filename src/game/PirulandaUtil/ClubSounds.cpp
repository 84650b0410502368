// The club's class-wide sounds: see ClubSounds.h.
#include "game/PirulandaUtil/ClubSounds.h"

#include "platform/Errors.h"
#include "platform/automation/Trace.h"
#include "platform/dyn/Value.h"

namespace game {

// Keeps one music track and a table of effects by name as static state shared by the whole
// program, and traces the plays and stops asked for. prepare() has to run before anything is
// played, since requireSounds checks the flag it raises. An effect is made the first time it is
// played and stays in the table until release(); stopping it or asking whether it plays does not
// create it.
std::unique_ptr<engine::SoundTrack> ClubSounds::globalSoundTrack_;
std::map<std::string, std::unique_ptr<engine::SoundEffect>> ClubSounds::soundEffects_;
bool ClubSounds::soundsReady_ = false;

namespace {

void traceSound(const std::string& name, const char* kind, const char* action) {
    platform::Trace::emit(
        "sound", platform::Value::object({{"name", name}, {"kind", kind}, {"action", action}}));
}

} // namespace

// Releasing first stops whatever an earlier call left playing, so a repeated call starts from an
// empty table and a new track.
void ClubSounds::prepare() {
    release();
    globalSoundTrack_ = std::make_unique<engine::SoundTrack>();
    globalSoundTrack_->setLoop(true);
    globalSoundTrack_->setVolume(1);
    soundsReady_ = true;
}

// Can run before prepare() or twice in a row: the table is then empty and the track is checked for
// null.
void ClubSounds::release() {
    for (auto& [name, sound] : soundEffects_)
        sound->stop();
    soundEffects_.clear();
    if (globalSoundTrack_) globalSoundTrack_->destroy();
    globalSoundTrack_.reset();
    soundsReady_ = false;
}

void ClubSounds::requireSounds(const char* operation) {
    if (!soundsReady_)
        throw platform::IllegalOperationError(std::string("[MainGameStateManager.") + operation +
                                              "] sons usados antes da ativação do gerenciador");
}

// The returned reference stays valid while other effects are added, and ends with release(). If
// making the effect raises an error, nothing is inserted.
engine::SoundEffect& ClubSounds::effect(const std::string& name) {
    auto it = soundEffects_.find(name);
    if (it == soundEffects_.end())
        it = soundEffects_.emplace(name, std::make_unique<engine::SoundEffect>(name)).first;
    return *it->second;
}

void ClubSounds::playSoundEffect(const std::string& name, double volume, bool loop) {
    requireSounds("playSoundEffect");
    engine::SoundEffect& sound = effect(name);
    if (loop)
        sound.loop(volume);
    else
        sound.play(volume);
    traceSound(name, "effect", loop ? "loop" : "play");
}

// Needs no prepare(): a name that was never played is ignored without a trace event.
void ClubSounds::stopSoundEffect(const std::string& name) {
    auto it = soundEffects_.find(name);
    if (it == soundEffects_.end()) return;
    it->second->stop();
    traceSound(name, "effect", "stop");
}

bool ClubSounds::isPlayingSoundEffect(const std::string& name) {
    auto it = soundEffects_.find(name);
    return it != soundEffects_.end() && it->second->isPlaying();
}

void ClubSounds::stopAllSoundEffects() {
    for (auto& [name, sound] : soundEffects_) {
        sound->stop();
        traceSound(name, "effect", "stop");
    }
}

void ClubSounds::playSoundTrack(const std::string& name, bool fromStart, double volume) {
    (void)volume; // the track keeps one volume for every piece
    requireSounds("playSoundTrack");
    engine::SoundTrack& track = *globalSoundTrack_;
    // Each piece is registered once, its asset name doubling as its state name.
    if (!track.checkState(name)) track.addStateByAssetName(name, name);
    // A silent track has to be started with play(), so fromStart matters only when music is
    // already running.
    if (!track.isPlaying())
        track.play(name);
    else if (fromStart)
        track.changeStateFromStart(name);
    else
        track.changeState(name); // the piece already playing is left alone
    traceSound(name, "music", "play");
}

} // namespace game
