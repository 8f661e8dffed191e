// Battle signals and interface sounds: trench whistle, fanfares, distant bugle, click and purchase ping.
#include <algorithm>
#include <cmath>

#include "sound/Synth.h"

namespace sfx::synth {

using namespace dsp;

namespace {

struct Note {
    float at, midi, dur, gain;
};

void Play(Buf& b, const Note* notes, size_t count, const BrassStyle& st, Rng& rng) {
    for (size_t i = 0; i < count; ++i)
        BrassNote(b, notes[i].at, MidiHz(notes[i].midi), notes[i].dur, notes[i].gain, st, rng);
}

template <size_t N>
void Play(Buf& b, const Note (&notes)[N], const BrassStyle& st, Rng& rng) {
    Play(b, notes, N, st, rng);
}

}  // namespace

Buf Whistle(Rng& rng) {
    // A short blast to get attention, then the long one that sends the men over the top.
    struct Blast {
        float at, dur;
    };
    static constexpr Blast kBlasts[] = {{0.f, 0.28f}, {0.42f, 1.25f}};
    const size_t n = Samples(1.75f);
    Buf b(n, 0.f);
    Sine tone, second;
    Svf breath;
    Drift rate(rng, 5.f), depth(rng, 3.f);
    float trill = 0.f;
    const float base = 2750.f;
    for (size_t i = 0; i < n; ++i) {
        float t = Time(i);
        float env = 0.f;
        for (const Blast& bl : kBlasts) {
            float u = t - bl.at;
            if (u < 0.f || u > bl.dur + 0.04f) continue;
            float e = std::min(1.f, u / 0.015f);
            if (u > bl.dur) e *= 1.f - (u - bl.dur) / 0.04f;
            env = std::max(env, e);
        }
        // The pea spinning in the chamber chops and bends the tone a couple of dozen times a second.
        trill += 26.f * (1.f + 0.15f * rate.Tick()) / kFs;
        trill -= std::floor(trill);
        float m = std::sin(kTwoPi * trill);
        float d = 0.8f + 0.2f * depth.Tick();
        float f = base * (1.f + 0.02f * d * m) * (0.96f + 0.04f * env);
        if ((i & 15) == 0) breath.Set(f, 6.f);
        float am = 1.f - 0.45f * d * (0.5f + 0.5f * m);
        float y = am * (tone.Tick(f) + 0.06f * second.Tick(2.f * f)) + 0.15f * breath.Bp(rng.Bi());
        b[i] = env * y;
    }
    return b;
}

Buf Victory(Rng& rng) {
    BrassStyle st;
    st.brightness = 1.2f;
    st.vibratoDepth = 0.004f;
    // Bb major: a triplet call up the triad, then the full chord held under a high tonic.
    static constexpr Note kLead[] = {
        {0.f, 65, 0.09f, 0.8f}, {0.12f, 65, 0.09f, 0.8f}, {0.24f, 65, 0.09f, 0.85f}, {0.36f, 70, 0.2f, 1.f},
        {0.6f, 74, 0.2f, 1.f},  {0.84f, 77, 0.26f, 1.f},  {1.14f, 74, 0.12f, 0.9f},  {1.3f, 82, 1.1f, 1.f}};
    static constexpr Note kHarmony[] = {
        {0.36f, 65, 0.2f, 0.6f}, {0.6f, 70, 0.2f, 0.6f}, {0.84f, 74, 0.26f, 0.6f}, {1.3f, 77, 1.1f, 0.55f},
        {1.3f, 74, 1.1f, 0.5f},  {1.3f, 70, 1.1f, 0.5f}, {1.3f, 58, 1.1f, 0.5f},   {1.3f, 46, 1.1f, 0.6f}};
    Buf b;
    Play(b, kLead, st, rng);
    Play(b, kHarmony, st, rng);
    Timpani(b, 0.36f, MidiHz(46), 0.5f, rng);
    Timpani(b, 1.3f, MidiHz(46), 0.7f, rng);
    Cymbal(b, 1.3f, 0.25f, 0.5f, rng);
    b.resize(Samples(2.6f), 0.f);
    Fade(b, 0.f, 0.15f);
    AddReverb(b, 1.6f, 4000.f, 0.3f, 0.8f);
    return b;
}

Buf Defeat(Rng& rng) {
    BrassStyle st;
    st.brightness = 0.55f;
    st.vibratoHz = 4.5f;
    st.attack = 0.06f;
    st.release = 0.18f;
    // C minor, falling G - Eb - D - C over Cm, Ab, G, Cm.
    static constexpr Note kLead[] = {
        {0.f, 67, 0.45f, 1.f}, {0.5f, 63, 0.45f, 1.f}, {1.f, 62, 0.45f, 1.f}, {1.5f, 60, 1.2f, 1.f}};
    static constexpr Note kHarmony[] = {
        {0.f, 63, 0.45f, 0.45f},  {0.f, 60, 0.45f, 0.45f}, {0.f, 48, 0.45f, 0.6f},  {0.5f, 60, 0.45f, 0.45f},
        {0.5f, 56, 0.45f, 0.45f}, {0.5f, 44, 0.45f, 0.6f}, {1.f, 59, 0.45f, 0.45f}, {1.f, 55, 0.45f, 0.45f},
        {1.f, 43, 0.45f, 0.6f},   {1.5f, 55, 1.2f, 0.45f}, {1.5f, 51, 1.2f, 0.45f}, {1.5f, 48, 1.2f, 0.45f},
        {1.5f, 36, 1.2f, 0.6f}};
    Buf b;
    Play(b, kLead, st, rng);
    Play(b, kHarmony, st, rng);
    Timpani(b, 1.5f, MidiHz(36), 0.6f, rng);
    b.resize(Samples(3.f), 0.f);
    Fade(b, 0.f, 0.3f);
    AddReverb(b, 1.8f, 3000.f, 0.3f, 0.8f);
    return b;
}

Buf Click(Rng& rng) {
    const size_t n = Samples(0.035f);
    Buf b(n, 0.f);
    Svf hp(3000.f, 0.7f);
    for (size_t i = 0; i < n; ++i) {
        float t = Time(i);
        b[i] = 0.7f * std::sin(kTwoPi * 2200.f * t) * std::exp(-t / 0.0025f) +
               0.4f * std::sin(kTwoPi * 3400.f * t) * std::exp(-t / 0.0015f) +
               0.5f * hp.Hp(rng.Bi()) * std::exp(-t / 0.0008f);
    }
    return b;
}

Buf Buy(Rng& rng) {
    Buf b(Samples(0.08f), 0.f);
    // The drawer mechanism: two quick metallic clicks before the bell.
    Svf bp(3200.f, 3.f);
    for (float at : {0.f, 0.045f}) {
        size_t s0 = Samples(at);
        for (size_t j = 0; j < Samples(0.02f); ++j) {
            float t = Time(j);
            b[s0 + j] += 0.5f * bp.Bp(rng.Bi()) * std::exp(-t / 0.004f);
        }
    }
    Bell(b, 0.07f, 1568.f, 0.7f, 0.2f, rng);
    Bell(b, 0.15f, 2093.f, 0.8f, 0.22f, rng);
    return b;
}

Buf EnemyAttack(Rng& rng) {
    BrassStyle st;
    st.brightness = 1.4f;
    st.attack = 0.025f;
    st.scoop = 0.03f;
    st.breath = 0.04f;
    st.detune = 0.f;
    st.vibratoDepth = 0.003f;
    // Only the natural notes of a valveless bugle in G.
    static constexpr Note kCall[] = {
        {0.f, 62, 0.12f, 0.8f},   {0.15f, 67, 0.12f, 0.85f}, {0.3f, 71, 0.12f, 0.9f},
        {0.45f, 74, 0.35f, 1.f},  {0.85f, 71, 0.12f, 0.9f},  {1.f, 74, 0.12f, 0.95f},
        {1.15f, 71, 0.12f, 0.9f}, {1.3f, 74, 0.12f, 0.95f},  {1.45f, 79, 0.75f, 1.f}};
    Buf b;
    Play(b, kCall, st, rng);
    // Heard from across no man's land: thin, dull and mostly reflections.
    HighPass(b, 350.f);
    LowPass(b, 2200.f);
    AddEcho(b, 0.3f, 0.3f, 1500.f);
    AddReverb(b, 2.2f, 2000.f, 1.2f, 1.2f);
    return b;
}

}  // namespace sfx::synth
