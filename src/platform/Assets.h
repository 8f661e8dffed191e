// The pictures and sounds the engine draws and plays, and the sources the application installs to supply
// them by name.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Straight (not premultiplied) RGBA, 4 bytes per pixel, rows top to bottom.
struct SpriteImage {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
};

// A picture placed in the world or on a canvas.
struct SpriteData {
    std::string name;
    std::shared_ptr<const SpriteImage> image;
    float pixelsPerUnit = 32;            // world size = pixels / pixelsPerUnit
    float pivotX = 0.5f, pivotY = 0.5f;  // 0..1 from the left / from the bottom
    int slice = 0;  // for frames meant to be 9-sliced: width in pixels of each fixed border, else 0
};

// A sprite as components hold it; nullptr draws nothing.
using Sprite = const SpriteData*;

inline constexpr int kClipSampleRate = 44100;  // Hz: the mixer's own rate; clips at others are resampled

// Mono 16-bit PCM.
struct AudioClipData {
    std::string name;
    std::vector<int16_t> samples;
    int sampleRate = kClipSampleRate;  // Hz
    // Takes of the same sound the mixer may play in this one's place, so repeats do not sound identical.
    std::vector<const AudioClipData*> variants = {};
    // A source may hand a clip out before its samples exist (made in the background, so start-up does not
    // wait for them); settling makes them now, or waits for the maker. Whoever reads samples settles first.
    std::function<void()> settle = {};
    void Settle() const {
        if (settle) settle();
    }
    float length() const {
        Settle();
        return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0;
    }
};

// A clip as components hold it; nullptr plays nothing.
using AudioClip = const AudioClipData*;

// A source answers names with sprites, or with clips. What it hands out must stay valid and unchanged while
// it is installed (a clip's samples may arrive once, later, behind its Settle): components hold sprites and
// clips by address, and the backends cache the textures and converted sound made from them by that address.
class SpriteSource {
public:
    virtual ~SpriteSource() = default;
    // The sprite of that name, or nullptr when this source has none.
    virtual Sprite FindSprite(const std::string& name) = 0;
};

class AudioClipSource {
public:
    virtual ~AudioClipSource() = default;
    // The clip of that name, or nullptr when this source has none.
    virtual AudioClip FindClip(const std::string& name) = 0;
};

// The installed sources. The application installs them at start-up, before anything looks a name up (the
// game installs its generated art and sound; image files or a device's asset bundle could be others). A
// name is asked of each source in the order they were installed, and the first that knows it answers.
namespace Assets {
void InstallSpriteSource(std::shared_ptr<SpriteSource> source);
void InstallClipSource(std::shared_ptr<AudioClipSource> source);
// Uninstalls every source (for tests that bring their own).
void RemoveAllSources();
// nullptr when no source knows the name.
Sprite FindSprite(const std::string& name);
AudioClip FindClip(const std::string& name);
}  // namespace Assets

inline Sprite SpriteNamed(const std::string& name) {
    return Assets::FindSprite(name);
}
inline AudioClip ClipNamed(const std::string& name) {
    return Assets::FindClip(name);
}
