// Shell and grenade detonations with debris rumble, and the whistle of an incoming shell.
#include <algorithm>
#include <cmath>

#include "sound/Synth.h"

namespace sfx::synth {

using namespace dsp;

namespace {

struct BoomParams {
    float len = 2.6f;
    float crackGain = 0.5f;
    float boomGain = 1.f;  // the pressure wave: a sinking sine, saturated so it carries
    float boomF0 = 62.f, boomF1 = 30.f, boomSweep = 0.4f, boomTau = 0.35f;
    float blastGain = 0.8f;  // the roar of the blast, darkening as it spreads
    float blastCut0 = 3000.f, blastCut1 = 180.f, blastSweep = 0.6f, blastTau = 0.3f;
    float rumbleGain = 0.45f;  // earth settling and the echo off the landscape
    float rumbleCut = 140.f, rumbleTau = 0.9f;
    int debris = 40;  // clods and splinters falling back
    float debrisSpan = 1.6f, debrisGain = 0.12f, debrisLo = 500.f, debrisHi = 3500.f;
    float drive = 2.f;
    float t60 = 2.2f, wet = 0.35f, tail = 1.f;
};

void NormalisePeak(Buf& b, float target) {
    float p = Peak(b);
    if (p > 0.f) Scale(b, target / p);
}

constexpr size_t kLead = 12;

Buf Explosion(const BoomParams& p, Rng& rng) {
    const size_t n = Samples(p.len);
    Buf core(n, 0.f), rumble(n, 0.f), debris(n, 0.f);
    Sine boom;
    Svf blast, crackHp(600.f, 0.7f), rumbleLp1(p.rumbleCut, 0.7f), rumbleLp2(p.rumbleCut * 1.5f, 0.7f);
    Drift roll(rng, 5.f);
    for (size_t i = kLead; i < n; ++i) {
        float t = Time(i - kLead);
        if ((i & 7) == 0) blast.Set(Glide(p.blastCut0, p.blastCut1, t / p.blastSweep), 0.9f);
        float atk = std::min(1.f, t / 0.003f);
        float nz = rng.Bi();
        float y =
            p.boomGain * boom.Tick(Glide(p.boomF0, p.boomF1, t / p.boomSweep)) * std::exp(-t / p.boomTau);
        y += p.blastGain * 3.f * blast.Lp(nz) * std::exp(-t / p.blastTau);
        core[i] = Saturate(atk * y, p.drive) + p.crackGain * crackHp.Hp(nz) * std::exp(-t / 0.004f);
        float swell = (1.f - std::exp(-t / 0.08f)) * std::exp(-t / p.rumbleTau);
        // Drawn one by one, noise first: the order in which this sound was first made.
        const float noise = rng.Bi();
        const float rolling = roll.Tick();
        rumble[i] = rumbleLp2.Lp(rumbleLp1.Lp(noise)) * swell * (0.7f + 0.3f * rolling);
    }
    NormalisePeak(rumble, p.rumbleGain);
    for (int k = 0; k < p.debris; ++k) {
        // Most debris lands soon after the blast; a few pieces keep pattering down.
        float at = 0.12f + p.debrisSpan * std::pow(rng.Uni(), 1.7f);
        float dur = rng.Range(0.003f, 0.025f);
        float gain = p.debrisGain * rng.Range(0.3f, 1.f) * std::exp(-at / (p.debrisSpan * 0.6f));
        Svf bp(rng.Range(p.debrisLo, p.debrisHi), 2.f);
        size_t s0 = Samples(at), m = Samples(dur * 4.f);
        for (size_t j = 0; j < m && s0 + j < n; ++j) {
            float t = Time(j);
            debris[s0 + j] +=
                gain * EndFade(j, m) * std::min(1.f, t / 0.0005f) * std::exp(-t / dur) * bp.Bp(rng.Bi());
        }
    }
    for (size_t i = 0; i < n; ++i) core[i] += rumble[i] + debris[i];
    Fade(core, 0.f, p.len * 0.3f);
    AddReverb(core, p.t60, 1800.f, p.wet, p.tail);
    return core;
}

}  // namespace

// A phone speaker plays nothing under about 150 Hz, so a boom that lives down there is heard as a click
// and a hiss. Saturating the low end grows its harmonics into 150-400 Hz, where the body is heard, and
// the deepest sub is thinned out.
void GiveBody(Buf& b, float amount) {
    Buf low = b;
    LowPass(low, 130.f);
    for (float& v : low) v = Saturate(v * 3.f, 1.5f);
    HighPass(low, 150.f);
    LowPass(low, 400.f);
    Mix(b, low, 0, amount);
    HighPass(b, 70.f);
    HighPass(b, 70.f);
}

Buf Artillery(Rng& rng, int variant) {
    BoomParams p;
    if (variant == 1) {
        p.len = 3.f;
        p.boomF0 = 55.f;
        p.boomF1 = 27.f;
        p.boomTau = 0.45f;
        p.blastCut0 = 2500.f;
        p.debris = 60;
        p.debrisSpan = 2.f;
    } else if (variant == 2) {
        p.len = 2.8f;
        p.crackGain = 0.8f;
        p.boomF0 = 70.f;
        p.boomF1 = 34.f;
        p.boomTau = 0.3f;
        p.rumbleTau = 1.2f;
        p.rumbleGain = 0.55f;
        p.debris = 35;
    }
    Buf b = Explosion(p, rng);
    GiveBody(b, 1.6f);
    return b;
}

Buf ArtilleryHeavy(Rng& rng) {
    BoomParams p;
    p.len = 4.f;
    p.crackGain = 0.6f;
    p.boomF0 = 45.f;
    p.boomF1 = 20.f;
    p.boomSweep = 0.7f;
    p.boomTau = 0.7f;
    p.blastCut0 = 2000.f;
    p.blastCut1 = 120.f;
    p.blastSweep = 0.9f;
    p.blastTau = 0.5f;
    p.rumbleGain = 0.6f;
    p.rumbleCut = 110.f;
    p.rumbleTau = 1.6f;
    p.debris = 80;
    p.debrisSpan = 2.5f;
    p.debrisLo = 300.f;
    p.debrisHi = 2500.f;
    p.drive = 2.6f;
    p.t60 = 3.f;
    p.wet = 0.45f;
    p.tail = 1.5f;
    Buf b = Explosion(p, rng);
    // The ground heaving a moment after the shell: a second, deeper shove under the first.
    BoomParams shove = p;
    shove.crackGain = 0.f;
    shove.blastGain = 0.3f;
    shove.boomF0 = 32.f;
    shove.boomF1 = 18.f;
    shove.rumbleGain = 0.f;
    shove.debris = 0;
    shove.len = 2.f;
    shove.tail = 0.5f;
    Mix(b, Explosion(shove, rng), Samples(0.07f), 0.6f);
    GiveBody(b, 2.2f);
    return b;
}

Buf Grenade(Rng& rng, int variant) {
    BoomParams p;
    p.len = 1.3f;
    p.crackGain = 0.9f;
    p.boomF0 = variant == 0 ? 95.f : 85.f;
    p.boomF1 = variant == 0 ? 45.f : 40.f;
    p.boomSweep = 0.2f;
    p.boomTau = 0.15f;
    p.blastCut0 = variant == 0 ? 6000.f : 5000.f;
    p.blastCut1 = 400.f;
    p.blastSweep = 0.25f;
    p.blastTau = 0.12f;
    p.rumbleGain = 0.25f;
    p.rumbleTau = 0.4f;
    p.debris = 30;
    p.debrisSpan = 0.8f;
    p.debrisLo = 1200.f;
    p.debrisHi = 5000.f;
    p.t60 = 1.6f;
    p.wet = 0.35f;
    p.tail = 0.7f;
    Buf b = Explosion(p, rng);
    GiveBody(b, 0.6f);
    return b;
}

Buf ArtilleryIncoming(Rng& rng) {
    const float len = 2.3f;
    const size_t n = Samples(len);
    Buf b(n, 0.f);
    Sine tone, over;
    Svf air, rush(900.f, 0.6f);
    Drift wobble(rng, 9.f);
    for (size_t i = 0; i < n; ++i) {
        float t = Time(i);
        float u = t / len;
        // Falling pitch as the shell drops towards the listener, louder as it nears.
        float f = Glide(1500.f, 520.f, std::pow(u, 1.3f)) * (1.f + 0.006f * wobble.Tick());
        if ((i & 15) == 0) air.Set(f, 8.f);
        float level = 0.12f + 0.88f * std::pow(u, 1.5f);
        float y = tone.Tick(f) + 0.12f * over.Tick(2.f * f) + 0.5f * air.Bp(rng.Bi());
        float whoosh = rush.Lp(rng.Bi()) * std::pow(u, 6.f) * 0.6f;
        b[i] = level * y + whoosh;
    }
    // The whistle dies away over its last third of a second instead of stopping: the burst that follows
    // it is a separate sound and may come a moment late.
    Fade(b, 0.15f, 0.35f);
    return b;
}

}  // namespace sfx::synth
