// Measurements of synthesised clips, for the sound tests and the profile command: nobody here can listen.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "sound/Sounds.h"

namespace sfx::analysis {

// Reduces a clip's samples to numbers a test can compare: level, zero crossings, spectrum, pitch
// and attack. ToFloat goes first, calling Settle before it reads the samples and dividing them by
// 32768; the other measurements take the resulting vector. The spectral ones go through
// PowerSpectrum, which windows frames and runs Fft on them, and BinHz must be given the same frame
// length to turn its bins into Hz. Nothing is kept between calls, and empty input gives 0, zeros
// or an empty vector.
inline std::vector<float> ToFloat(const Clip& c, size_t from = 0, size_t count = SIZE_MAX) {
    c.Settle();
    size_t end = std::min(c.samples.size(), count == SIZE_MAX ? c.samples.size() : from + count);
    std::vector<float> out;
    for (size_t i = std::min(from, end); i < end; ++i) out.push_back(float(c.samples[i]) / 32768.f);
    return out;
}

// The sum is a double so that small squares still count after many samples have been added.
inline float Rms(const std::vector<float>& x) {
    if (x.empty()) return 0.f;
    double s = 0;
    for (float v : x) s += double(v) * v;
    return float(std::sqrt(s / double(x.size())));
}

inline float Peak(const std::vector<float>& x) {
    float p = 0.f;
    for (float v : x) p = std::max(p, std::fabs(v));
    return p;
}

// The strict comparison keeps the first of equal peaks. Empty input also gives 0, so check the
// size before indexing with it.
inline size_t PeakIndex(const std::vector<float>& x) {
    size_t k = 0;
    for (size_t i = 0; i < x.size(); ++i)
        if (std::fabs(x[i]) > std::fabs(x[k])) k = i;
    return k;
}

// Crossings per second.
inline float ZeroCrossingRate(const std::vector<float>& x) {
    if (x.size() < 2) return 0.f;
    size_t n = 0;
    // Zero counts as positive, so -0.1, 0, 0.1 is one crossing and 0.1, 0, 0.1 none. A sine
    // crosses twice a cycle: 440 Hz reads about 880.
    for (size_t i = 1; i < x.size(); ++i) n += (x[i - 1] < 0.f) != (x[i] < 0.f);
    return float(n) * float(kSampleRate) / float(x.size());
}

// In-place radix-2 FFT on split real and imaginary parts (plain floats keep Debug builds quick).
inline void Fft(std::vector<float>& re, std::vector<float>& im) {
    // The length must be a power of two, and im as long as re.
    const size_t n = re.size();
    // Bit-reversal reordering: j counts with its carry running down from the top bit. For n = 8, i
    // = 1, 2, 3 gives j = 4, 2, 6; swapping only when i < j keeps a pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(re[i], re[j]), std::swap(im[i], im[j]);
    }
    // Each pass joins pairs of half-length transforms into one of length len. Looping over k
    // outside the blocks computes each sine and cosine once per pass.
    for (size_t len = 2; len <= n; len <<= 1) {
        const size_t half = len / 2;
        for (size_t k = 0; k < half; ++k) {
            float ang = -2.f * std::numbers::pi_v<float> * float(k) / float(len);
            float wr = std::cos(ang), wi = std::sin(ang);
            for (size_t i = k; i < n; i += len) {
                size_t j = i + half;
                float vr = re[j] * wr - im[j] * wi, vi = re[j] * wi + im[j] * wr;
                // The j half is written first because it needs re[i] and im[i] before they change.
                re[j] = re[i] - vr;
                im[j] = im[i] - vi;
                re[i] += vr;
                im[i] += vi;
            }
        }
    }
}

// Power spectrum summed over Hann-windowed frames; bin k is k * kSampleRate / frame Hz.
inline std::vector<double> PowerSpectrum(const std::vector<float>& x, size_t frame = 2048) {
    // Real input mirrors its upper bins, so the lower half is enough.
    std::vector<double> p(frame / 2, 0.0);
    std::vector<float> window(frame), re(frame), im(frame);
    for (size_t i = 0; i < frame; ++i)
        window[i] = 0.5f - 0.5f * std::cos(2.f * std::numbers::pi_v<float> * float(i) / float(frame));
    // Frames overlap by half, where the Hann windows add up to a constant. A tail shorter than a
    // frame is dropped, so input under one frame yields all zeros.
    for (size_t start = 0; start + frame <= x.size(); start += frame / 2) {
        for (size_t i = 0; i < frame; ++i) re[i] = x[start + i] * window[i], im[i] = 0.f;
        Fft(re, im);
        for (size_t k = 0; k < frame / 2; ++k) p[k] += double(re[k]) * re[k] + double(im[k]) * im[k];
    }
    return p;
}

