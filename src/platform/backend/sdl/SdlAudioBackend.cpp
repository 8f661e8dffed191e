// The SDL audio device fed by the mix bus: SDL converts the bus's float frames to whatever the device takes.
#include "platform/backend/sdl/SdlAudioBackend.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/Log.h"

namespace {
constexpr int kDeviceBuffer = 512;  // sample frames: about 12 ms, short enough that a shot lands on its frame
}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(uint64_t seed) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warn("audio: no audio subsystem ({}); playing silently", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend(seed));
    SDL_AudioSpec want{}, have{};
    want.freq = kClipSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kDeviceBuffer;
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = b.get();
    // The bus mixes at the clips' rate in floats; SDL converts for a device that wants anything else.
    b->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (b->device_ == 0) {
        Log::Warn("audio: no audio device ({}); playing silently", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    b->channels_ = have.channels;
    if (const char* log = std::getenv("FIRESTEP_VOICE_LOG"); log && *log) {
        b->voiceLog_.open(log, std::ios::trunc);
        if (!b->voiceLog_) Log::Warn("audio: cannot write the voice log {}", log);
    }
    SDL_PauseAudioDevice(b->device_, 0);
    return b;
}

SdlAudioBackend::~SdlAudioBackend() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Callback(void* self, unsigned char* stream, int len) {
    auto* b = static_cast<SdlAudioBackend*>(self);
    const size_t frames = size_t(len) / (sizeof(float) * size_t(b->channels_));
    b->bus_.Render(reinterpret_cast<float*>(stream), frames, b->channels_);
}

int SdlAudioBackend::Play(AudioClip clip, float volume, bool loop) {
    if (voiceLog_.is_open() && clip)
        voiceLog_ << bus_.framesRendered() << ' ' << clip->name << ' ' << volume << ' ' << int(loop) << '\n';
    return bus_.Play(clip, volume, loop);
}

void SdlAudioBackend::Stop(int voice) {
    bus_.Stop(voice);
}

bool SdlAudioBackend::IsPlaying(int voice) const {
    return bus_.IsPlaying(voice);
}

void SdlAudioBackend::SetVolume(int voice, float volume) {
    bus_.SetVolume(voice, volume);
}

void SdlAudioBackend::SetMasterVolume(float v) {
    bus_.SetMaster(v);
}
