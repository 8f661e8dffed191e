// Generated sounds: every effect and the menu march are synthesised by code, on demand, and cached.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Assets.h"

namespace sfx {

constexpr int kSampleRate = kClipSampleRate;  // Hz: every clip is synthesised at the mixer's own rate

// Mono 16-bit PCM at kSampleRate, in the engine's own clip type.
using Clip = AudioClipData;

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
