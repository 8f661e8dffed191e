// The wall clock of the battle panel's time, replaceable so that tests can set the hour.
#pragma once
#include <functional>

namespace WallClock {
// Seconds since the epoch, from the system clock unless a test clock is installed.
double Now();
// nullptr puts the system clock back.
void SetForTests(std::function<double()> clock);
}  // namespace WallClock
