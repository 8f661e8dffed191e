// Loudness as a listener hears it: K-weighted, gated loudness (LUFS) and oversampled true peak (dBTP).
#pragma once
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace sfx::loudness {

constexpr double kSilence = -200.0;  // LUFS or dB reported for digital silence

inline double Db(double amplitude) {
    return amplitude > 0 ? 20.0 * std::log10(amplitude) : kSilence;
}

// The two K-weighting stages (a high shelf for the head, a high pass for the low end), derived for any
// rate from the analogue prototype so they match the 48 kHz reference table.
class KWeighting {
public:
    explicit KWeighting(double fs) {
        const double pi = std::numbers::pi;
        {
            const double f0 = 1681.974450955533, g = 3.999843853973347, q = 0.7071752369554196;
            const double k = std::tan(pi * f0 / fs), vh = std::pow(10.0, g / 20.0);
            const double vb = std::pow(vh, 0.4996667741545416), a0 = 1.0 + k / q + k * k;
            s1_ = {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                   2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
        }
        {
            const double f0 = 38.13547087602444, q = 0.5003270373238773;
            const double k = std::tan(pi * f0 / fs), a0 = 1.0 + k / q + k * k;
            s2_ = {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
        }
    }
    double operator()(double x) { return Step(s2_, Step(s1_, x)); }

private:
    struct Stage {
        double b0, b1, b2, a1, a2;
        double z1 = 0, z2 = 0;
    };
    static double Step(Stage& s, double x) {
        double y = s.b0 * x + s.z1;
        s.z1 = s.b1 * x - s.a1 * y + s.z2;
        s.z2 = s.b2 * x - s.a2 * y;
        return y;
    }
    Stage s1_, s2_;
};

struct Measure {
    double integrated = kSilence;    // LUFS, gated
    double momentaryMax = kSilence;  // LUFS, loudest 400 ms window
    double truePeak = kSilence;      // dBTP
    double samplePeak = kSilence;    // dBFS
    std::vector<double> momentary;   // LUFS of each 400 ms window, 100 ms apart
};

// Mean-square loudness of one channel's blocks: 400 ms windows every 100 ms. A clip shorter than a window
// is measured as if silence followed it, the way a meter hears a single shot.
inline std::vector<double> BlockPowers(const std::vector<float>& x, double fs) {
    KWeighting k(fs);
    const size_t win = size_t(std::lround(0.4 * fs)), hop = size_t(std::lround(0.1 * fs));
    std::vector<double> sq(std::max(x.size(), win));
    for (size_t i = 0; i < sq.size(); ++i) {
        double y = k(i < x.size() ? x[i] : 0.f);
        sq[i] = y * y;
    }
    std::vector<double> powers;
    double sum = 0;
    for (size_t i = 0; i < win; ++i) sum += sq[i];
    for (size_t start = 0;; start += hop) {
        powers.push_back(std::max(0.0, sum) / double(win));
        if (start + hop + win > sq.size()) break;
        for (size_t i = 0; i < hop; ++i) sum += sq[start + win + i] - sq[start + i];
    }
    return powers;
}

inline double PowerToLufs(double p) {
    return p > 0 ? -0.691 + 10.0 * std::log10(p) : kSilence;
}

// Gated integrated loudness: blocks under -70 LUFS are dropped, then blocks 10 LU under the rest.
inline double Integrated(const std::vector<double>& powers) {
    double sum = 0;
    size_t n = 0;
    for (double p : powers)
        if (PowerToLufs(p) > -70.0) sum += p, ++n;
    if (n == 0) return kSilence;
    const double relative = PowerToLufs(sum / double(n)) - 10.0;
    sum = 0, n = 0;
    for (double p : powers)
        if (PowerToLufs(p) > -70.0 && PowerToLufs(p) > relative) sum += p, ++n;
    return n ? PowerToLufs(sum / double(n)) : kSilence;
}

// The largest magnitude of the signal between its samples: four-times oversampled through a windowed
// sinc, as a converter would reconstruct it.
inline double TruePeak(const std::vector<float>& x) {
    constexpr int kPhases = 4, kTaps = 12;  // per phase
    static const std::vector<double> kFir = [] {
        std::vector<double> h(kPhases * kTaps);
        const double pi = std::numbers::pi;
        for (int i = 0; i < kPhases * kTaps; ++i) {
            double t = (double(i) - (kPhases * kTaps - 1) / 2.0) / kPhases;
            double sinc = t == 0 ? 1.0 : std::sin(pi * t) / (pi * t);
            double w = 0.5 - 0.5 * std::cos(2 * pi * (i + 0.5) / (kPhases * kTaps));
            h[size_t(i)] = sinc * w;
        }
        return h;
    }();
    double peak = 0;
    for (size_t n = 0; n < x.size() + kTaps; ++n) {
        for (int ph = 0; ph < kPhases; ++ph) {
            double acc = 0;
            for (int t = 0; t < kTaps; ++t) {
                long idx = long(n) - t;
                if (idx < 0 || size_t(idx) >= x.size()) continue;
                acc += kFir[size_t(t * kPhases + ph)] * x[size_t(idx)];
            }
            peak = std::max(peak, std::fabs(acc));
        }
    }
    for (float v : x) peak = std::max(peak, double(std::fabs(v)));
    return Db(peak);
}

inline Measure Analyse(const std::vector<float>& x, double fs) {
    Measure m;
    std::vector<double> powers = BlockPowers(x, fs);
    for (double p : powers) {
        m.momentary.push_back(PowerToLufs(p));
        m.momentaryMax = std::max(m.momentaryMax, m.momentary.back());
    }
    m.integrated = Integrated(powers);
    m.truePeak = TruePeak(x);
    float sp = 0;
    for (float v : x) sp = std::max(sp, std::fabs(v));
    m.samplePeak = Db(sp);
    return m;
}

}  // namespace sfx::loudness
