// Analytics: custom events by name, kept in a local event log of the game's own. Nothing leaves the
// device; the log is off unless the preference "analyticsLog" holds 1.
#pragma once
#include <string>
#include <vector>

namespace Analytics {
inline constexpr const char* kSwitchKey = "analyticsLog";
inline constexpr const char* kLogFileName = "analytics.log";
// Sends one custom event: appended as a line "<UTC time> <name>" to the log in the data directory when
// the log is on.
void CustomEvent(const std::string& name);
// Every event sent in this run, logged or not, oldest first.
const std::vector<std::string>& SentEvents();
// Forgets the events of this run (tests).
void ResetSentEvents();
}  // namespace Analytics