inline float BinHz(size_t k, size_t frame = 2048) {
    return float(k) * float(kSampleRate) / float(frame);
}

// Mean frequency weighted by power: equal power in two bins gives their midpoint. Dividing by the
// total cancels the clip's length and level.
inline float SpectralCentroid(const std::vector<float>& x) {
    auto p = PowerSpectrum(x);
    double num = 0, den = 0;
    for (size_t k = 0; k < p.size(); ++k) {
        num += p[k] * BinHz(k);
        den += p[k];
    }
    return den > 0 ? float(num / den) : 0.f;
}

// Share of the power between lo and hi Hz.
inline float BandFraction(const std::vector<float>& x, float lo, float hi) {
    auto p = PowerSpectrum(x);
    double in = 0, all = 0;
    for (size_t k = 0; k < p.size(); ++k) {
        // The total includes bin 0, so a constant offset lowers the share of bands above it.
        all += p[k];
        if (BinHz(k) >= lo && BinHz(k) <= hi) in += p[k];
    }
    return all > 0 ? float(in / all) : 0.f;
}

// Fundamental by normalised autocorrelation over the loudest 40 ms: good enough for a steady vowel.
inline float Pitch(const std::vector<float>& x, float minHz = 100.f, float maxHz = 900.f) {
    const size_t win = size_t(0.04f * kSampleRate);
    // Two windows are needed: one to compare and room to shift it.
    if (x.size() < win * 2) return 0.f;
    size_t best = 0;
    double bestE = -1;
    for (size_t s = 0; s + win < x.size(); s += win / 4) {
        double e = 0;
        for (size_t i = 0; i < win; ++i) e += double(x[s + i]) * x[s + i];
        if (e > bestE) bestE = e, best = s;
    }
    // High pitches mean short lags: at 44100 Hz, 900 Hz is lag 49 and 100 Hz is lag 441.
    size_t lagMin = size_t(float(kSampleRate) / maxHz), lagMax = size_t(float(kSampleRate) / minHz);
    // Moves the window back so the longest lag stays inside x. This relies on lagMax being below
    // win, which means minHz above 25.
    best = std::min(best, x.size() - win - lagMax - 1);
    double bestR = -1;
    size_t bestLag = 0;
    for (size_t lag = lagMin; lag <= lagMax; ++lag) {
        double r = 0, e0 = 0, e1 = 0;
        for (size_t i = 0; i < win; ++i) {
            r += double(x[best + i]) * x[best + i + lag];
            e0 += double(x[best + i]) * x[best + i];
            e1 += double(x[best + i + lag]) * x[best + i + lag];
        }
        // Dividing by both energies stops a swelling level from favouring longer lags; the tiny
        // term avoids 0 / 0 in silence.
        r /= std::sqrt(e0 * e1) + 1e-12;
        // On a tie the shorter lag wins, as two periods can match as well as one and would read an
        // octave low.
        if (r > bestR) bestR = r, bestLag = lag;
    }
    return bestLag ? float(kSampleRate) / float(bestLag) : 0.f;
}

// Seconds from the start until the signal first reaches half its peak: short for a hit, long for a swell.
inline float AttackTime(const std::vector<float>& x) {
    float half = 0.5f * Peak(x);
    for (size_t i = 0; i < x.size(); ++i)
        if (std::fabs(x[i]) >= half) return float(i) / float(kSampleRate);
    return 0.f;
}

// RMS in consecutive windows: a coarse level envelope.
inline std::vector<float> Envelope(const std::vector<float>& x, float windowSec) {
    // At least one sample, or the loop would never advance. A last partial window is left out.
    const size_t w = std::max<size_t>(1, size_t(windowSec * kSampleRate));
    std::vector<float> env;
    for (size_t s = 0; s + w <= x.size(); s += w)
        env.push_back(Rms({x.begin() + long(s), x.begin() + long(s + w)}));
    return env;
}

}  // namespace sfx::analysis
