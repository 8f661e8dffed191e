// The system wall clock behind the battle panel's time, with a test hook.
#include "stats/WallClock.h"
#include "platform/ProcessState.h"

#include <chrono>

namespace {
std::function<double()>& TestClock() {
    static std::function<double()> clock;
    return clock;
}
[[maybe_unused]] const bool kResetRegistered =
    ProcessState::Register("test wall clock", [] { TestClock() = nullptr; });
}  // namespace

double WallClock::Now() {
    if (TestClock()) return TestClock()();
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void WallClock::SetForTests(std::function<double()> clock) {
    TestClock() = std::move(clock);
}
