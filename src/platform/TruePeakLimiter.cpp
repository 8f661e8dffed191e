// The look-ahead true-peak limiter: an oversampled detector, a held and smoothed gain, a delayed signal.
#include "platform/TruePeakLimiter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr float kLookAhead = 0.0015f;  // seconds: long enough to ramp down without a click
constexpr float kRelease = 0.08f;      // seconds: time constant of the recovery after a peak
// The detector aims a little under the ceiling: its four-times oversampling can miss the very top of an
// inter-sample peak by a few hundredths of a decibel.
constexpr float kTarget = 0.8710f;      // -1.2 dBTP
constexpr int kPhases = 4, kTaps = 12;  // the detector's interpolator: points per sample, taps per point

const std::vector<float>& Interpolator() {
    static const std::vector<float> h = [] {
        std::vector<float> v(kPhases * kTaps);
        const double pi = std::numbers::pi;
        for (int i = 0; i < kPhases * kTaps; ++i) {
            double t = (double(i) - (kPhases * kTaps - 1) / 2.0) / kPhases;
            double sinc = t == 0 ? 1.0 : std::sin(pi * t) / (pi * t);
            double w = 0.5 - 0.5 * std::cos(2 * pi * (i + 0.5) / (kPhases * kTaps));
            v[size_t(i)] = float(sinc * w);
        }
        return v;
    }();
    return h;
}
}  // namespace

TruePeakLimiter::TruePeakLimiter(int sampleRate) {
    const size_t ramp = std::max<size_t>(1, size_t(std::lround(kLookAhead * float(sampleRate))));
    history_.assign(kTaps, 0.f);
    // A sample reaches the detector's interpolated points over the next kTaps inputs, so the hold spans
    // the ramp and those; the delay puts every one of them inside each hold that the ramp averages.
    window_ = ramp + kTaps;
    delay_.assign(ramp + kTaps - 2, 0.f);
    box_.assign(ramp, 1.f);
    boxSum_ = double(ramp);
    releaseCoef_ = 1.f - std::exp(-1.f / (kRelease * float(sampleRate)));
}

float TruePeakLimiter::Detect(float in) {
    history_[historyAt_] = in;
    const std::vector<float>& h = Interpolator();
    float peak = std::fabs(in);
    for (int ph = 0; ph < kPhases; ++ph) {
        float acc = 0;
        for (int t = 0; t < kTaps; ++t)
            acc += h[size_t(t * kPhases + ph)] * history_[(historyAt_ + kTaps - size_t(t)) % kTaps];
        peak = std::max(peak, std::fabs(acc));
    }
    historyAt_ = (historyAt_ + 1) % kTaps;
    return peak;
}

void TruePeakLimiter::Process(float* x, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const float peak = Detect(x[i]);
        const float want = peak > kTarget ? kTarget / peak : 1.f;
        // The smallest wanted gain over the look-ahead window, kept in a queue of rising minima.
        while (!hold_.empty() && hold_.back().second >= want) hold_.pop_back();
        hold_.emplace_back(tick_, want);
        while (hold_.front().first + window_ <= tick_) hold_.pop_front();
        ++tick_;
        const float held = hold_.front().second;
        released_ = held < released_ ? held : released_ + (held - released_) * releaseCoef_;
        boxSum_ += double(released_) - double(box_[boxAt_]);
        box_[boxAt_] = released_;
        boxAt_ = (boxAt_ + 1) % box_.size();
        const float gain = std::min(1.f, float(boxSum_ / double(box_.size())));
        minGain_ = std::min(minGain_, gain);
        const float late = delay_[delayAt_];
        delay_[delayAt_] = x[i];
        delayAt_ = (delayAt_ + 1) % delay_.size();
        float y = late * gain;
        if (std::fabs(y) > kCeiling) {
            y = std::copysign(kCeiling, y);
            ++clamped_;
        }
        x[i] = y;
    }
}
