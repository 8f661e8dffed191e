// MixBus: the game's own mixer. Every voice is summed in floating point, the music ducks under heavy fire
// and a true-peak limiter holds the output under its ceiling.
#pragma once
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/Assets.h"
#include "platform/TruePeakLimiter.h"

class MixBus {
public:
    // seed: the stream of small random differences between repeated starts of one clip (derived from the
    // game's seed by the caller, so a seeded run sounds the same every time).
    explicit MixBus(uint64_t seed, int sampleRate = kClipSampleRate);

    // Game thread. A looping voice is music and goes to the music bus; the rest are effects. Returns a
    // voice id (> 0), or 0 when the clip has nothing to play.
    int Play(AudioClip clip, float volume, bool loop);
    void Stop(int voice);
    bool IsPlaying(int voice) const;
    void SetVolume(int voice, float volume);
    void SetMaster(float volume);

    // Audio thread: the next frames, interleaved over channels (every channel carries the same mono mix).
    void Render(float* out, size_t frames, int channels);

    int64_t framesRendered() const;
    int64_t clampedSamples() const;  // samples the limiter's last-resort clamp had to touch
    float duckDb() const;            // how far the music is down under the effects right now

    static constexpr int kMaxVoices = 32;
    static constexpr float kCeiling = TruePeakLimiter::kCeiling;

private:
    struct Voice {
        int id = 0;
        const AudioClipData* clip = nullptr;
        double pos = 0, step = 1;  // read position in the clip's samples, and its advance per frame
        int64_t startAt = 0;       // frame at which the voice sounds
        float gain = 1, volume = 1;
        bool loop = false;
        unsigned long long order = 0;
    };
    struct Family {  // repeated starts of one requested clip
        int64_t lastStart = -1000000;
        int stacked = 0;
        size_t lastTake = 0;
    };
    float Draw();  // uniform in [0, 1)
    Voice* Find(int voice);
    const Voice* Find(int voice) const;
    void MixVoice(Voice& v, float* dst, size_t frames, int64_t at);

    mutable std::mutex mutex_;
    const int rate_;
    uint64_t rngState_;
    std::vector<Voice> voices_;
    std::unordered_map<const AudioClipData*, Family> families_;
    std::vector<float> fx_, music_;
    TruePeakLimiter limiter_;
    int64_t frames_ = 0;
    float master_ = 1;
    float fxLevel_ = 0;  // mean square of the effects, smoothed
    float duckDb_ = 0;
    int nextId_ = 1;
    unsigned long long order_ = 0;
};
