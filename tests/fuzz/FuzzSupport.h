// What the fuzz targets share: a quiet game set up once per process, and a bounded run of frames.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "battle/GameManager.h"
#include "editor/CustomLevelManager.h"
#include "platform/Audio.h"
#include "platform/ContentErrors.h"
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
#include "stats/BattleStatistics.h"
#include "stats/GameStatistics.h"

namespace fuzz {

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Every input starts from the same state, so a finding replays from its file alone: all that
// ProcessState::Reset puts back but the loaded level data and the screen layouts read, since reading them
// again for every input would cost more than the input itself, and no input changes them.
inline void FreshGame() {
    static const bool once = [] {
        Log::SetQuiet(true);
        return true;
    }();
    (void)once;
    ProcessState::Reset(1916, {"loaded levels", "screen layouts"});
}

inline void Frames(int n) {
    for (int i = 0; i < n; ++i) {
        Engine::Frame(Engine::kHeadlessFrameTime);
        Input::BeginFrame();
    }
}

}  // namespace fuzz
