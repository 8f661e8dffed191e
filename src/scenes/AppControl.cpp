// The quit request read by the application loop.
#include "scenes/AppControl.h"

namespace {
bool gQuit = false;
}

bool QuitRequested() {
    return gQuit;
}
void RequestQuit() {
    gQuit = true;
}
