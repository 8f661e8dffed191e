// FrameWork: the figures of the game's own work per frame, printed at the end of a run that asks for them.
#include "app/FrameWork.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>

namespace {
// Times each frame and keeps two lists in step, one entry per frame: the game's share and the
// drawing share. Begin must open the frame and End close it, with the BeginDraw and EndDraw pairs
// between them.
double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}
double Percentile(std::vector<double> v, double p) {
    // Sorts its own copy, so the caller's list stays in frame order. The index is p times the
    // size, rounded down and held to the last entry: four values at 0.5 give index 2, the upper
    // middle one.
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}
double Mean(const std::vector<double>& v) {
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
}
}  // namespace

FrameWork::FrameWork() {
    const char* on = std::getenv("FIRESTEP_FRAME_WORK");
    // Only the first character counts: unset, empty or starting with 0 means off.
    on_ = on && *on && *on != '0';
}

void FrameWork::Begin() {
    if (!on_) return;
    drawing_ = 0;
    frameStart_ = Clock::now();
}

void FrameWork::End() {
    if (!on_) return;
    const double whole = Ms(Clock::now() - frameStart_);
    game_.push_back(whole - drawing_);
    draw_.push_back(drawing_);
}

void FrameWork::BeginDraw() {
    if (on_) drawStart_ = Clock::now();
}

void FrameWork::EndDraw() {
    // Adds up, so several draws in one frame all count.
    if (on_) drawing_ += Ms(Clock::now() - drawStart_);
}

void FrameWork::Report() const {
    if (!on_ || game_.empty()) return;
    std::fprintf(stderr,
                 "firestep: frame work over %zu frames: game %.3f ms mean, %.3f ms median, %.3f ms p95; "
                 "drawing %.3f ms mean\n",
                 game_.size(), Mean(game_), Percentile(game_, 0.5), Percentile(game_, 0.95), Mean(draw_));
}
