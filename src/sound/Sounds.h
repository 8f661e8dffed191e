// Generated sounds: every effect and the menu march are synthesised by code, on demand, and cached.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace sfx {

constexpr int kSampleRate = 44100;

// Mono 16-bit PCM at kSampleRate.
struct Clip {
    std::string name;
    std::vector<int16_t> samples;
    float length() const { return float(samples.size()) / kSampleRate; }
};

// Looks a clip up by name, synthesising it the first time. Unknown names give nullptr.
const Clip* Get(const std::string& name);
std::vector<std::string> AllNames();

}  // namespace sfx
