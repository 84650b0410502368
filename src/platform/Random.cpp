// The program's seeded random source.
#include "platform/Random.h"

namespace platform {

void Random::reseed(uint64_t seed) {
    seed_ = seed;
    std::seed_seq seq{uint32_t(seed), uint32_t(seed >> 32)};
    engine_.seed(seq);
}

double Random::next() {
    uint64_t high = engine_() >> 5; // 27 bits
    uint64_t low = engine_() >> 6;  // 26 bits
    return double((high << 26) | low) * (1.0 / 9007199254740992.0);
}

uint32_t Random::nextInt(uint32_t n) {
    if (n == 0) return 0;
    // Rejection keeps every value equally likely.
    uint32_t limit = uint32_t(-n) % n; // 2^32 mod n
    for (;;) {
        uint32_t r = uint32_t(engine_());
        if (r >= limit) return r % n;
    }
}

Random& Random::global() {
    static Random instance;
    return instance;
}

} // namespace platform
