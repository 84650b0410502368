// The back-end choice, sound loading, the global volume and the delivery of ends.
#include "platform/media/Media.h"

#include "platform/Errors.h"
#include "platform/fs/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace platform {

Media::~Media() {
    // Back ends have released the device by now; the channels only learn they are over.
    for (auto& channel : playing_)
        channel->markStopped();
}

SoundPtr Media::loadSound(const std::string& path) {
    std::vector<uint8_t> bytes;
    try {
        bytes = FileSystem::readBytes(path); // a folder in its place is an error too
    } catch (const Error& e) {
        throw IOError("Falha ao ler o som " + path + ": " + e.what());
    }
    return loadSound(bytes, path);
}

SoundPtr Media::loadSound(std::span<const uint8_t> bytes, const std::string& name) {
    SoundInfo info = SoundInfo::probe(bytes, name);
    return makeSound(bytes, name, info);
}

SoundChannelPtr Media::play(std::shared_ptr<Sound> sound, double startMs, int plays,
                            const SoundTransform& transform) {
    SoundChannelPtr channel =
        startChannel(std::move(sound), std::max(0.0, startMs), std::max(1, plays), transform);
    playing_.push_back(channel);
    return channel;
}

void Media::forget(const SoundChannel* channel) {
    std::erase_if(playing_, [channel](const SoundChannelPtr& c) { return c.get() == channel; });
}

void Media::update(uint64_t nowMs) {
    nowMs_ = std::max(nowMs_, nowMs);
    std::vector<SoundChannelPtr> ended;
    collectEnded(ended);
    for (auto& channel : ended) {
        if (!channel->isPlaying()) continue;
        channel->markComplete();
        forget(channel.get());
        toNotify_.push_back(channel);
    }
    // Taken one at a time, so a listener that throws leaves the rest queued.
    while (!toNotify_.empty()) {
        SoundChannelPtr channel = std::move(toNotify_.front());
        toNotify_.pop_front();
        Event event(SoundChannel::SOUND_COMPLETE);
        channel->dispatchEvent(event);
    }
}

void Media::setVolume(double volume) {
    volume_ = std::clamp(volume, 0.0, 1.0);
    for (auto& channel : playing_)
        channel->applyTransform();
}

void Media::setMuted(bool muted) {
    muted_ = muted;
    for (auto& channel : playing_)
        channel->applyTransform();
}

void Media::stopAll() {
    auto channels = playing_;
    for (auto& channel : channels)
        channel->stop();
}

} // namespace platform
