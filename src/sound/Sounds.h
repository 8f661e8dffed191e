// Generated sounds: every effect and the menu march are synthesised by code, kept in a cache on disk, and
// made in the background so start-up does not wait for them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Assets.h"

namespace sfx {

constexpr int kSampleRate = kClipSampleRate;  // Hz: every clip is synthesised at the mixer's own rate

// Mono 16-bit PCM at kSampleRate, in the engine's own clip type.
using Clip = AudioClipData;

// What a clip is for. Each kind is levelled to a loudness of its own, so that within one kind the clips
// sound equally loud whatever their peaks.
enum class Category { Shot, Blast, Cry, Signal, Ui, Reload, Music };

// The clip of that name with its samples made (from the cache or synthesised now), or nullptr for an
// unknown name. Safe from any thread; the clip lives until the program exits.
const Clip* Get(const std::string& name);
// The same clip, handed out at once: its samples are made when it is first settled (Clip::Settle) or by
// the background maker, whichever comes first.
const Clip* Handle(const std::string& name);
// Every clip name; a weapon's further takes ("rifle_1") are names of their own too.
std::vector<std::string> AllNames();
Category CategoryOf(const std::string& name);
// The loudness a clip of that kind is levelled to (LUFS: momentary maximum, or integrated for music).
double TargetLoudness(Category c);

// Synthesises a clip afresh, bypassing every cache (so callers can check it comes out the same every
// time). Unknown names give a clip with no samples.
Clip Synthesise(const std::string& name);

// Makes every clip now, e.g. behind a loading screen, so no later Settle stalls.
void PreloadAll();

// True for clips made to repeat end to start without a seam (the menu march).
bool IsLoop(const std::string& name);

// Writes a clip as a mono 16-bit PCM WAV file at kSampleRate. False if the file cannot be written.
bool WriteWav(const Clip& clip, const std::string& path);
// Writes every clip into dir as NAME.wav (making dir). Returns how many could not be written.
int WriteAllWavs(const std::string& dir);

// The disk cache: clips once made are kept in dir and read back on later runs. "" (the default) keeps
// nothing on disk. Set it before the first clip is made.
void UseCache(const std::string& dir);
// The user's cache folder for clips: $XDG_CACHE_HOME/firestep/sound, else ~/.cache/firestep/sound; ""
// when neither can be found.
std::string DefaultCacheDir();
// What the clip handles do to make a clip: the cached one from cacheDir when its entry is whole and made by
// this synthesiser, else a fresh synthesis, which then replaces the entry.
Clip MakeClip(const std::string& name, const std::string& cacheDir);
// Identifies the synthesiser: its code and its settings. A cached clip made under another is remade.
std::string SynthesiserVersion();

// Starts making one clip on a thread of its own (the menu music, while the window opens).
void MakeSoon(const std::string& name);
// Starts making every clip not yet made, one after another, on a thread of its own.
void MakeRestInBackground();
// True once MakeRestInBackground has been called: the first frame is on screen, and a scene built from
// now on should have its clips made before its own first frame.
bool MakingInBackground();
// Stops the background makers after the clip each is on, and waits for them. Clips not made by then are
// made when first settled.
void StopBackground();

}  // namespace sfx
