// Frame times from the monotonic clock, which neither jumps with the wall clock nor runs backwards.
#include "platform/FrameClock.h"

#include <algorithm>

#include "platform/Time.h"

FrameClock::Lap FrameClock::Next() {
    auto now = std::chrono::steady_clock::now();
    double real = std::max(0.0, std::chrono::duration<double>(now - last_).count());
    last_ = now;
    return {std::min(Time::kMaxFrameTime, float(real)), real};
}
