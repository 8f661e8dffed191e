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

// Every input starts from the same state, so a finding replays from its file alone. This is what
// ProcessState::Reset puts back, but for the loaded level data: reading it again for every input would
// cost more than the input itself, and no input changes it.
inline void FreshGame() {
    static const bool once = [] {
        Log::SetQuiet(true);
        return true;
    }();
    (void)once;
    SceneManager::Shutdown();
    Engine::ClearHooks();
    Time::Reset();
    Input::Reset();
    EventSystem::Reset();
    Random::InitState(1916);
    PlayerPrefs::OpenInMemory();
    Audio::SetBackend(nullptr);
    Audio::soundVolume = 1;
    Audio::oneShotsPlayed = 0;
    AudioListener::SetVolume(1);
    ContentErrors::Clear();
    GameManager::gameIsPaused = false;
    BattleStatistics::ResetProcessCounters();
    GameStatistics::ResetRunClock();
    CustomLevelManager::ResetLevelSettings();
}

inline void Frames(int n) {
    for (int i = 0; i < n; ++i) {
        Engine::Frame(Engine::kHeadlessFrameTime);
        Input::BeginFrame();
    }
}

}  // namespace fuzz
