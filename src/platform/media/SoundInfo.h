// What a sound file holds, read from its bytes without a sound device: format, rate,
// channels and length. Both back ends take a sound's length from here, so it is the same
// with or without a device.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace platform {

enum class SoundFormat { Wav, OggVorbis };

struct SoundInfo {
    SoundFormat format = SoundFormat::Wav;
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0; // 0 for compressed formats
    uint64_t frames = 0;   // samples per channel
    double lengthMs = 0;

    // Recognises the format by its signature (never by the file's extension). `name` is
    // used only in messages. Throws IOError naming the sound when the bytes are no sound
    // we can play or are damaged.
    static SoundInfo probe(std::span<const uint8_t> bytes, const std::string& name);
};

} // namespace platform
