// Makes WAV files in memory for the media tests: a header for any rate, channel count and
// sample size, and a quiet tone as samples.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_media {

struct WavSpec {
    int sampleRate = 22050;
    int channels = 1;
    int bits = 16;
    uint32_t frames = 22050;
    uint16_t formatTag = 1; // 1 PCM, 3 float
};

inline void putU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void putU32(std::vector<uint8_t>& out, uint32_t v) {
    putU16(out, v & 0xFFFF);
    putU16(out, v >> 16);
}
inline void putTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
}

// A valid file; `extraChunk` puts a "LIST" chunk of odd size before "data" to check that
// readers skip unknown chunks with their padding.
inline std::vector<uint8_t> makeWav(const WavSpec& s, bool extraChunk = false) {
    uint32_t blockAlign = static_cast<uint32_t>(s.channels * s.bits / 8);
    uint32_t dataBytes = s.frames * blockAlign;
    std::vector<uint8_t> out;
    putTag(out, "RIFF");
    putU32(out, 0); // patched below
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putU32(out, 16);
    putU16(out, s.formatTag);
    putU16(out, static_cast<uint32_t>(s.channels));
    putU32(out, static_cast<uint32_t>(s.sampleRate));
    putU32(out, static_cast<uint32_t>(s.sampleRate) * blockAlign);
    putU16(out, blockAlign);
    putU16(out, static_cast<uint32_t>(s.bits));
    if (extraChunk) {
        putTag(out, "LIST");
        putU32(out, 3);
        for (uint8_t b : {'a', 'b', 'c', '\0'})
            out.push_back(b); // 3 bytes and the pad byte
    }
    putTag(out, "data");
    putU32(out, dataBytes);
    size_t samplesAt = out.size();
    out.resize(samplesAt + dataBytes);
    if (s.formatTag == 1 && s.bits == 16) {
        for (uint32_t f = 0; f < s.frames; ++f) {
            auto v = static_cast<int16_t>(3000 * std::sin(f * 0.05));
            for (int c = 0; c < s.channels; ++c) {
                size_t at = samplesAt +
                            (f * static_cast<uint32_t>(s.channels) + static_cast<uint32_t>(c)) * 2;
                out[at] = static_cast<uint8_t>(v);
                out[at + 1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
            }
        }
    } else if (s.formatTag == 1 && s.bits == 8) {
        for (size_t i = samplesAt; i < out.size(); ++i)
            out[i] = 128;
    }
    uint32_t riffSize = static_cast<uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i)
        out[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(riffSize >> (8 * i));
    return out;
}

// A mono 16-bit tone of the given length at 22050 Hz.
inline std::vector<uint8_t> makeToneWav(int lengthMs) {
    WavSpec s;
    s.frames = static_cast<uint32_t>(s.sampleRate * lengthMs / 1000);
    return makeWav(s);
}

} // namespace testing_media
