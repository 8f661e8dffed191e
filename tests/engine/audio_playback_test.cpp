// Audio: one-shot volumes and silencing, the listener volume, sources on the backend's voices, the silent
// mixer.
#include <gtest/gtest.h>

#include <vector>

#include "SceneFixture.h"
#include "platform/Audio.h"

namespace {

// Remembers what the engine asked of the mixer.
class RecordingBackend : public SilentAudioBackend {
public:
    // One request to play. The voice is kept so that it can still be queried after the source that
    // used it is gone.
    struct Call {
        float volume;
        bool loop;
        int voice;
    };
    // Both pointers lead to storage outside the backend, because the backend itself is handed over
    // to Audio. That storage must live as long as the backend can be called.
    std::vector<Call>* plays;
    float* master;
    RecordingBackend(std::vector<Call>* p, float* m) : plays(p), master(m) {}
    // The silent mixer hands out the voice and keeps track of its playing time; this only notes
    // the request and passes the same voice on.
    int Play(AudioClip clip, float volume, bool loop) override {
        int voice = SilentAudioBackend::Play(clip, volume, loop);
        plays->push_back({volume, loop, voice});
        return voice;
    }
    void SetMasterVolume(float v) override { *master = v; }
};

class AudioTest : public SceneFixture {
protected:
    AudioClipData clip;  // half a second of silence
    std::vector<RecordingBackend::Call> plays;
    // A value no case sets, so a volume that never arrived cannot pass for a real one.
    float master = -1;

    void SetUp() override {
        SceneFixture::SetUp();
        clip.name = "test";
        clip.samples.assign(kClipSampleRate / 2, 0);
        // These volumes are global and keep what an earlier case left in them.
        AudioListener::SetVolume(1);
        Audio::soundVolume = 1;
        Audio::SetBackend(std::make_unique<RecordingBackend>(&plays, &master));
    }
    AudioSource* MakeSource(float volume = 1) {
        auto* s = Make("Speaker")->AddComponent<AudioSource>();
        s->clip = &clip;
        s->volume = volume;
        return s;
    }
};

TEST_F(AudioTest, OneShotsPlayAtTheProductOfTheirVolumesAndSilencedOnesNeverReachTheMixer) {
    // The expected volume is sound times source times scale: 0.5 * 0.8 * 0.5 = 0.2. The listener
    // is left out of the product, so 0.3 still sends 1, but a listener of 0 stops the sound
    // altogether.
    struct Case {
        float listener, sound, source, scale;
        bool sent;
        float volume;
    };
    const Case cases[] = {
        {1, 1, 1, 1, true, 1},    {1, 0.5f, 0.8f, 0.5f, true, 0.2f},
        {0.3f, 1, 1, 1, true, 1}, {0, 1, 1, 1, false, 0},
        {1, 0, 1, 1, false, 0},   {1, 1, 0, 1, false, 0},
        {1, 1, 1, 0, false, 0},
    };
    AudioSource* src = MakeSource();
    for (const Case& c : cases) {
        AudioListener::SetVolume(c.listener);
        EXPECT_FLOAT_EQ(master, c.listener) << "the listener volume is the mixer's master volume";
        Audio::soundVolume = c.sound;
        src->volume = c.source;
        // Emptied for each row, so plays[0] below belongs to this row.
        plays.clear();
        int before = Audio::oneShotsPlayed;
        src->PlayOneShot(&clip, c.scale);
        EXPECT_EQ(Audio::oneShotsPlayed - before, c.sent ? 1 : 0);
        ASSERT_EQ(plays.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_FLOAT_EQ(plays[0].volume, c.volume);
            EXPECT_FALSE(plays[0].loop);
        }
    }
}

TEST_F(AudioTest, SourcesPlayOnTheirOwnVoiceUntilTheClipEndsOrTheyStop) {
    AudioSource* once = MakeSource();
    once->playOnAwake = true;
    Step();
    ASSERT_TRUE(once->isPlaying());
    // 0.4 s is still inside the clip of 0.5 s; the 0.2 s that follow take it past the end.
    StepSeconds(0.4f);
    EXPECT_TRUE(once->isPlaying());
    StepSeconds(0.2f);  // half a second of real time has passed
    EXPECT_FALSE(once->isPlaying());

    AudioSource* looped = MakeSource();
    looped->loop = true;
    looped->Play();
    // Copied while the original is sounding, which is when a shared voice would show: stopping the
    // twin would then silence the original too.
    GameObject* copy = Instantiate(looped->gameObject());
    auto* twin = copy->GetComponent<AudioSource>();
    EXPECT_FALSE(twin->isPlaying()) << "a copy does not share the voice";
    twin->Play();
    twin->Stop();
    // Six times the length of the clip, so only looping can keep it playing.
    StepSeconds(3);
    EXPECT_TRUE(looped->isPlaying());
    looped->gameObject()->SetActive(false);
    EXPECT_FALSE(looped->isPlaying());

    AudioSource* removed = MakeSource();
    removed->Play();
    // One request each from once, looped, twin and removed; the last entry is therefore the voice
    // of removed.
    ASSERT_EQ(plays.size(), 4u);
    int voice = plays.back().voice;
    ASSERT_TRUE(Audio::backend().IsPlaying(voice));
    Destroy(removed->gameObject());
    // Removal waits for the end of the frame, so the voice is checked only after a step.
    Step();
    EXPECT_FALSE(Audio::backend().IsPlaying(voice));
    // Passing null puts a silent backend in place, so backend() can still be called.
    Audio::SetBackend(nullptr);
    EXPECT_TRUE(Audio::backend().silent());
}

}  // namespace
