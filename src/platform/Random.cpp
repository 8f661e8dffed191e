// One seedable generator (xoshiro-style splitmix) so draws repeat across runs and machines.
#include "platform/Random.h"

#include <cmath>

namespace {
uint64_t gState = 0x9E3779B97F4A7C15ull;
uint64_t gSeed = 0;

uint64_t SplitMix() {
    uint64_t z = (gState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::InitState(uint64_t seed) {
    gSeed = seed;
    gState = seed * 0x2545F4914F6CDD1Dull + 1;
}

uint32_t Random::NextU32() {
    return uint32_t(SplitMix() >> 32);
}

float Random::value() {
    // 2^16 + 1 equally likely steps, so both 0 and 1 can be drawn (and do come up in a long game).
    constexpr uint32_t kSteps = (1u << 16);
    uint32_t n = uint32_t(SplitMix() % (uint64_t(kSteps) + 1));
    return float(double(n) / double(kSteps));
}

float Random::Range(float a, float b) {
    float u = value();
    if (u >= 1.0f) return b;
    if (u <= 0.0f) return a;
    return a + (b - a) * u;
}

int Random::Range(int a, int b) {
    if (a == b) return a;
    int64_t span = int64_t(b) - int64_t(a);
    if (span > 0) return int(a + int64_t(SplitMix() % uint64_t(span)));
    // Reversed bounds: from a down to b, b excluded.
    return int(a - int64_t(SplitMix() % uint64_t(-span)));
}

uint64_t Random::seed() {
    return gSeed;
}
