// TruePeakLimiter: the last stage of the mix, holding the output's true peak under a ceiling.
#pragma once
#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

// Looks a little ahead (the output is that much late) so the gain is already down when a peak arrives,
// then lets go slowly. Peaks are judged between samples too, as a converter reconstructs them, so the
// ceiling holds for what the speaker plays and not only for the numbers.
class TruePeakLimiter {
public:
    explicit TruePeakLimiter(int sampleRate);

    // In place, one channel. Output lags input by latency() samples.
    void Process(float* x, size_t n);
    size_t latency() const { return delay_.size(); }

    static constexpr float kCeiling = 0.891251f;  // -1 dBTP, as an amplitude

    // What the last stage had to do: the hard clamp behind the limiter should never be needed.
    long long clampedSamples() const { return clamped_; }
    float deepestReduction() const { return minGain_; }  // smallest gain applied so far, 1 = none

private:
    float Detect(float in);

    std::vector<float> history_;  // the detector's last inputs, newest at historyAt_
    size_t historyAt_ = 0;
    std::vector<float> delay_;  // the signal waiting for its gain
    size_t delayAt_ = 0;
    std::deque<std::pair<size_t, float>> hold_;  // rising minima of the wanted gain over the look-ahead
    size_t tick_ = 0, window_ = 1;
    std::vector<float> box_;  // the held gain over the look-ahead, averaged so the gain never steps
    size_t boxAt_ = 0;
    double boxSum_ = 0;
    float released_ = 1, releaseCoef_ = 0;
    long long clamped_ = 0;
    float minGain_ = 1;
};
