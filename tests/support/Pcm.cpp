// Sound as the tests measure it: see Pcm.h.
#include "support/Pcm.h"

#include "support/RunProgram.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace testsupport {

namespace {

// Turns little-endian 16-bit audio bytes into one mono signal and measures it. Both readers end in
// mixDown, which averages the channels of each frame; envelope then reduces the samples to one
// loudness value per time step, and correlation compares a stretch of such a series with a
// pattern.
uint32_t u16(const std::string& b, size_t i) {
    // Going through uint8_t stops a char of 0x80 or more from sign-extending over the other byte.
    return uint32_t(uint8_t(b[i])) | uint32_t(uint8_t(b[i + 1])) << 8;
}
uint32_t u32(const std::string& b, size_t i) {
    return u16(b, i) | u16(b, i + 2) << 16;
}

// Both divisions round down, so an incomplete last frame is dropped: 10 bytes of stereo give 2
// frames, and the last 2 bytes are ignored.
Pcm mixDown(const std::string& bytes, size_t from, size_t count, int rate, int channels) {
    Pcm pcm;
    pcm.rate = rate;
    size_t frames = count / 2 / size_t(channels);
    pcm.samples.resize(frames);
    for (size_t f = 0; f < frames; ++f) {
        double sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += int16_t(u16(bytes, from + 2 * (f * size_t(channels) + size_t(c)))) / 32768.0;
        pcm.samples[f] = float(sum / channels);
    }
    return pcm;
}

} // namespace

double Pcm::peak() const {
    double top = 0;
    for (float s : samples)
        top = std::max(top, std::abs(double(s)));
    return top;
}

Pcm readWav(const std::string& path) {
    std::string bytes = readFile(path);
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        throw std::runtime_error(path + ": not a WAV file");
    int channels = 0, bits = 0, rate = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        std::string id = bytes.substr(at, 4);
        size_t size = u32(bytes, at + 4);
        if (id == "fmt ") {
            channels = int(u16(bytes, at + 10));
            rate = int(u32(bytes, at + 12));
            bits = int(u16(bytes, at + 22));
        } else if (id == "data") {
            // The format chunk has to come before the samples; otherwise bits is still 0 here and
            // the file is refused.
            if (bits != 16 || channels < 1) throw std::runtime_error(path + ": not 16-bit PCM");
            // The size field may claim more than the file holds, so it is cut to the bytes really
            // there.
            return mixDown(bytes, at + 8, std::min(size, bytes.size() - at - 8), rate, channels);
        }
        // Chunks are padded to an even length: one of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    throw std::runtime_error(path + ": no samples");
}

Pcm readRaw16(const std::string& path, int rate, int channels) {
    std::string bytes = readFile(path);
    return mixDown(bytes, 0, bytes.size(), rate, channels);
}

std::vector<double> envelope(const Pcm& pcm, double stepMs) {
    std::vector<double> out;
    double step = pcm.rate * stepMs / 1000;
    for (size_t k = 0;; ++k) {
        // Both edges are rounded from k, so fractional steps do not drift: at 22050 Hz, 10 ms is
        // 220.5 samples, giving 0 to 221, then 221 to 441.
        auto from = size_t(std::llround(k * step)), to = size_t(std::llround((k + 1) * step));
        // An incomplete last step is left out, and a step that rounds to no samples ends the loop,
        // which has no other exit.
        if (to > pcm.samples.size() || to <= from) break;
        double sum = 0;
        for (size_t i = from; i < to; ++i)
            sum += double(pcm.samples[i]) * pcm.samples[i];
        out.push_back(std::sqrt(sum / double(to - from)));
    }
    return out;
}

double correlation(const std::vector<double>& signal, size_t at,
                   const std::vector<double>& pattern) {
    size_t n = pattern.size();
    if (n == 0 || at + n > signal.size()) return 0;
    double ms = 0, mp = 0;
    for (size_t i = 0; i < n; ++i) {
        ms += signal[at + i];
        mp += pattern[i];
    }
    ms /= double(n);
    mp /= double(n);
    double sp = 0, ss = 0, pp = 0;
    for (size_t i = 0; i < n; ++i) {
        double a = signal[at + i] - ms, b = pattern[i] - mp;
        sp += a * b;
        ss += a * a;
        pp += b * b;
    }
    // With the means removed and the spreads divided out, offset and volume do not count: 1, 2, 3
    // against 10, 20, 30 gives 20 / sqrt(2 * 200) = 1.
    return ss > 0 && pp > 0 ? sp / std::sqrt(ss * pp) : 0;
}

} // namespace testsupport
