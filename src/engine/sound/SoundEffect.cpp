// Sound effects: see SoundEffect.h.
#include "engine/sound/SoundEffect.h"

#include "engine/sound/SoundAssets.h"
#include "platform/ClassWideReset.h"

#include <algorithm>

namespace engine {

const platform::ClassWideReset resetsEffectMute("SoundEffect mute",
                                                [] { SoundEffect::setMute(false); });

bool SoundEffect::_mute = false;

namespace {
// A function-local static exists from its first use, so effects built during static initialisation
// in other files can register.
std::vector<SoundEffect*>& effectList() {
    static std::vector<SoundEffect*> effects;
    return effects;
}
} // namespace

SoundEffect::SoundEffect(const std::string& soundName) {
    // Comes before the registration: if getSound() throws, the destructor does not run, and a
    // listed pointer would be left dangling.
    if (!soundName.empty()) sound = SoundAssets::getSound(soundName);
    effectList().push_back(this);
}

SoundEffect::~SoundEffect() {
    std::erase(effectList(), this);
    stop();
}

bool SoundEffect::mute() {
    return _mute;
}

void SoundEffect::setMute(bool muted) {
    // The flag is set first because checkMute() reads it through maxVolume(). The loop runs over a
    // copy, newest effect first.
    _mute = muted;
    std::vector<SoundEffect*> effects = effectList();
    for (auto it = effects.rbegin(); it != effects.rend(); ++it)
        (*it)->checkMute();
}

const std::vector<SoundEffect*>& SoundEffect::tracks() {
    return effectList();
}

double SoundEffect::maxVolume() const {
    return _mute ? 0 : _maxVolume;
}

void SoundEffect::storeVolume(double volume) {
    // Zero is not stored, so muting keeps the former volume: after play(0.6), setMute(true)
    // applies 0 and setMute(false) brings back 0.6.
    if (volume != 0) _maxVolume = volume;
}

void SoundEffect::checkMute() {
    setVolume(maxVolume());
}

void SoundEffect::setSound(platform::SoundPtr newSound) {
    if (sound) stop();
    sound = std::move(newSound);
}

void SoundEffect::play(double volume, double panning, double startMs) {
    // Stored even while muted, though unmuting does not start a sound that was refused.
    storeVolume(volume);
    if (!sound || _mute) return;
    channel = sound->play(startMs, 1, platform::SoundTransform{volume, panning});
}

void SoundEffect::loop(double volume, double panning) {
    storeVolume(volume);
    // An existing channel blocks a second start until stop() clears it.
    if (!sound || _mute || channel) return;
    channel = sound->play(0, 9999, platform::SoundTransform{volume, panning});
}

void SoundEffect::stop() {
    if (channel) channel->stop();
    channel = nullptr;
}

void SoundEffect::setVolume(double volume) {
    storeVolume(std::clamp(volume, 0.0, 1.0));
    if (channel) channel->setSoundTransform(platform::SoundTransform{maxVolume(), 0});
}

} // namespace engine
