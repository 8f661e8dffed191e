// Instrument voices shared by the march and the stingers: brass, snare, bass drum, cymbal, timpani, bell.
#include <algorithm>
#include <cmath>

#include "sound/Synth.h"

namespace sfx::synth {

using namespace dsp;

namespace {

// Makes room once so the per-sample loops below can index directly.
size_t Reserve(Buf& out, float at, float dur) {
    size_t start = Samples(at);
    size_t need = start + Samples(dur);
    if (out.size() < need) out.resize(need, 0.f);
    return start;
}

}  // namespace

void BrassNote(Buf& out, float at, float hz, float dur, float gain, const BrassStyle& st, Rng& rng) {
    const float total = dur + st.release;
    const size_t start = Reserve(out, at, total);
    const size_t n = Samples(total);
    Saw a(rng.Uni()), b(rng.Uni());
    Svf lp1, lp2;
    OnePoleLp breathLp(3000.f);
    const float vibPhase = rng.Uni() * kTwoPi;
    // Fast rise with a small overshoot, then a steady blown level; released with a cosine tail.
    auto envelope = [&](float t) {
        float env = t < st.attack ? std::sin(0.5f * kPi * t / st.attack)
                                  : 0.82f + 0.18f * std::exp(-(t - st.attack) / 0.07f);
        if (t > dur) env *= 0.5f + 0.5f * std::cos(kPi * std::min(1.f, (t - dur) / st.release));
        return env;
    };
    // Envelope, pitch and filter move slowly, so they are worked out per block and interpolated: most of
    // the march's cost is here.
    constexpr size_t kBlock = 16;
    float envFrom = envelope(0.f);
    for (size_t i0 = 0; i0 < n; i0 += kBlock) {
        float t = Time(i0);
        float envTo = envelope(Time(i0 + kBlock));
        float vib = st.vibratoDepth * std::clamp((t - st.vibratoDelay) / 0.2f, 0.f, 1.f) *
                    std::sin(kTwoPi * st.vibratoHz * t + vibPhase);
        float pitch = hz * (1.f - st.scoop * std::exp(-t / 0.025f)) * (1.f + vib);
        // Brass brightens as it is blown harder: the cutoff follows the envelope.
        float cut = std::min(16000.f, hz * (1.2f + 5.f * st.brightness * envFrom * envFrom));
        lp1.Set(cut, 0.7f);
        lp2.Set(cut * 1.3f, 0.6f);
        const size_t m = std::min(kBlock, n - i0);
        for (size_t j = 0; j < m; ++j) {
            float env = envFrom + (envTo - envFrom) * (float(j) / float(kBlock));
            float x = 0.5f * (a.Tick(pitch) + b.Tick(pitch * (1.f + st.detune)));
            float y = lp2.Lp(lp1.Lp(x)) + st.breath * env * breathLp.Tick(rng.Bi());
            out[start + i0 + j] += gain * env * y;
        }
        envFrom = envTo;
    }
}

void Snare(Buf& out, float at, float gain, Rng& rng) {
    const float len = 0.28f;
    const size_t start = Reserve(out, at, len);
    const size_t n = Samples(len);
    Sine s1(0.25f), s2(0.25f);
    Svf hp(1400.f, 0.7f), bp(4200.f, 0.9f);
    OnePoleLp soften(8000.f);  // a field drum's calfskin and gut snares: less fizz than a modern kit
    const float f1 = 182.f * rng.Range(0.98f, 1.02f);
    const float snareTau = rng.Range(0.065f, 0.08f);
    Decay bendEnv(0.01f), toneEnv(0.035f), wireEnv(snareTau);
    for (size_t i = 0; i < n; ++i) {
        float t = Time(i);
        float attack = std::min(1.f, t / 0.0008f);
        float bend = 1.f + 0.12f * bendEnv.Tick();
        float tone = (0.6f * s1.Tick(f1 * bend) + 0.35f * s2.Tick(f1 * 1.78f * bend)) * toneEnv.Tick();
        float nz = rng.Bi();
        float wires = soften.Tick(0.7f * hp.Hp(nz) + 0.5f * bp.Bp(nz)) * wireEnv.Tick();
        out[start + i] += gain * EndFade(i, n) * attack * (0.8f * tone + wires);
    }
}

void BassDrum(Buf& out, float at, float gain, Rng& rng) {
    const float len = 0.8f;
    const size_t start = Reserve(out, at, len);
    const size_t n = Samples(len);
    Sine s(0.25f);
    OnePoleLp clickLp(1800.f);
    const float base = rng.Range(52.f, 55.f);
    Decay bendEnv(0.03f), bodyEnv(0.24f), beaterEnv(0.006f);
    for (size_t i = 0; i < n; ++i) {
        float t = Time(i);
        float attack = std::min(1.f, t / 0.002f);
        float f = base * (1.f + 0.9f * bendEnv.Tick());
        float body = s.Tick(f) * bodyEnv.Tick();
        float beater = clickLp.Tick(rng.Bi()) * beaterEnv.Tick();
        out[start + i] += gain * EndFade(i, n) * attack * (body + 0.6f * beater);
    }
}

void Cymbal(Buf& out, float at, float gain, float decay, Rng& rng) {
    const float len = decay * 4.f;
    const size_t start = Reserve(out, at, len);
    const size_t n = Samples(len);
    // Inharmonic square partials: a cheap, convincing metallic shimmer under the noise.
    static constexpr float kRatios[] = {1.f, 1.342f, 1.567f, 1.813f, 2.141f, 2.522f};
    float phase[6];
    for (float& p : phase) p = rng.Uni();
    const float base = 410.f;
    Svf hp(5200.f, 0.7f), sizzle(9000.f, 1.2f);
    Decay ring(decay), clash(0.03f);
    for (size_t i = 0; i < n; ++i) {
        float t = Time(i);
        float metal = 0.f;
        for (int k = 0; k < 6; ++k) {
            phase[k] += base * kRatios[k] / kFs;
            if (phase[k] >= 1.f) phase[k] -= 1.f;
            metal += phase[k] < 0.5f ? 1.f : -1.f;
        }
        float nz = rng.Bi();
        float attack = std::min(1.f, t / 0.002f);
        float y = hp.Hp(0.12f * metal + 0.8f * nz) + 0.3f * sizzle.Bp(nz);
        out[start + i] += gain * EndFade(i, n) * attack * y * ring.Tick() * (0.6f + 0.4f * clash.Tick());
    }
}

void Timpani(Buf& out, float at, float hz, float gain, Rng& rng) {
    const float len = 2.f;
    const size_t start = Reserve(out, at, len);
    const size_t n = Samples(len);
    // A kettle drum's modes sit near 1 : 1.5 : 2 : 2.44, which is what makes it sound pitched.
    static constexpr float kModes[] = {1.f, 1.504f, 1.742f, 2.0f, 2.44f};
    static constexpr float kGains[] = {1.f, 0.55f, 0.3f, 0.25f, 0.15f};
    static constexpr float kTaus[] = {0.55f, 0.35f, 0.22f, 0.18f, 0.12f};
    Sine osc[5];
    Decay ring[5] = {Decay(kTaus[0]), Decay(kTaus[1]), Decay(kTaus[2]), Decay(kTaus[3]), Decay(kTaus[4])};
    Decay mallet(0.01f);
    OnePoleLp malletLp(900.f);
    for (size_t i = 0; i < n; ++i) {
        float t = Time(i);
        float y = 0.f;
        for (int k = 0; k < 5; ++k) y += kGains[k] * osc[k].Tick(hz * kModes[k]) * ring[k].Tick();
        y += 0.5f * malletLp.Tick(rng.Bi()) * mallet.Tick();
        out[start + i] += gain * EndFade(i, n) * std::min(1.f, t / 0.003f) * y;
    }
}

void Bell(Buf& out, float at, float hz, float gain, float decay, Rng& rng) {
    const float len = decay * 5.f;
    const size_t start = Reserve(out, at, len);
    const size_t n = Samples(len);
    static constexpr float kRatios[] = {1.f, 2.01f, 2.76f, 4.07f, 5.43f};
    static constexpr float kGains[] = {1.f, 0.5f, 0.45f, 0.25f, 0.15f};
    Sine osc[5];
    // Higher partials die faster, which turns the strike into a clean ring.
    Decay ring[5] = {Decay(decay), Decay(decay / 2.f), Decay(decay / 3.f), Decay(decay / 4.f),
                     Decay(decay / 5.f)};
    float detune = rng.Range(0.998f, 1.002f);
    for (size_t i = 0; i < n; ++i) {
        float t = Time(i);
        float y = 0.f;
        for (int k = 0; k < 5; ++k) y += kGains[k] * osc[k].Tick(hz * kRatios[k] * detune) * ring[k].Tick();
        out[start + i] += gain * EndFade(i, n) * std::min(1.f, t / 0.0015f) * y;
    }
}

}  // namespace sfx::synth
