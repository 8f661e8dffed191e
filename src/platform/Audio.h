// Audio sources, the global listener volume, the one-shot player and the mixer behind them.
#pragma once
#include <memory>
#include <string>

#include "platform/Assets.h"
#include "platform/Component.h"

// What plays sound: the mix bus on an SDL audio device on the desktop, a silent mixer that keeps the same
// timing elsewhere.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Returns a voice id (> 0), or 0 when nothing could play.
    virtual int Play(AudioClip clip, float volume, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void SetMasterVolume(float v) = 0;  // the listener volume
    virtual void Update(float realDt) = 0;      // once per frame
    virtual bool silent() const = 0;
};

class Audio {
public:
    static AudioBackend& backend();
    // Installs a backend (nullptr: the silent one).
    static void SetBackend(std::unique_ptr<AudioBackend> b);
    // Global sound volume of the one-shot player, 0..1.
    static float soundVolume;
    // Plays clip once "on" source (its volume and this scale) under the global sound volume.
    static void PlayOneShot(class AudioSource* source, AudioClip clip, float volumeScale = 1);
    // For tests: how many one-shots were actually sent to the mixer (not silenced).
    static int oneShotsPlayed;
};

// The listener volume: 0 silences everything.
class AudioListener {
public:
    static float volume();
    static void SetVolume(float v);
};

class AudioSource : public Behaviour<AudioSource> {
public:
    AudioClip clip = nullptr;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;

    void Play();  // restarts from the beginning
    void Stop();
    bool isPlaying() const;
    void PlayOneShot(AudioClip c, float volumeScale = 1) { Audio::PlayOneShot(this, c, volumeScale); }

    void Start() override;
    void Update() override;  // passes volume changes on to the playing voice
    void OnDisable() override;
    void OnDestroy() override;

private:
    // A copy starts silent: two sources must never stop each other's voice.
    Runtime<int> voice_;
    Runtime<float> sentVolume_;  // what the voice was last told; read only while it plays
};

// A mixer with no device: voices end when their clip's length of real time has passed, so
// isPlaying reads the same as with sound.
class SilentAudioBackend : public AudioBackend {
public:
    int Play(AudioClip clip, float volume, bool loop) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetVolume(int, float) override {}
    void SetMasterVolume(float) override {}
    void Update(float realDt) override;
    bool silent() const override { return true; }

private:
    struct Voice {
        int id;
        float remaining;
        bool loop;
    };
    std::vector<Voice> voices_;
    int next_ = 1;
};
