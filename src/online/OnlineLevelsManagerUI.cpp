// The online level browser's process-wide return state.
#include "online/OnlineLevelsManagerUI.h"

#include "platform/ProcessState.h"

bool OnlineLevelsManagerUI::returnedFromLevel = false;

namespace {
[[maybe_unused]] const bool kResetRegistered = ProcessState::Register(
    "online browser return flag", [] { OnlineLevelsManagerUI::returnedFromLevel = false; });
}  // namespace
