// The one-shot player, the listener volume, audio sources and the silent mixer.
#include "platform/Audio.h"

#include <algorithm>

namespace {
// Routes all sound through one replaceable backend and keeps the listener volume outside it, so
// the setting outlives a swap. One-shots are sent and forgotten, while an AudioSource remembers
// its voice id to stop or adjust it. The silent backend counts voices down in Update.
std::unique_ptr<AudioBackend> gBackend;
float gListenerVolume = 1;
}  // namespace

float Audio::soundVolume = 1;
int Audio::oneShotsPlayed = 0;

AudioBackend& Audio::backend() {
    if (!gBackend) gBackend = std::make_unique<SilentAudioBackend>();
    return *gBackend;
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> b) {
    gBackend = b ? std::move(b) : std::make_unique<SilentAudioBackend>();
    // A new backend has not been told the current volume, so it is passed on at once.
    gBackend->SetMasterVolume(gListenerVolume);
}

void Audio::PlayOneShot(AudioSource* source, AudioClip clip, float volumeScale) {
    if (!clip) return;
    // The factors multiply: source 0.8, scale 0.5 and sound volume 0.5 give 0.2. A null source
    // counts as 1.
    float v = (source ? source->volume : 1.0f) * volumeScale * soundVolume;
    // Silenced shots never reach the mixer: a muted battle must not pile up voices.
    if (gListenerVolume <= 0 || v <= 0) return;
    backend().Play(clip, std::min(v, 1.0f), false);
    ++oneShotsPlayed;
}

float AudioListener::volume() {
    return gListenerVolume;
}

void AudioListener::SetVolume(float v) {
    gListenerVolume = std::clamp(v, 0.0f, 1.0f);
    Audio::backend().SetMasterVolume(gListenerVolume);
}

void AudioSource::Play() {
    // Ends the old voice before its id is overwritten, as nothing could stop it afterwards.
    Stop();
    if (!clip) return;
    voice_ = Audio::backend().Play(clip, std::clamp(volume, 0.0f, 1.0f), loop);
    // Keeps the unclamped value, since Update compares it with the raw field: a volume of 1.5 is
    // then not sent again every frame.
    sentVolume_ = volume;
}

void AudioSource::Stop() {
    if (voice_) Audio::backend().Stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    return voice_ && Audio::backend().IsPlaying(voice_);
}

void AudioSource::Start() {
    if (playOnAwake) Play();
}

void AudioSource::Update() {
    // Fades and volume settings change the field while a voice plays.
    if (voice_ && volume != sentVolume_) {
        sentVolume_ = volume;
        Audio::backend().SetVolume(voice_, std::clamp(volume, 0.0f, 1.0f));
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

int SilentAudioBackend::Play(AudioClip clip, float, bool loop) {
    if (!clip) return 0;
    // Ids start at 1 because 0 means no voice.
    int id = next_++;
    voices_.push_back({id, clip->length(), loop});
    return id;
}

void SilentAudioBackend::Stop(int voice) {
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

bool SilentAudioBackend::IsPlaying(int voice) const {
    return std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

void SilentAudioBackend::Update(float realDt) {
    // A voice with 0.05 s left, updated by 0.016 s a frame, goes on the fourth update; looping
    // voices stay until stopped.
    for (Voice& v : voices_)
        if (!v.loop) v.remaining -= realDt;
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.remaining <= 0; });
}
