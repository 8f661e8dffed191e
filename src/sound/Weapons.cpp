// Gunshots, the cannon and mortar reports, the mechanical reload sequences and the survival player's guns.
#include <algorithm>
#include <cmath>

#include "sound/Synth.h"

namespace sfx::synth {

using namespace dsp;

namespace {

struct ShotParams {
    float len = 0.4f;
    float crack = 0.9f;  // supersonic bullet N-wave; zero for slow pistol rounds and mortars
    float crackMs = 0.5f;
    float blastGain = 2.f;  // bright muzzle blast whose cutoff drops quickly
    float blastTau = 0.015f;
    float blastCut0 = 8000.f, blastCut1 = 2500.f, blastSweep = 0.05f;
    float bodyGain = 1.f;  // the duller bulk of the blast
    float bodyTau = 0.04f;
    float bodyCut = 1500.f;
    float thumpGain = 0.3f;  // low pressure thump felt more than heard
    float thumpF0 = 150.f, thumpF1 = 70.f, thumpSweep = 0.06f, thumpTau = 0.025f;
    float tubeGain = 0.f, tubeHz = 190.f;  // ringing of a mortar tube
    float drive = 1.2f;
};

// Leaves a few samples of silence in front so the clip's edge fade cannot blunt the crack.
constexpr size_t kLead = 12;

Buf ShotDry(const ShotParams& given, Rng& rng) {
    // No two rounds go off quite alike: each take of a weapon differs a little in its blast and thump.
    ShotParams p = given;
    const float tauScale = rng.Range(0.85f, 1.15f);
    const float cutScale = rng.Range(0.85f, 1.15f);
    const float thumpScale = rng.Range(0.9f, 1.1f);
    p.blastTau *= tauScale;
    p.bodyCut *= cutScale;
    p.thumpF0 *= thumpScale;
    p.thumpF1 *= thumpScale;
    const size_t n = Samples(p.len) + kLead;
    Buf b(n, 0.f);
    if (p.crack > 0.f) {
        size_t m = std::max<size_t>(4, Samples(p.crackMs / 1000.f));
        for (size_t j = 0; j < m && kLead + j < n; ++j)
            b[kLead + j] += p.crack * (1.f - 2.f * float(j) / float(m - 1));
    }
    Svf blast, body(p.bodyCut, 0.7f), tube(p.tubeHz, 5.f);
    Sine thump(0.f);
    for (size_t i = 0; i + kLead < n; ++i) {
        float t = Time(i);
        if ((i & 7) == 0) blast.Set(Glide(p.blastCut0, p.blastCut1, t / p.blastSweep), 0.8f);
        float atk = std::min(1.f, t / 0.0004f);
        float nz = rng.Bi();
        float y = p.blastGain * blast.Lp(nz) * std::exp(-t / p.blastTau);
        y += p.bodyGain * body.Lp(nz) * std::exp(-t / p.bodyTau);
        y += p.thumpGain * thump.Tick(Glide(p.thumpF0, p.thumpF1, t / p.thumpSweep)) *
             std::exp(-t / p.thumpTau);
        if (p.tubeGain > 0.f) y += p.tubeGain * tube.Bp(nz) * std::exp(-t / (p.bodyTau * 1.5f));
        b[kLead + i] += Saturate(atk * y, p.drive);
    }
    return b;
}

ShotParams RifleParams() {
    return {};
}

// A struck metal piece: a tick of excitation ringing a few close modes.
void Clack(Buf& out, float at, float gain, float centre, float tau, Rng& rng) {
    const size_t start = Samples(at);
    const size_t n = Samples(tau * 7.f);
    if (out.size() < start + n) out.resize(start + n, 0.f);
    struct Mode {
        float hz, amp, tau, phase;
    };
    Mode modes[5];
    for (auto& m : modes)
        m = {centre * rng.Range(0.55f, 1.9f), rng.Range(0.3f, 1.f), tau * rng.Range(0.4f, 1.2f),
             rng.Uni() * kTwoPi};
    Svf hp(centre * 0.7f, 0.7f);
    for (size_t i = 0; i < n; ++i) {
        float t = Time(i);
        float y = 0.f;
        for (auto& m : modes) y += m.amp * std::exp(-t / m.tau) * std::sin(kTwoPi * m.hz * t + m.phase);
        y = 0.35f * y + 0.9f * hp.Hp(rng.Bi()) * std::exp(-t / 0.0012f);
        out[start + i] += gain * EndFade(i, n) * std::min(1.f, t / 0.0003f) * y;
    }
}

// A low knock of the stock and body taking the blow.
void Thunk(Buf& out, float at, float gain, float hz, Rng& rng) {
    const size_t start = Samples(at);
    const size_t n = Samples(0.12f);
    if (out.size() < start + n) out.resize(start + n, 0.f);
    Sine s;
    OnePoleLp lp(700.f);
    for (size_t i = 0; i < n; ++i) {
        float t = Time(i);
        float y = s.Tick(hz * (1.f + 0.3f * std::exp(-t / 0.01f))) * std::exp(-t / 0.025f);
        y += 0.6f * lp.Tick(rng.Bi()) * std::exp(-t / 0.01f);
        out[start + i] += gain * EndFade(i, n) * std::min(1.f, t / 0.0008f) * y;
    }
}

// Friction of a bolt or magazine sliding in its guide: scratchy band noise rising in pitch as it travels.
void Slide(Buf& out, float at, float dur, float gain, float centre, Rng& rng) {
    const size_t start = Samples(at);
    const size_t n = Samples(dur);
    if (out.size() < start + n) out.resize(start + n, 0.f);
    Svf bp;
    Drift scratch(rng, 90.f);
    for (size_t i = 0; i < n; ++i) {
        float t = Time(i) / dur;
        if ((i & 15) == 0) bp.Set(centre * (1.f + 0.35f * t), 2.5f);
        float env = std::sqrt(std::sin(kPi * t));
        float grit = 0.55f + 0.45f * scratch.Tick();
        out[start + i] += gain * EndFade(i, n) * env * grit * bp.Bp(rng.Bi());
    }
}

// Belt links or cartridges clattering: many small clacks bunched early in the span.
void Rattle(Buf& out, float at, float dur, int count, float gain, Rng& rng) {
    for (int k = 0; k < count; ++k) {
        float u = rng.Uni();
        // Drawn one by one, last argument first: the order in which this sound was first made.
        const float tau = rng.Range(0.004f, 0.01f);
        const float centre = rng.Range(2000.f, 5000.f);
        const float level = gain * rng.Range(0.3f, 1.f);
        Clack(out, at + dur * u, level, centre, tau, rng);
    }
}

void Finish(Buf& b, float t60, float wet, float tail) {
    AddReverb(b, t60, 3000.f, wet, tail, 0.6f);
}

}  // namespace

Buf Rifle(Rng& rng) {
    Buf b = ShotDry(RifleParams(), rng);
    AddEcho(b, 0.11f, 0.18f, 2500.f);
    AddReverb(b, 1.2f, 3500.f, 0.35f, 0.55f);
    return b;
}

Buf Pistol(Rng& rng) {
    ShotParams p;
    p.len = 0.25f;
    p.crack = 0.f;
    p.blastTau = 0.009f;
    p.blastCut0 = 6000.f;
    p.blastCut1 = 2200.f;
    p.bodyCut = 1800.f;
    p.bodyTau = 0.025f;
    p.thumpF0 = 230.f;
    p.thumpF1 = 110.f;
    p.thumpTau = 0.015f;
    p.thumpGain = 0.25f;
    Buf b = ShotDry(p, rng);
    AddReverb(b, 0.8f, 3500.f, 0.3f, 0.4f);
    return b;
}

Buf Sniper(Rng& rng) {
    ShotParams p;
    p.len = 0.35f;
    p.crack = 1.4f;
    p.crackMs = 0.35f;
    p.blastTau = 0.012f;
    p.blastCut0 = 12000.f;
    p.blastCut1 = 3500.f;
    p.bodyTau = 0.035f;
    p.thumpF0 = 130.f;
    p.thumpF1 = 60.f;
    Buf b = ShotDry(p, rng);
    // Reflections off distant ground and woods: the long, lonely tail that marks a sniper.
    Buf dry = b;
    static constexpr float kDelays[] = {0.19f, 0.43f, 0.71f, 1.02f};
    static constexpr float kGains[] = {0.38f, 0.26f, 0.17f, 0.1f};
    static constexpr float kCuts[] = {2800.f, 1600.f, 1000.f, 700.f};
    for (int k = 0; k < 4; ++k) {
        Buf e = dry;
        LowPass(e, kCuts[k]);
        Mix(b, e, Samples(kDelays[k]), kGains[k]);
    }
    AddReverb(b, 1.6f, 3000.f, 0.3f, 0.8f);
    return b;
}

Buf MachineGun(Rng& rng) {
    Buf b;
    const int shots = 4;
    const float interval = 0.088f;
    for (int k = 0; k < shots; ++k) {
        ShotParams p = RifleParams();
        p.len = 0.3f;
        p.crack = rng.Range(0.75f, 0.95f);
        p.thumpF0 = rng.Range(135.f, 160.f);
        p.bodyTau = 0.045f;
        float at = interval * float(k) + rng.Range(0.f, 0.004f);
        // Drawn one by one, last argument first: the order in which this sound was first made.
        const float level = rng.Range(0.85f, 1.f);
        const Buf shot = ShotDry(p, rng);
        Mix(b, shot, Samples(at), level);
        // The lock cycling between rounds.
        Clack(b, at + 0.045f, 0.08f, 2600.f, 0.01f, rng);
    }
    AddEcho(b, 0.12f, 0.16f, 2200.f);
    AddReverb(b, 1.2f, 3500.f, 0.35f, 0.6f);
    return b;
}

Buf Cannon(Rng& rng) {
    ShotParams p;
    p.len = 1.2f;
    p.crack = 1.2f;
    p.crackMs = 1.2f;
    p.blastGain = 2.5f;
    p.blastTau = 0.04f;
    p.blastCut0 = 5000.f;
    p.blastCut1 = 400.f;
    p.blastSweep = 0.15f;
    p.bodyGain = 1.5f;
    p.bodyTau = 0.15f;
    p.bodyCut = 500.f;
    p.thumpGain = 1.f;
    p.thumpF0 = 75.f;
    p.thumpF1 = 38.f;
    p.thumpSweep = 0.25f;
    p.thumpTau = 0.2f;
    p.drive = 1.3f;
    Buf b = ShotDry(p, rng);
    AddEcho(b, 0.35f, 0.25f, 1200.f);
    AddReverb(b, 2.2f, 2000.f, 0.45f, 1.4f);
    GiveBody(b, 1.6f);
    return b;
}

Buf Mortar(Rng& rng) {
    ShotParams p;
    p.len = 0.8f;
    p.crack = 0.f;
    p.blastGain = 0.5f;
    p.blastTau = 0.02f;
    p.blastCut0 = 1500.f;
    p.blastCut1 = 300.f;
    p.bodyGain = 0.8f;
    p.bodyCut = 400.f;
    p.bodyTau = 0.08f;
    p.thumpGain = 1.2f;
    p.thumpF0 = 120.f;
    p.thumpF1 = 55.f;
    p.thumpSweep = 0.08f;
    p.thumpTau = 0.12f;
    p.tubeGain = 0.5f;
    p.tubeHz = 190.f;
    Buf b = ShotDry(p, rng);
    AddReverb(b, 1.3f, 2000.f, 0.3f, 0.8f);
    GiveBody(b, 1.6f);
    return b;
}

Buf ReloadShort(Rng& rng) {
    Buf b;
    Clack(b, 0.02f, 0.5f, 2500.f, 0.015f, rng);  // bolt handle up
    Slide(b, 0.07f, 0.12f, 0.25f, 3000.f, rng);  // bolt drawn back
    Clack(b, 0.19f, 0.9f, 3200.f, 0.02f, rng);   // hits its stop
    Slide(b, 0.28f, 0.1f, 0.25f, 3400.f, rng);   // pushed home
    Clack(b, 0.39f, 1.f, 2800.f, 0.02f, rng);    // round chambered
    Thunk(b, 0.39f, 0.5f, 180.f, rng);
    Clack(b, 0.48f, 0.6f, 3800.f, 0.012f, rng);  // handle down
    Finish(b, 0.35f, 0.15f, 0.08f);
    return b;
}

Buf ReloadMedium(Rng& rng) {
    Buf b;
    Clack(b, 0.03f, 0.5f, 4000.f, 0.01f, rng);  // catch released
    Slide(b, 0.06f, 0.15f, 0.3f, 1800.f, rng);  // magazine drawn out
    Clack(b, 0.22f, 0.4f, 1500.f, 0.02f, rng);
    Slide(b, 0.52f, 0.12f, 0.3f, 2000.f, rng);  // fresh magazine pushed in
    Clack(b, 0.66f, 1.f, 2200.f, 0.02f, rng);
    Thunk(b, 0.66f, 0.6f, 150.f, rng);
    Slide(b, 0.8f, 0.09f, 0.25f, 3000.f, rng);  // bolt pulled
    Clack(b, 0.9f, 0.8f, 3000.f, 0.018f, rng);
    Clack(b, 1.03f, 1.f, 2600.f, 0.02f, rng);  // and let fly home
    Thunk(b, 1.03f, 0.5f, 170.f, rng);
    Finish(b, 0.35f, 0.15f, 0.1f);
    return b;
}

Buf ReloadLong(Rng& rng) {
    Buf b;
    Clack(b, 0.05f, 0.5f, 3500.f, 0.01f, rng);  // cover latch
    Clack(b, 0.16f, 0.7f, 1800.f, 0.03f, rng);  // cover swung open
    Slide(b, 0.2f, 0.18f, 0.12f, 900.f, rng);
    Rattle(b, 0.4f, 0.45f, 24, 0.25f, rng);  // spent belt pulled free
    Rattle(b, 1.f, 0.5f, 30, 0.3f, rng);     // new belt laid on the feed tray
    Clack(b, 1.55f, 0.7f, 2400.f, 0.02f, rng);
    Clack(b, 1.75f, 1.f, 1800.f, 0.03f, rng);  // cover slammed shut
    Thunk(b, 1.75f, 0.8f, 120.f, rng);
    Slide(b, 1.98f, 0.12f, 0.3f, 2600.f, rng);  // charging handle back
    Clack(b, 2.11f, 0.8f, 3000.f, 0.02f, rng);
    Clack(b, 2.3f, 1.f, 2600.f, 0.022f, rng);  // and forward
    Thunk(b, 2.3f, 0.6f, 160.f, rng);
    Finish(b, 0.35f, 0.15f, 0.1f);
    return b;
}

// The survival player's own guns: shots that carry their bolt or pump cycle (a one-shot gun is ready
// again when its sound ends) and the hand reloads of a revolver, a rifle's stripper clip and shotgun shells.
namespace {

// A bolt worked by hand after a shot: up, back, forward, down.
void BoltCycle(Buf& b, float at, Rng& rng) {
    Clack(b, at, 0.5f, 2500.f, 0.015f, rng);
    Slide(b, at + 0.05f, 0.11f, 0.25f, 3000.f, rng);
    Clack(b, at + 0.16f, 0.9f, 3200.f, 0.02f, rng);
    Slide(b, at + 0.24f, 0.09f, 0.25f, 3400.f, rng);
    Clack(b, at + 0.34f, 1.f, 2800.f, 0.02f, rng);
    Thunk(b, at + 0.34f, 0.5f, 180.f, rng);
    Clack(b, at + 0.42f, 0.6f, 3800.f, 0.012f, rng);
}

// The fore-end of a pump gun racked back and pushed home.
void PumpCycle(Buf& b, float at, Rng& rng) {
    Slide(b, at, 0.1f, 0.35f, 1600.f, rng);
    Clack(b, at + 0.1f, 1.f, 1900.f, 0.025f, rng);
    Thunk(b, at + 0.1f, 0.5f, 140.f, rng);
    Slide(b, at + 0.17f, 0.08f, 0.35f, 1800.f, rng);
    Clack(b, at + 0.25f, 1.f, 2200.f, 0.025f, rng);
    Thunk(b, at + 0.25f, 0.6f, 150.f, rng);
}

}  // namespace

Buf RifleBolt(Rng& rng) {
    Buf b = Rifle(rng);
    b.resize(std::max(b.size(), Samples(0.45f)), 0.f);
    BoltCycle(b, 0.45f, rng);
    return b;
}

Buf SniperBolt(Rng& rng) {
    Buf b = Sniper(rng);
    BoltCycle(b, 1.05f, rng);
    return b;
}

Buf Shotgun(Rng& rng) {
    ShotParams p;
    p.len = 0.45f;
    p.crack = 0.f;
    p.blastGain = 2.6f;
    p.blastTau = 0.022f;
    p.blastCut0 = 7000.f;
    p.blastCut1 = 1500.f;
    p.blastSweep = 0.07f;
    p.bodyGain = 1.4f;
    p.bodyTau = 0.06f;
    p.bodyCut = 1100.f;
    p.thumpGain = 0.7f;
    p.thumpF0 = 110.f;
    p.thumpF1 = 55.f;
    p.thumpTau = 0.05f;
    p.drive = 1.4f;
    Buf b = ShotDry(p, rng);
    AddEcho(b, 0.12f, 0.2f, 2000.f);
    AddReverb(b, 1.1f, 3000.f, 0.3f, 0.4f);
    PumpCycle(b, 0.5f, rng);
    return b;
}

Buf MachinePistol(Rng& rng) {
    ShotParams p;
    p.len = 0.16f;
    p.crack = 0.f;
    p.blastTau = 0.007f;
    p.blastCut0 = 6500.f;
    p.blastCut1 = 2600.f;
    p.bodyCut = 1900.f;
    p.bodyTau = 0.02f;
    p.thumpF0 = 240.f;
    p.thumpF1 = 120.f;
    p.thumpTau = 0.012f;
    p.thumpGain = 0.22f;
    Buf b = ShotDry(p, rng);
    Clack(b, 0.04f, 0.08f, 2800.f, 0.008f, rng);  // the bolt flying back and home
    AddReverb(b, 0.6f, 3500.f, 0.25f, 0.2f);
    return b;
}

Buf AutoRifle(Rng& rng) {
    ShotParams p = RifleParams();
    p.len = 0.25f;
    p.crack = 0.85f;
    p.bodyTau = 0.04f;
    Buf b = ShotDry(p, rng);
    Clack(b, 0.06f, 0.1f, 2400.f, 0.012f, rng);
    AddEcho(b, 0.1f, 0.14f, 2400.f);
    AddReverb(b, 0.9f, 3500.f, 0.3f, 0.3f);
    return b;
}

Buf ReloadRevolver(Rng& rng) {
    Buf b;
    Clack(b, 0.03f, 0.6f, 3600.f, 0.012f, rng);  // latch
    Clack(b, 0.12f, 0.8f, 2000.f, 0.03f, rng);   // the frame breaks open
    Rattle(b, 0.22f, 0.22f, 6, 0.35f, rng);      // spent cases thrown out
    for (int k = 0; k < 6; ++k) {
        // Drawn one by one: the order in which this sound was first made.
        const float centre = rng.Range(3000.f, 4200.f);
        Clack(b, 0.55f + 0.13f * float(k), 0.45f, centre, 0.01f, rng);  // a round into its chamber
    }
    Clack(b, 1.42f, 1.f, 2400.f, 0.025f, rng);  // snapped shut
    Thunk(b, 1.42f, 0.5f, 170.f, rng);
    Finish(b, 0.3f, 0.12f, 0.08f);
    return b;
}

Buf ReloadStripper(Rng& rng) {
    Buf b;
    Clack(b, 0.03f, 0.5f, 2500.f, 0.015f, rng);  // bolt up
    Slide(b, 0.08f, 0.12f, 0.25f, 3000.f, rng);  // and back
    Clack(b, 0.2f, 0.9f, 3200.f, 0.02f, rng);
    Clack(b, 0.45f, 0.7f, 2200.f, 0.02f, rng);  // the clip set in its guide
    Slide(b, 0.6f, 0.35f, 0.35f, 1500.f, rng);  // five rounds thumbed down
    Rattle(b, 0.6f, 0.35f, 5, 0.3f, rng);
    Clack(b, 1.05f, 0.4f, 4200.f, 0.01f, rng);  // the empty clip flicked away
    Slide(b, 1.2f, 0.1f, 0.25f, 3400.f, rng);   // bolt home
    Clack(b, 1.31f, 1.f, 2800.f, 0.02f, rng);
    Thunk(b, 1.31f, 0.5f, 180.f, rng);
    Clack(b, 1.4f, 0.6f, 3800.f, 0.012f, rng);  // and down
    Finish(b, 0.35f, 0.15f, 0.08f);
    return b;
}

Buf ReloadShotgun(Rng& rng) {
    Buf b;
    for (int k = 0; k < 6; ++k) {
        const float at = 0.05f + 0.36f * float(k);
        Slide(b, at, 0.12f, 0.3f, 1300.f, rng);          // a shell pushed into the tube
        Clack(b, at + 0.12f, 0.6f, 1700.f, 0.02f, rng);  // and past the latch
    }
    PumpCycle(b, 2.3f, rng);
    Finish(b, 0.35f, 0.15f, 0.08f);
    return b;
}

}  // namespace sfx::synth
