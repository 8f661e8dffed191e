// Synthetic voices: a glottal pulse train through formant filters, for cries, screams and the hurrah.
#include <algorithm>
#include <cmath>
#include <vector>

#include "sound/Synth.h"

namespace sfx::synth {

using namespace dsp;

namespace {

// Turns short lists of control points into shouted, choked or screamed voices. Death, Burning and
// Warcry each pair a list of Key points with a VoiceStyle and hand both to RenderVoice, which
// glides between the points and drives three formant filters with a mix of glottal pulses and
// noise. Reverb goes on last, over the finished voice or, for Warcry, over the sum of ten voices.
// Every random choice comes from the one Rng passed down, so the order of the draws is part of the
// sound.
struct Vowel {
    float f1, f2, f3;
};
constexpr Vowel kA{730.f, 1090.f, 2440.f};
constexpr Vowel kO{570.f, 840.f, 2410.f};
constexpr Vowel kU{300.f, 870.f, 2240.f};
constexpr Vowel kE{530.f, 1840.f, 2480.f};
constexpr Vowel kI{270.f, 2290.f, 3010.f};
constexpr Vowel kUh{520.f, 1190.f, 2390.f};
constexpr Vowel kAe{660.f, 1720.f, 2410.f};

// One control point of a voice; everything is interpolated between points.
struct Key {
    // Seconds from the start. Points must be in ascending order, and the last one sets the length
    // of the dry voice.
    float t;
    // Pitch in Hz. It must stay above zero, because RenderVoice divides by it.
    float f0;
    float amp;
    Vowel v;
    float breath = 0.15f;  // 0 pure voice, 1 pure whispered noise
    float trill = 0.f;     // depth of the tongue or throat flutter (the "rr", or a choking gurgle)
};

struct VoiceStyle {
    float jitter = 0.012f;
    float shimmer = 0.06f;
    float vibHz = 5.5f;
    float vibDepth = 0.01f;
    float trillHz = 26.f;
    // At 0.2 every second cycle plays at 80% strength, so the waveform repeats only every two
    // cycles and a tone an octave below creeps in.
    float rough = 0.f;  // alternate-cycle weakening: a strained, creaky or choked voice
    float formantScale = 1.f;
    // Widens the formant filters by lowering their Q. Above 1 the vowel rings less and sounds
    // harsher.
    float bandwidth = 1.f;
};

// Rosenberg glottal flow over one period; its derivative is what the lips radiate.
float GlottalFlow(float ph) {
    constexpr float kOpen = 0.4f, kClose = 0.16f;
    if (ph < kOpen) return 0.5f * (1.f - std::cos(kPi * ph / kOpen));
    if (ph < kOpen + kClose) return std::cos(0.5f * kPi * (ph - kOpen) / kClose);
    return 0.f;
}

// Eases between points with zero slope at both ends, so pitch and level don't kink at a key.
// Expects u within 0 to 1; 0.25 gives about 0.156 and 0.5 gives 0.5.
float Smooth(float u) {
    return u * u * (3.f - 2.f * u);
}

// Needs at least two keys, since each sample blends keys[seg] with keys[seg + 1]. The key lists
// here start and end at amplitude 0, which keeps the dry voice from clicking at either end.
Buf RenderVoice(const std::vector<Key>& keys, const VoiceStyle& st, Rng& rng) {
    const size_t n = Samples(keys.back().t);
    Buf out(n, 0.f);
    Svf f1, f2, f3;
    OnePoleHp hp(90.f);
    Drift jit(rng, 30.f);
    float phase = 0.f, prevFlow = 0.f, cycleAmp = 1.f;
    bool odd = false;
    // A random starting phase keeps the voices of a crowd from wavering in step.
    const float vibPhase = rng.Uni() * kTwoPi;
    size_t seg = 0;
    for (size_t i = 0; i < n; ++i) {
        float t = Time(i);
        while (seg + 2 < keys.size() && t >= keys[seg + 1].t) ++seg;
        const Key& a = keys[seg];
        const Key& b = keys[seg + 1];
        // The floor on the span avoids a division by zero when two keys share a time. In the first
        // death cry, t = 0.235 lies midway between the keys at 0.12 and 0.35, so u is 0.5, the
        // pitch 425 Hz before vibrato and jitter, and the level 0.825.
        float u = Smooth(std::clamp((t - a.t) / std::max(b.t - a.t, 1e-4f), 0.f, 1.f));
        float f0 = Lerp(a.f0, b.f0, u) * (1.f + st.vibDepth * std::sin(kTwoPi * st.vibHz * t + vibPhase)) *
                   (1.f + st.jitter * jit.Tick());
        float amp = Lerp(a.amp, b.amp, u);
        float breath = Lerp(a.breath, b.breath, u);
        float trill = Lerp(a.trill, b.trill, u);
        // The filters are retuned only every 32 samples to save work; sample 0 is included, so
        // they are set before first use. The second argument is centre over bandwidth: 730 / 80
        // gives a Q of about 9.1 for the first formant of "a".
        if ((i & 31) == 0) {
            float s = st.formantScale;
            f1.Set(Lerp(a.v.f1, b.v.f1, u) * s, Lerp(a.v.f1, b.v.f1, u) * s / (80.f * st.bandwidth));
            f2.Set(Lerp(a.v.f2, b.v.f2, u) * s, Lerp(a.v.f2, b.v.f2, u) * s / (100.f * st.bandwidth));
            f3.Set(Lerp(a.v.f3, b.v.f3, u) * s, Lerp(a.v.f3, b.v.f3, u) * s / (140.f * st.bandwidth));
        }
        phase += f0 / kFs;
        if (phase >= 1.f) {
            // Subtracting 1 rather than resetting to 0 keeps the overshoot, so the pitch isn't
            // rounded to whole samples.
            phase -= 1.f;
            odd = !odd;
            // The level changes only as a new cycle starts, where the flow is close to zero, so
            // the step isn't heard.
            cycleAmp = (1.f + st.shimmer * rng.Bi()) * (odd ? 1.f - st.rough : 1.f);
        }
        float flow = GlottalFlow(phase);
        // Scaling by kFs / f0 gives the slope per cycle instead of per sample, so a high voice is
        // no louder than a low one. The steepest point, at closure, is about -9.8, which the 10
        // brings to nearly -1.
        float pulse = (flow - prevFlow) * kFs / (f0 * 10.f);
        prevFlow = flow;
        float nz = rng.Bi();
        // Breath noise is loudest while the folds are open, as in a real breathy voice.
        float src = (1.f - breath) * pulse * cycleAmp + breath * nz * (0.35f + 0.4f * flow);
        float y = f1.Bp(src) + 0.8f * f2.Bp(src) + 0.4f * f3.Bp(src);
        float flutter = 1.f - trill * (0.5f + 0.5f * std::sin(kTwoPi * st.trillHz * t));
        // The level is applied after the filters, so their ringing is silenced too when amp
        // reaches 0.
        out[i] = hp.Tick(y) * amp * flutter;
    }
    return out;
}

// A cough: a burst of turbulent air through an open throat, barely voiced, stopped short.
void Cough(std::vector<Key>& k, float t, float f0, float gain) {
    // Starts and ends at zero level, so coughs can be chained with silence between. It spans 0.2
    // s, and the caller must place the next key after that to keep the times ascending.
    k.push_back({t, f0, 0.f, kUh, 0.9f});
    k.push_back({t + 0.008f, f0 * 1.1f, gain, kA, 0.7f});
    k.push_back({t + 0.05f, f0, gain * 0.6f, kUh, 0.8f});
    k.push_back({t + 0.14f, f0 * 0.9f, gain * 0.12f, kUh, 0.9f});
    k.push_back({t + 0.2f, f0 * 0.9f, 0.f, kUh, 0.9f});
}

// Also adjusts the style to suit the variant; fields it leaves alone keep the caller's values.
std::vector<Key> DeathKeys(int variant, VoiceStyle& st) {
    std::vector<Key> k;
    switch (variant) {
        case 0:  // a sharp "aagh" falling away
            st.vibHz = 6.f;
            k = {{0.f, 400.f, 0.f, kA, 0.5f},      {0.03f, 440.f, 1.f, kA},
                 {0.12f, 470.f, 0.95f, kA, 0.12f}, {0.35f, 380.f, 0.7f, kA},
                 {0.55f, 280.f, 0.4f, kUh, 0.3f},  {0.72f, 230.f, 0.f, kUh, 0.6f}};
            break;
        case 1:  // a low groan
            st.jitter = 0.02f;
            st.rough = 0.1f;
            k = {{0.f, 230.f, 0.f, kU, 0.4f},   {0.08f, 260.f, 0.7f, kUh, 0.2f}, {0.3f, 290.f, 0.9f, kO},
                 {0.6f, 240.f, 0.7f, kO, 0.2f}, {0.85f, 195.f, 0.35f, kU, 0.4f}, {1.f, 180.f, 0.f, kU, 0.7f}};
            break;
        case 2:  // cut short, a gasp, then a longer cry
            k = {{0.f, 420.f, 0.f, kA, 0.4f},       {0.02f, 460.f, 1.f, kA, 0.1f},
                 {0.13f, 430.f, 0.8f, kA},          {0.17f, 400.f, 0.f, kA, 0.8f},
                 {0.26f, 380.f, 0.06f, kAe, 0.95f}, {0.32f, 400.f, 0.9f, kAe, 0.2f},
                 {0.55f, 360.f, 0.8f, kA},          {0.85f, 250.f, 0.4f, kUh, 0.3f},
                 {1.f, 220.f, 0.f, kUh, 0.6f}};
            break;
        case 3:  // gas: a fit of coughing, then a gurgling groan
            st.rough = 0.12f;
            st.trillHz = 32.f;
            k = {{0.f, 240.f, 0.f, kUh, 0.9f}};
            Cough(k, 0.01f, 240.f, 1.f);
            Cough(k, 0.25f, 230.f, 0.85f);
            Cough(k, 0.46f, 220.f, 0.9f);
            k.push_back({0.72f, 210.f, 0.f, kUh, 0.5f, 0.5f});
            k.push_back({0.8f, 220.f, 0.7f, kO, 0.35f, 0.6f});
            k.push_back({1.f, 200.f, 0.6f, kUh, 0.4f, 0.6f});
            k.push_back({1.2f, 180.f, 0.f, kU, 0.7f, 0.6f});
            break;
        case 4:  // gas: gagging, then two weak coughs
            st.rough = 0.15f;
            st.trillHz = 38.f;
            k = {{0.f, 200.f, 0.f, kUh, 0.6f, 0.7f},
                 {0.06f, 210.f, 0.8f, kUh, 0.4f, 0.7f},
                 {0.35f, 230.f, 0.9f, kO, 0.35f, 0.5f},
                 {0.5f, 200.f, 0.3f, kUh, 0.6f, 0.8f},
                 {0.56f, 200.f, 0.f, kUh, 0.8f, 0.8f}};
            Cough(k, 0.6f, 210.f, 0.8f);
            Cough(k, 0.84f, 200.f, 0.6f);
            break;
        // Variant 5 lands here, as does any number outside 0 to 4.
        default:  // gas: a wheezing breath in, a cough, a fading moan
            st.rough = 0.2f;
            st.trillHz = 30.f;
            // Breath 1 removes the pulses altogether, so the intake is pure noise shaped by the
            // vowel, and the 300 Hz pitch isn't heard as a note.
            k = {{0.f, 300.f, 0.f, kI, 1.f},
                 {0.15f, 300.f, 0.45f, kI, 1.f},
                 {0.32f, 300.f, 0.6f, kE, 1.f},
                 {0.36f, 300.f, 0.f, kE, 1.f}};
            Cough(k, 0.42f, 240.f, 1.f);
            k.push_back({0.68f, 240.f, 0.f, kUh, 0.5f});
            k.push_back({0.76f, 250.f, 0.6f, kA, 0.3f, 0.3f});
            k.push_back({1.f, 210.f, 0.45f, kUh, 0.4f, 0.4f});
            k.push_back({1.25f, 180.f, 0.f, kU, 0.7f, 0.4f});
            break;
    }
    return k;
}

std::vector<Key> BurningKeys(int variant) {
    switch (variant) {
        case 0:
            return {{0.f, 480.f, 0.f, kA, 0.3f},   {0.06f, 560.f, 1.f, kA, 0.1f},
                    {0.4f, 620.f, 1.f, kA, 0.1f},  {0.9f, 580.f, 0.9f, kAe, 0.12f},
                    {1.2f, 470.f, 0.5f, kA, 0.2f}, {1.4f, 420.f, 0.f, kA, 0.5f}};
        case 1:  // two screams with a ragged breath between
            return {{0.f, 500.f, 0.f, kAe, 0.3f},   {0.05f, 600.f, 1.f, kAe, 0.1f},
                    {0.45f, 560.f, 0.8f, kA},       {0.55f, 520.f, 0.f, kA, 0.6f},
                    {0.62f, 500.f, 0.12f, kA, 1.f}, {0.7f, 540.f, 0.f, kA, 0.6f},
                    {0.76f, 620.f, 1.f, kA, 0.1f},  {1.3f, 560.f, 0.8f, kA},
                    {1.55f, 450.f, 0.f, kUh, 0.5f}};
        // Variant 2 and any other number: the vowel opens from "i" through "e" to "a" as the pitch
        // climbs to 640 Hz.
        default:
            return {{0.f, 420.f, 0.f, kI, 0.3f},  {0.08f, 520.f, 0.9f, kI, 0.1f},
                    {0.3f, 600.f, 1.f, kE, 0.1f}, {0.6f, 640.f, 1.f, kA, 0.1f},
                    {1.1f, 560.f, 0.8f, kA},      {1.35f, 460.f, 0.f, kUh, 0.5f}};
    }
}

}  // namespace

Buf Death(Rng& rng, int variant) {
    VoiceStyle st;
    // Must run before rendering, as it fills in st as well as returning the keys.
    std::vector<Key> keys = DeathKeys(variant, st);
    Buf b = RenderVoice(keys, st, rng);
    AddReverb(b, 0.8f, 3000.f, 0.15f, 0.3f);
    return b;
}

Buf Burning(Rng& rng, int variant) {
    VoiceStyle st;
    st.vibHz = 7.f;
    // Three times the default depth: at 560 Hz the pitch swings about 17 Hz either way.
    st.vibDepth = 0.03f;
    st.rough = 0.15f;
    st.jitter = 0.02f;
    st.formantScale = 1.1f;
    st.bandwidth = 1.3f;
    Buf b = RenderVoice(BurningKeys(variant), st, rng);
    AddReverb(b, 0.9f, 3000.f, 0.15f, 0.35f);
    return b;
}

Buf Warcry(Rng& rng) {
    Buf b;
    const int voices = 10;
    for (int v = 0; v < voices; ++v) {
        VoiceStyle st;
        st.jitter = 0.015f;
        st.vibHz = rng.Range(4.5f, 6.f);
        st.vibDepth = 0.012f;
        st.trillHz = rng.Range(24.f, 30.f);
        st.formantScale = rng.Range(0.92f, 1.08f);
        st.rough = rng.Range(0.f, 0.15f);
        float p = rng.Range(170.f, 260.f);
        // Delays every key but the first, so the voices come in raggedly, up to 0.15 s apart.
        float o = rng.Range(0.f, 0.15f);
        // Stretches only the final "ah". With o, it makes the voices end anywhere from about 1.42
        // to 1.87 s.
        float d = rng.Range(0.9f, 1.15f);
        // "hu-rrah": breathy onset, short "u", rolled r, then a long rising and falling "ah".
        std::vector<Key> k = {{0.f, p * 0.9f, 0.f, kU, 1.f},
                              {o + 0.05f, p * 0.95f, 0.5f, kU, 0.9f},
                              {o + 0.1f, p, 0.7f, kU, 0.25f},
                              {o + 0.18f, p * 1.05f, 0.75f, kUh, 0.2f},
                              {o + 0.2f, p * 1.1f, 0.8f, kUh, 0.2f, 0.7f},
                              {o + 0.3f, p * 1.2f, 0.9f, kUh, 0.2f, 0.7f},
                              {o + 0.34f, p * 1.25f, 1.f, kA, 0.15f},
                              {o + 0.34f + 0.7f * d, p * 1.3f, 1.f, kA, 0.15f},
                              {o + 0.34f + 1.f * d, p * 1.1f, 0.6f, kA, 0.25f},
                              {o + 0.34f + 1.2f * d, p * 0.95f, 0.f, kA, 0.5f}};
        // Drawn one by one, last argument first: the order in which this sound was first made.
        const float level = rng.Range(0.7f, 1.f);
        const Buf voice = RenderVoice(k, st, rng);
        Mix(b, voice, 0, level);
    }
    // Added once to the whole crowd, which places all the voices in the same space and costs one
    // pass instead of ten.
    AddReverb(b, 1.5f, 2500.f, 0.3f, 0.6f);
    return b;
}

}  // namespace sfx::synth
