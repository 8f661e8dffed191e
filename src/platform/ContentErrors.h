// Problems found in the game's own content while it is built (a screen's unknown handler, an animation
// event nobody receives): logged as errors and kept, so that a test can fail on any of them.
#pragma once
#include <string>
#include <vector>

namespace ContentErrors {
// Logs the message as an error line and keeps it.
void Report(const std::string& message);
// Everything reported since the start of the process or the last Clear.
const std::vector<std::string>& All();
void Clear();
}  // namespace ContentErrors
