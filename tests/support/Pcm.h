// Sound as the tests measure it: the samples of a 16-bit PCM WAV file or of raw 16-bit
// interleaved audio (what SDL's disk audio driver writes), mixed down to one channel, and
// their loudness envelope.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct Pcm {
    std::vector<float> samples; // mono, -1..1
    int rate = 0;
    double seconds() const { return rate ? double(samples.size()) / rate : 0; }
    double peak() const;
};

// Throws std::runtime_error for a file that is no 16-bit PCM WAV.
Pcm readWav(const std::string& path);
// Raw signed 16-bit little-endian samples, `channels` interleaved, at `rate`.
Pcm readRaw16(const std::string& path, int rate, int channels);

// The RMS of each step of `stepMs` milliseconds.
std::vector<double> envelope(const Pcm& pcm, double stepMs);
// The Pearson correlation of `pattern` with `signal` from `at` (0 where either is flat or the
// pattern runs past the end).
double correlation(const std::vector<double>& signal, size_t at,
                   const std::vector<double>& pattern);

} // namespace testsupport
