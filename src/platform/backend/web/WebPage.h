// WebPage: what the browser build needs of its page: frames called by the browser, storage kept in IndexedDB.
#pragma once
#include <functional>

namespace WebPage {
// Hands the frames to the browser and never returns: step runs once per callback (a window, on the
// browser's drawing frames) or as many times as fit in a short slice (a run without one), until it returns
// false; then finish runs and its value is the exit code the page receives.
[[noreturn]] void RunFrames(std::function<bool()> step, std::function<int()> finish, bool drawFrames);
// Copies the persistent folder to IndexedDB when a file in it was written since the last copy. Called after
// every frame; at most one copy is in flight, and writes during it are copied by the next.
void SyncStorage();
}  // namespace WebPage
