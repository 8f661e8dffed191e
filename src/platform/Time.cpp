// Game time bookkeeping for the frame loop.
#include "platform/Time.h"

void Time::Reset() {
    time_ = frameTime_ = fixedTime_ = realtime_ = played_ = fixedAccumulator_ = 0;
    background_ = false;
    deltaTime_ = unscaledDeltaTime_ = frameDelta_ = 0;
    timeScale_ = 1;
    frameCount_ = 0;
}

int Time::BeginFrame(float gameDt, double realDt) {
    ++frameCount_;
    unscaledDeltaTime_ = gameDt;
    realDt = realDt > 0 ? realDt : 0;
    realtime_ += realDt;
    // A gap longer than kSuspendedGap adds only the frame's game share: after 60 s frozen with
    // gameDt 0.1, realtime_ grows by 60 and played_ by 0.1.
    if (!background_) played_ += realDt > kSuspendedGap ? double(gameDt) : realDt;
    frameDelta_ = gameDt * timeScale_;
    frameTime_ += frameDelta_;
    time_ = frameTime_;
    deltaTime_ = frameDelta_;
    fixedAccumulator_ += frameDelta_;
    int steps = 0;
    // A small epsilon keeps 0.02 s frames from losing a step to rounding.
    while (fixedAccumulator_ + 1e-9 >= kFixedStep && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= kFixedStep;
        ++steps;
    }
    // With more than one step still owed at the limit, the backlog is dropped so it cannot pile
    // up. At scale 2, a 0.1 s frame owes ten steps, runs eight and discards the last 0.04 s.
    if (steps == kMaxFixedStepsPerFrame && fixedAccumulator_ > kFixedStep) fixedAccumulator_ = 0;
    return steps;
}

void Time::BeginFixedStep() {
    fixedTime_ += kFixedStep;
    time_ = fixedTime_;
    deltaTime_ = kFixedStep;
}

// Puts back the frame's clock, which BeginFixedStep replaced with the fixed one.
void Time::EndFixedStep() {
    time_ = frameTime_;
    deltaTime_ = frameDelta_;
}
