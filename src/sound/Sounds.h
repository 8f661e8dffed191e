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
// Safe from any thread; the clip lives until the program exits.
const Clip* Get(const std::string& name);
std::vector<std::string> AllNames();

// Synthesises a clip afresh, bypassing the cache (so callers can check it comes out the same every time).
// Unknown names give a clip with no samples.
Clip Synthesise(const std::string& name);

// Synthesises every clip now, e.g. behind a loading screen, so no later Get stalls.
void PreloadAll();

// True for clips made to repeat end to start without a seam (the menu march).
bool IsLoop(const std::string& name);

// Writes a clip as a mono 16-bit PCM WAV file at kSampleRate. False if the file cannot be written.
bool WriteWav(const Clip& clip, const std::string& path);

}  // namespace sfx
