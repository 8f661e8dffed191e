// The game's one source of random draws, seedable so that a test or a scenario run repeats exactly.
#pragma once
#include <cstdint>

class Random {
public:
    static void InitState(uint64_t seed);
    // The seed last given, for streams of their own that must follow it (the mix's small variations).
    static uint64_t seed();
    // A float between a and b; either bound may come up.
    static float Range(float a, float b);
    // A whole number from a up to b: never b itself, and a when a equals b.
    static int Range(int a, int b);
    // Uniform in [0, 1], both ends included.
    static float value();
    static uint32_t NextU32();
};
