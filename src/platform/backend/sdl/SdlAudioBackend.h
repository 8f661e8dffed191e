// The desktop mixer: the game's own mix bus behind an SDL audio device.
#pragma once
#include <cstdint>
#include <fstream>
#include <memory>

#include "platform/Audio.h"
#include "platform/MixBus.h"

class SdlAudioBackend : public AudioBackend {
public:
    // Opens the audio device; nullptr (after one log line) when there is none. seed: the game's seed, from
    // which the mix draws its own stream.
    static std::unique_ptr<SdlAudioBackend> Open(uint64_t seed);
    ~SdlAudioBackend() override;

    int Play(AudioClip clip, float volume, bool loop) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume) override;
    void SetMasterVolume(float v) override;
    void Update(float) override {}
    bool silent() const override { return false; }

private:
    explicit SdlAudioBackend(uint64_t seed) : bus_(seed) {}
    static void Callback(void* self, unsigned char* stream, int len);

    MixBus bus_;
    uint32_t device_ = 0;
    int channels_ = 2;
    // FIRESTEP_VOICE_LOG=FILE: every start as "frame clip volume loop", for replaying a battle's mix offline.
    std::ofstream voiceLog_;
};
