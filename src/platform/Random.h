// The program's one random source. Seeded once at start (--seed, or from the clock when
// not given, the seed being written to the trace), so a headless run with a script and a
// seed repeats exactly. Our own arithmetic over mt19937's raw output, because the
// standard distributions differ between library implementations.
#pragma once

#include <cstdint>
#include <random>

namespace platform {

class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    // A real in [0, 1), 53 random bits.
    double next();
    // An integer in [0, n); 0 when n is 0.
    uint32_t nextInt(uint32_t n);
    uint32_t nextRaw() { return uint32_t(engine_()); }

    // The program's instance: the one every caller uses (one source per program).
    static Random& global();

private:
    uint64_t seed_ = 1;
    std::mt19937 engine_;
};

} // namespace platform
