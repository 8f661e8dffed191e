// The quit request read by the application loop.
#include "scenes/AppControl.h"

#include "platform/ProcessState.h"

namespace {
bool gQuit = false;
[[maybe_unused]] const bool kResetRegistered = ProcessState::Register("quit request", [] { gQuit = false; });
}  // namespace

bool QuitRequested() {
    return gQuit;
}
void RequestQuit() {
    gQuit = true;
}
