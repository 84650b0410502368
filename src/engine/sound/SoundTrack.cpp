// The sound track: see SoundTrack.h.
#include "engine/sound/SoundTrack.h"

#include "engine/sound/SoundAssets.h"
#include "platform/ClassWideReset.h"
#include "platform/time/Time.h"

#include <algorithm>

namespace engine {

// Plays one named piece at a time through currentChannel and, during a cross-fade, keeps the old
// piece in previousChannel while its volume falls. A change of state while playing starts the new
// piece silent and schedules crossFadeStep, which moves both volumes by one increment and
// schedules itself again until the new piece reaches maxVolume(). Tracks enter a shared list when
// built and leave it when destroyed, which is how the mute switch reaches them. States must be
// added before they are named, since play and changeState ignore an unknown name.
const platform::ClassWideReset resetsTrackMute("SoundTrack mute",
                                               [] { SoundTrack::setMute(false); });

bool SoundTrack::_mute = false;

namespace {
// A function-local static is built on first use, so a track constructed during static
// initialisation elsewhere still finds the list ready.
std::vector<SoundTrack*>& trackList() {
    static std::vector<SoundTrack*> list;
    return list;
}
} // namespace

SoundTrack::SoundTrack() {
    trackList().push_back(this);
}

SoundTrack::~SoundTrack() {
    std::erase(trackList(), this);
    if (stepTimer) platform::clearTimeout(stepTimer);
    stop(); // a stopped playback sends no end notice, so nothing calls back into this track
}

bool SoundTrack::mute() {
    return _mute;
}

void SoundTrack::setMute(bool muted) {
    _mute = muted;
    // The loop walks a copy, so its iterators stay valid even if the shared list changes
    // meanwhile.
    std::vector<SoundTrack*> list = trackList();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)->checkMute();
}

const std::vector<SoundTrack*>& SoundTrack::tracks() {
    return trackList();
}

double SoundTrack::maxVolume() const {
    return _mute ? 0 : _maxVolume;
}

void SoundTrack::checkMute() {
    setVolume(maxVolume());
}

void SoundTrack::setVolume(double volume) {
    volume = std::clamp(volume, 0.0, 1.0);
    // Zero is not stored, because checkMute passes 0 while muted and storing it would lose the
    // volume to return to. With 0.6 stored, muting sends 0 to the channel and unmuting sends 0.6
    // again.
    if (volume != 0) _maxVolume = volume;
    setChannelVolume(currentChannel, maxVolume());
}

void SoundTrack::setChannelVolume(const platform::SoundChannelPtr& channel, double volume) {
    if (channel) channel->setSoundTransform(platform::SoundTransform{volume, 0});
}

void SoundTrack::addStateByAssetName(const std::string& stateName, const std::string& soundName) {
    addState(stateName, SoundAssets::getSound(soundName));
}

void SoundTrack::addState(const std::string& stateName, platform::SoundPtr sound) {
    states[stateName] = SoundTrackState{std::move(sound), 1};
}

bool SoundTrack::checkState(const std::string& name) const {
    return states.count(name) > 0;
}

platform::SoundChannelPtr SoundTrack::start(const std::string& name, double startMs,
                                            double volume) {
    // at() throws for a name that was never added, so play and changeState ask checkState before
    // coming here.
    const SoundTrackState& state = states.at(name);
    if (!state.sound) return nullptr;
    platform::SoundChannelPtr channel =
        state.sound->play(startMs, 1, platform::SoundTransform{volume, 0});
    // The listener needs the channel only for comparison. Capturing the owning pointer instead
    // would let the channel keep itself alive through its own listener.
    platform::SoundChannel* raw = channel.get();
    channel->addEventListener(platform::SoundChannel::SOUND_COMPLETE,
                              [this, raw](platform::Event&) { onPieceComplete(raw); });
    return channel;
}

void SoundTrack::play(const std::string& name) {
    if (!checkState(name)) return;
    stop();
    currentStateName = name;
    currentChannel = start(name, 0, maxVolume());
}

void SoundTrack::changeState(const std::string& name) {
    if (!checkState(name)) return;
    if (isPlaying() && name != currentStateName) crossFade(name);
    currentStateName = name;
}

void SoundTrack::changeStateFromStart(const std::string& name) {
    // crossFade reads this position before changeState returns, so it can be reset right after;
    // left at 0, it would make later changes start from the beginning too.
    customPosition = 0;
    changeState(name);
    customPosition = -1;
}

void SoundTrack::crossFade(const std::string& name) {
    currentStateName = name;
    if (previousChannel) previousChannel->stop();
    previousChannel = currentChannel;
    double position = customPosition >= 0 ? customPosition : previousChannel->position();
    currentChannel = start(name, position, 0);
    // A fade already under way is taken over by this one rather than stepping twice.
    if (stepTimer) platform::clearTimeout(stepTimer);
    scheduleStep();
}

void SoundTrack::scheduleStep() {
    stepTimer = platform::setTimeout(uint32_t(std::max(crossFadeStepInterval, 0)), [this] {
        // The timer has fired, so its id is dropped before the step runs. The step may store the
        // id of a new timer, and clearing afterwards would leave the destructor unable to cancel
        // that one.
        stepTimer = 0;
        crossFadeStep();
    });
}

void SoundTrack::crossFadeStep() {
    if (!isPlaying()) {
        play(currentStateName);
        return;
    }
    double target = maxVolume();
    // The channel's own volume is the progress of the fade. With target 1 and increment 0.1, ten
    // steps raise it from 0 to about 1 and the eleventh ends the fade; while muted the target is
    // 0, so the first step ends it.
    double volume = currentChannel->soundTransform().volume;
    // A tolerance for the sum of increments (ten times 0.1 is a hair below 1).
    if (volume >= target - 1e-9) {
        setChannelVolume(currentChannel, target);
        if (previousChannel) previousChannel->stop();
        previousChannel = nullptr;
        return;
    }
    setChannelVolume(currentChannel, volume + crossFadeIncrement);
    if (previousChannel)
        setChannelVolume(previousChannel, std::max(0.0, previousChannel->soundTransform().volume -
                                                            crossFadeIncrement));
    scheduleStep();
}

void SoundTrack::onPieceComplete(platform::SoundChannel* channel) {
    if (isLooping && channel == currentChannel.get()) {
        // Each repeat is a new channel with its own listener from start, so its end arrives here
        // again and the loop goes on.
        currentChannel = start(currentStateName, 0, maxVolume());
        return;
    }
    stop();
}

void SoundTrack::restart() {
    play(currentStateName);
}

void SoundTrack::toogle() {
    if (isPlaying())
        stop();
    else
        restart();
}

void SoundTrack::stop() {
    if (previousChannel) previousChannel->stop();
    if (currentChannel) currentChannel->stop();
    previousChannel = nullptr;
    currentChannel = nullptr;
}

void SoundTrack::destroy() {
    stop();
    currentStateName.clear();
}

void SoundTrack::setCrossFadeDuration(double milliseconds) {
    // For 2000 ms this gives 1 / 20 = 0.05, so twenty steps lead from silence to volume 1. The 100
    // matches the default crossFadeStepInterval and does not follow a changed one.
    crossFadeIncrement = 1 / (milliseconds / 100);
}

} // namespace engine
