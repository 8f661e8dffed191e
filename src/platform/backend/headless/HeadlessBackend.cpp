// Headless runs (tests, benchmarks, scenario replays) advance on a fixed step and never open a device.
#include "platform/backend/headless/HeadlessBackend.h"

#include "platform/Audio.h"
#include "platform/Input.h"

HeadlessBackend::HeadlessBackend() {
    Audio::SetBackend(nullptr);
}

bool HeadlessBackend::PumpEvents() {
    Input::BeginFrame();
    return true;
}
