// Small DSP toolkit shared by the sound generators: seeded noise, oscillators, envelopes, filters, reverb.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

namespace sfx::dsp {

using Buf = std::vector<float>;

constexpr float kFs = 44100.f;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.f * kPi;

inline size_t Samples(float seconds) {
    return seconds <= 0.f ? 0 : size_t(std::lround(seconds * kFs));
}
inline float Time(size_t i) {
    return float(i) / kFs;
}
inline float MidiHz(float note) {
    return 440.f * std::exp2((note - 69.f) / 12.f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
// Exponential glide: perceptually even for pitch and cutoff sweeps.
inline float Glide(float from, float to, float t) {
    return from * std::pow(to / from, std::clamp(t, 0.f, 1.f));
}

// A local generator so every clip is bit-identical on every run regardless of what else uses randomness.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    float Uni() { return float(Next() >> 40) * (1.f / 16777216.f); }
    float Bi() { return Uni() * 2.f - 1.f; }
    float Range(float lo, float hi) { return lo + (hi - lo) * Uni(); }
    int Int(int lo, int hi) { return lo + int(Next() % uint64_t(hi - lo + 1)); }

private:
    uint64_t state_;
};

// Grows dst as needed, so generators can drop events anywhere without precomputing the length.
inline void Mix(Buf& dst, const Buf& src, size_t at, float gain = 1.f) {
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.f);
    for (size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}
inline void MixAt(Buf& dst, const Buf& src, float seconds, float gain = 1.f) {
    Mix(dst, src, Samples(seconds), gain);
}

inline float Peak(const Buf& b) {
    float p = 0.f;
    for (float v : b) p = std::max(p, std::fabs(v));
    return p;
}

inline void Scale(Buf& b, float g) {
    for (float& v : b) v *= g;
}

// Raised-cosine fades: linear ramps still leave an audible corner on low tones.
inline void Fade(Buf& b, float inSec, float outSec) {
    size_t in = std::min(Samples(inSec), b.size());
    size_t out = std::min(Samples(outSec), b.size());
    for (size_t i = 0; i < in; ++i) b[i] *= 0.5f - 0.5f * std::cos(kPi * float(i) / float(in));
    for (size_t i = 0; i < out; ++i)
        b[b.size() - 1 - i] *= 0.5f - 0.5f * std::cos(kPi * float(i) / float(out));
}

// exp(-t / tau) by repeated multiplication: the same curve without a libm call per sample.
class Decay {
public:
    explicit Decay(float tau) : k_(std::exp(-1.f / (std::max(tau, 1e-5f) * kFs))) {}
    float Tick() {
        float v = v_;
        v_ *= k_;
        return v;
    }

private:
    float k_, v_ = 1.f;
};

// 1 until the last fifth of an n-sample event, then a cosine down to 0: events are cut at a fixed length,
// and without this the cut would be a small click wherever the event lands.
inline float EndFade(size_t i, size_t n) {
    size_t from = n - n / 5;
    if (i < from || n < 5) return 1.f;
    return 0.5f + 0.5f * std::cos(kPi * float(i - from) / float(n - from));
}

inline float OnePoleCoef(float hz) {
    return 1.f - std::exp(-kTwoPi * hz / kFs);
}

class OnePoleLp {
public:
    explicit OnePoleLp(float hz = 1000.f) { Set(hz); }
    void Set(float hz) { a_ = OnePoleCoef(hz); }
    float Tick(float x) { return y_ += a_ * (x - y_); }

private:
    float a_ = 0.f, y_ = 0.f;
};

class OnePoleHp {
public:
    explicit OnePoleHp(float hz = 20.f) : lp_(hz) {}
    void Set(float hz) { lp_.Set(hz); }
    float Tick(float x) { return x - lp_.Tick(x); }

private:
    OnePoleLp lp_;
};

// Topology-preserving state-variable filter: stays stable while its cutoff is swept, which formants and
// explosion sweeps need.
class Svf {
public:
    struct Out {
        float lp, bp, hp;
    };
    Svf() { Set(1000.f, 0.707f); }
    Svf(float hz, float q) { Set(hz, q); }
    void Set(float hz, float q) {
        hz = std::clamp(hz, 10.f, 0.45f * kFs);
        g_ = std::tan(kPi * hz / kFs);
        k_ = 1.f / std::max(q, 0.05f);
        a1_ = 1.f / (1.f + g_ * (g_ + k_));
        a2_ = g_ * a1_;
        a3_ = g_ * a2_;
    }
    // bp is scaled to unity gain at the centre so formant levels stay independent of their bandwidth.
    Out Tick(float x) {
        float v3 = x - ic2_;
        float v1 = a1_ * ic1_ + a2_ * v3;
        float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.f * v1 - ic1_;
        ic2_ = 2.f * v2 - ic2_;
        return {v2, k_ * v1, x - k_ * v1 - v2};
    }
    float Lp(float x) { return Tick(x).lp; }
    float Bp(float x) { return Tick(x).bp; }
    float Hp(float x) { return Tick(x).hp; }

private:
    float g_ = 0.f, k_ = 1.f, a1_ = 0.f, a2_ = 0.f, a3_ = 0.f;
    float ic1_ = 0.f, ic2_ = 0.f;
};

// Band-limited sawtooth: a naive one aliases badly at brass pitches with a bright filter.
class Saw {
public:
    explicit Saw(float phase = 0.f) : phase_(phase) {}
    float Tick(float hz) {
        float dt = std::clamp(hz / kFs, 0.f, 0.45f);
        phase_ += dt;
        if (phase_ >= 1.f) phase_ -= 1.f;
        return 2.f * phase_ - 1.f - Blep(phase_, dt);
    }

private:
    static float Blep(float t, float dt) {
        if (dt <= 0.f) return 0.f;
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1.f;
        }
        if (t > 1.f - dt) {
            t = (t - 1.f) / dt;
            return t * t + t + t + 1.f;
        }
        return 0.f;
    }
    float phase_;
};

class Sine {
public:
    explicit Sine(float phase = 0.f) : phase_(phase) {}
    float Tick(float hz) {
        float v = std::sin(kTwoPi * phase_);
        phase_ += hz / kFs;
        phase_ -= std::floor(phase_);
        return v;
    }

private:
    float phase_;
};

// Slowly wandering random value in [-1, 1] (smoothly interpolated random points): jitter, rolling rumble,
// whistle pea flutter.
class Drift {
public:
    Drift(Rng& rng, float hz) : rng_(rng), step_(std::max(hz, 0.01f) / kFs), a_(rng.Bi()), b_(rng.Bi()) {}
    float Tick() {
        pos_ += step_;
        if (pos_ >= 1.f) {
            pos_ -= 1.f;
            a_ = b_;
            b_ = rng_.Bi();
        }
        float w = pos_ * pos_ * (3.f - 2.f * pos_);
        return a_ + (b_ - a_) * w;
    }

private:
    Rng& rng_;
    float step_, pos_ = 0.f, a_, b_;
};

class Delay {
public:
    explicit Delay(size_t len) : buf_(std::max<size_t>(len, 1), 0.f) {}
    float Read() const { return buf_[pos_]; }
    void Write(float v) {
        buf_[pos_] = v;
        if (++pos_ == buf_.size()) pos_ = 0;
    }

private:
    Buf buf_;
    size_t pos_ = 0;
};

// Schroeder-style reverb (damped parallel combs into series allpasses). Comb gains come from the wanted
// decay time, so callers think in seconds rather than feedback values.
class Reverb {
public:
    Reverb(float t60, float dampHz, float size = 1.f) {
        static constexpr int kCombs[] = {1103, 1201, 1307, 1409, 1499, 1601};
        static constexpr int kPasses[] = {557, 443, 347, 229};
        for (int d : kCombs) {
            size_t len = size_t(float(d) * size);
            combs_.push_back({Delay(len), OnePoleLp(dampHz),
                              std::pow(10.f, -3.f * float(len) / (kFs * std::max(t60, 0.05f)))});
        }
        for (int d : kPasses) passes_.emplace_back(size_t(float(d) * size));
    }
    float Tick(float x) {
        float sum = 0.f;
        for (auto& c : combs_) {
            float y = c.line.Read();
            c.line.Write(x + c.damp.Tick(y) * c.gain);
            sum += y;
        }
        float y = sum / float(combs_.size());
        for (auto& p : passes_) {
            float d = p.Read();
            float in = y + d * 0.5f;
            p.Write(in);
            y = d - in * 0.5f;
        }
        return y;
    }

private:
    struct Comb {
        Delay line;
        OnePoleLp damp;
        float gain;
    };
    std::vector<Comb> combs_;
    std::vector<Delay> passes_;
};

// Appends a reverb tail: the dry signal stays, the wet one is added and the buffer lengthened by tailSec.
inline void AddReverb(Buf& b, float t60, float dampHz, float wet, float tailSec, float size = 1.f) {
    Reverb rv(t60, dampHz, size);
    b.resize(b.size() + Samples(tailSec), 0.f);
    for (float& v : b) v += wet * rv.Tick(v);
}

// A discrete reflection off a distant surface: delayed, duller and quieter each time.
inline void AddEcho(Buf& b, float delaySec, float gain, float lpHz) {
    size_t d = Samples(delaySec);
    Buf echo(b.size(), 0.f);
    Svf lp(lpHz, 0.6f);
    for (size_t i = 0; i < b.size(); ++i) echo[i] = lp.Lp(b[i]);
    Mix(b, echo, d, gain);
}

inline void RemoveDc(Buf& b, float hz = 20.f) {
    OnePoleHp hp(hz);
    for (float& v : b) v = hp.Tick(v);
}

inline void LowPass(Buf& b, float hz, float q = 0.707f) {
    Svf f(hz, q);
    for (float& v : b) v = f.Lp(v);
}

inline void HighPass(Buf& b, float hz, float q = 0.707f) {
    Svf f(hz, q);
    for (float& v : b) v = f.Hp(v);
}

// Soft saturation: gives low booms harmonics that small speakers can still reproduce.
inline float Saturate(float x, float drive) {
    return std::tanh(x * drive) / std::tanh(drive);
}

}  // namespace sfx::dsp
