// Web Audio playback: see Media.h. The page keeps the decoded buffers and the playing
// sources by the ids handed out here.
#include "platform/media/web/Media.h"

#include "platform/Errors.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"

#include <emscripten.h>

// clang-format off
EM_JS(int, pirulanda_audio_available, (), {
    return Module.pirulandaAudio ? 1 : 0;
});
// slice copies the bytes out of the program's memory, so the page never holds a view of a span
// that may be gone once this call returns.
EM_JS(void, pirulanda_audio_load, (int id, const uint8_t* bytes, int size, const char* name), {
    Module.pirulandaSound.load(id, HEAPU8.slice(bytes, bytes + size).buffer, UTF8ToString(name));
});
EM_JS(void, pirulanda_audio_forget, (int id), {
    Module.pirulandaSound.forget(id);
});
EM_JS(void, pirulanda_audio_play, (int channel, int sound, double startMs, int plays,
                                   double volume, double pan), {
    Module.pirulandaSound.play(channel, sound, startMs, plays, volume, pan);
});
EM_JS(void, pirulanda_audio_stop, (int channel), {
    Module.pirulandaSound.stop(channel);
});
EM_JS(void, pirulanda_audio_set, (int channel, double volume, double pan), {
    Module.pirulandaSound.set(channel, volume, pan);
});
// clang-format on

namespace platform::web {

namespace {

// Sounds and playbacks draw from this one counter, so no id stands for both: the first sound gets
// 1 and a playback of it started next gets 2.
int nextId = 1;

class Sound : public platform::Sound {
public:
    Sound(std::weak_ptr<platform::Media> media, std::string name, SoundInfo info,
          std::span<const uint8_t> bytes)
        : platform::Sound(std::move(media), name, info), id_(nextId++) {
        // The base class was given a copy of the name, not the moved string, because its text is
        // still needed here.
        pirulanda_audio_load(id_, bytes.data(), int(bytes.size()), name.c_str());
    }
    ~Sound() override { pirulanda_audio_forget(id_); }
    int id() const { return id_; }

private:
    int id_;
};

class SoundChannel : public platform::SoundChannel {
public:
    SoundChannel(std::shared_ptr<platform::Sound> sound, std::weak_ptr<platform::Media> media,
                 uint64_t startedAtMs, double startMs, int plays, SoundTransform transform)
        : platform::SoundChannel(sound, std::move(media), startedAtMs, startMs, plays, transform),
          startedAtMs_(startedAtMs), id_(nextId++) {
        // The cast relies on the sound having come from this back end's makeSound.
        pirulanda_audio_play(id_, static_cast<const Sound&>(*sound).id(), startMs, plays,
                             effectiveVolume(), soundTransform().pan);
    }
    ~SoundChannel() override {
        // A playback that has already ended or been stopped sends the page no second stop.
        if (isPlaying()) pirulanda_audio_stop(id_);
    }
    bool hasEnded(uint64_t nowMs) const {
        // The min keeps the unsigned subtraction from wrapping when the clock reads earlier than
        // the start: started at 100 and now 90 gives 90 - 90 = 0, not a huge number. Started at
        // 1000 with a duration of 500, it ends from 1500 on.
        return static_cast<double>(nowMs - std::min(nowMs, startedAtMs_)) >= duration();
    }

protected:
    void halt() override { pirulanda_audio_stop(id_); }
    void applyTransform() override {
        pirulanda_audio_set(id_, effectiveVolume(), soundTransform().pan);
    }

private:
    uint64_t startedAtMs_;
    int id_;
};

} // namespace

std::shared_ptr<Media> Media::open(const MediaOptions&) {
    // The program's Media::open catches this, hands the message on as the fallback reason and
    // opens the silent back end instead.
    if (!pirulanda_audio_available()) throw IOError("a página não tem Web Audio");
    // make_shared cannot reach the private constructor, hence the plain new.
    return std::shared_ptr<Media>(new Media());
}

Media::~Media() = default;

SoundPtr Media::makeSound(std::span<const uint8_t> bytes, const std::string& name,
                          const SoundInfo& info) {
    return std::make_shared<Sound>(weak_from_this(), name, info, bytes);
}

SoundChannelPtr Media::startChannel(std::shared_ptr<platform::Sound> sound, double startMs,
                                    int plays, const SoundTransform& transform) {
    return std::make_shared<SoundChannel>(std::move(sound), weak_from_this(), nowMs(), startMs,
                                          plays, transform);
}

void Media::collectEnded(std::vector<SoundChannelPtr>& ended) {
    // Ended playbacks are only gathered here, by the clock alone; the page is never asked whether
    // a source has finished.
    for (const auto& channel : playingChannels()) {
        if (static_cast<const SoundChannel&>(*channel).hasEnded(nowMs())) ended.push_back(channel);
    }
}

} // namespace platform::web
