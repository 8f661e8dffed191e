// What the fuzz targets share: a quiet game set up once per process, and a bounded run of frames.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/ProcessState.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/GeneratedAssets.h"

namespace fuzz {

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Every input starts from the same process-wide state, so a finding replays from its file alone.
inline void FreshGame() {
    static const bool once = [] {
        Log::SetQuiet(true);
        return true;
    }();
    (void)once;
    ProcessState::Reset(1916);
}

inline void Frames(int n) {
    for (int i = 0; i < n; ++i) {
        Engine::Frame(Engine::kHeadlessFrameTime);
        Input::BeginFrame();
    }
}

}  // namespace fuzz
