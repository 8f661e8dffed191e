// The desktop mixer: plays the generated clips through SDL_mixer, one channel per voice.
#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Audio.h"

struct Mix_Chunk;

class SdlAudioBackend : public AudioBackend {
public:
    // Opens the audio device; nullptr (after one log line) when there is none.
    static std::unique_ptr<SdlAudioBackend> Open();
    ~SdlAudioBackend() override;

    int Play(AudioClip clip, float volume, bool loop) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume) override;
    void SetMasterVolume(float v) override;
    void Update(float realDt) override;
    bool silent() const override { return false; }

    static constexpr int kChannels = 32;

private:
    SdlAudioBackend() = default;
    // The clip in the device's format, converted once.
    Mix_Chunk* ChunkFor(AudioClip clip);
    void ApplyVolume(int channel);

    struct Converted {
        std::vector<unsigned char> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    struct Channel {
        int voice = 0;
        unsigned long long started = 0;  // play order, to find the oldest voice
        float volume = 1;
    };
    std::unordered_map<AudioClip, Converted> chunks_;
    std::vector<Channel> channels_;
    int deviceFreq_ = 0, deviceChannels_ = 0;
    unsigned short deviceFormat_ = 0;
    float master_ = 1;
    int nextVoice_ = 1;
    unsigned long long playCount_ = 0;
};
