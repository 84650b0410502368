// Position, volume and stop of one playback; the media marks its end.
#include "platform/media/SoundChannel.h"

#include "platform/media/Media.h"
#include "platform/media/Sound.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Tracks one playback by arithmetic on the media's clock. While it plays, the position is computed
// on demand; leaving that state freezes it.
SoundChannel::SoundChannel(std::shared_ptr<Sound> sound, std::weak_ptr<Media> media,
                           uint64_t startedAtMs, double startMs, int plays,
                           SoundTransform transform)
    : sound_(std::move(sound)), media_(std::move(media)), startedAtMs_(startedAtMs),
      startMs_(startMs), plays_(plays), transform_(transform) {}

double SoundChannel::duration() const {
    return std::max(0.0, sound_->length() - startMs_) * plays_;
}

// With length 1000, startMs 200 and 3 plays, 1700 ms elapsed is 100 into the third play, so 300;
// from 2400 on it is 1000. The inner min stops the unsigned subtraction from wrapping, and the
// early return avoids fmod by zero.
double SoundChannel::elapsedPosition(uint64_t nowMs) const {
    double length = sound_->length();
    double perPlay = length - startMs_;
    if (perPlay <= 0) return length;
    double elapsed = static_cast<double>(nowMs - std::min(nowMs, startedAtMs_));
    if (elapsed >= perPlay * plays_) return length;
    return startMs_ + std::fmod(elapsed, perPlay);
}

double SoundChannel::position() const {
    if (state_ != State::Playing) return frozenPosition_;
    auto m = media();
    return m ? elapsedPosition(m->nowMs()) : frozenPosition_;
}

void SoundChannel::setSoundTransform(const SoundTransform& transform) {
    transform_ = transform;
    if (state_ == State::Playing) applyTransform();
}

double SoundChannel::effectiveVolume() const {
    auto m = media();
    if (!m || m->muted()) return 0;
    return std::clamp(transform_.volume * m->volume(), 0.0, 1.0);
}

void SoundChannel::stop() {
    if (state_ != State::Playing) return;
    auto m = media();
    // Read before the state changes, because position() then returns the frozen value.
    frozenPosition_ = position();
    state_ = State::Stopped;
    halt();
    // Comes last: the media's reference may be the one keeping this channel alive.
    if (m) m->forget(this);
}

void SoundChannel::markComplete() {
    frozenPosition_ = sound_->length();
    state_ = State::Complete;
}

// Does not call forget, since ~Media is iterating the list that forget would erase from.
void SoundChannel::markStopped() {
    if (state_ != State::Playing) return;
    frozenPosition_ = position();
    state_ = State::Stopped;
}

} // namespace platform
