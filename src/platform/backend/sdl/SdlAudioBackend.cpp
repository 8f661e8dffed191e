// SDL_mixer voices: clips converted to the device format once, the oldest voice stolen when all are busy.
#include "platform/backend/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "platform/Log.h"

namespace {
constexpr int kDeviceFrequency = kClipSampleRate;  // Hz: the clips' usual rate, so mostly no resampling
constexpr int kDeviceBuffer = 1024;                // sample frames: about 23 ms
}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warn("audio: no audio subsystem ({}); playing silently", SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(kDeviceFrequency, AUDIO_S16SYS, 2, kDeviceBuffer) != 0) {
        Log::Warn("audio: no audio device ({}); playing silently", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
    Mix_QuerySpec(&b->deviceFreq_, &b->deviceFormat_, &b->deviceChannels_);
    Mix_AllocateChannels(kChannels);
    b->channels_.resize(kChannels);
    return b;
}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : chunks_) Mix_FreeChunk(c.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::ChunkFor(AudioClip clip) {
    auto it = chunks_.find(clip);
    if (it != chunks_.end()) return it->second.chunk;
    Converted& c = chunks_[clip];
    if (clip->samples.empty()) return nullptr;
    SDL_AudioCVT cvt;
    int len = int(clip->samples.size() * sizeof(int16_t));
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip->sampleRate, deviceFormat_, Uint8(deviceChannels_),
                          deviceFreq_) < 0)
        return nullptr;
    c.pcm.resize(size_t(len) * size_t(std::max(1, cvt.len_mult)));
    std::memcpy(c.pcm.data(), clip->samples.data(), size_t(len));
    if (cvt.needed) {
        cvt.buf = c.pcm.data();
        cvt.len = len;
        if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
        c.pcm.resize(size_t(cvt.len_cvt));
    }
    c.chunk = Mix_QuickLoad_RAW(c.pcm.data(), Uint32(c.pcm.size()));
    return c.chunk;
}

void SdlAudioBackend::ApplyVolume(int ch) {
    float v = std::clamp(channels_[size_t(ch)].volume * master_, 0.0f, 1.0f);
    Mix_Volume(ch, int(v * MIX_MAX_VOLUME + 0.5f));
}

int SdlAudioBackend::Play(AudioClip clip, float volume, bool loop) {
    if (!clip) return 0;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    int ch = -1;
    for (int i = 0; i < kChannels; ++i)
        if (!Mix_Playing(i)) {
            ch = i;
            break;
        }
    if (ch < 0) {  // every channel busy: the oldest voice gives way
        ch = 0;
        for (int i = 1; i < kChannels; ++i)
            if (channels_[size_t(i)].started < channels_[size_t(ch)].started) ch = i;
        Mix_HaltChannel(ch);
    }
    Channel& c = channels_[size_t(ch)];
    c.voice = nextVoice_++;
    c.started = ++playCount_;
    c.volume = volume;
    ApplyVolume(ch);
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        c.voice = 0;
        return 0;
    }
    return c.voice;
}

void SdlAudioBackend::Stop(int voice) {
    for (int i = 0; i < kChannels; ++i)
        if (voice > 0 && channels_[size_t(i)].voice == voice) {
            Mix_HaltChannel(i);
            channels_[size_t(i)].voice = 0;
        }
}

bool SdlAudioBackend::IsPlaying(int voice) const {
    for (int i = 0; i < kChannels; ++i)
        if (voice > 0 && channels_[size_t(i)].voice == voice) return Mix_Playing(i) != 0;
    return false;
}

void SdlAudioBackend::SetVolume(int voice, float volume) {
    for (int i = 0; i < kChannels; ++i)
        if (voice > 0 && channels_[size_t(i)].voice == voice) {
            channels_[size_t(i)].volume = volume;
            ApplyVolume(i);
        }
}

void SdlAudioBackend::SetMasterVolume(float v) {
    master_ = std::clamp(v, 0.0f, 1.0f);
    for (int i = 0; i < kChannels; ++i) ApplyVolume(i);
}

void SdlAudioBackend::Update(float) {
    for (int i = 0; i < kChannels; ++i)
        if (channels_[size_t(i)].voice && !Mix_Playing(i)) channels_[size_t(i)].voice = 0;
}
