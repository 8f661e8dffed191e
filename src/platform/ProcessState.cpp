// Putting back the process-wide state: the engine's own fields, then those the game modules registered.
#include "platform/ProcessState.h"

#include <algorithm>

#include "platform/Analytics.h"
#include "platform/Audio.h"
#include "platform/ContentErrors.h"
#include "platform/Display.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
struct Entry {
    const char* what;
    void (*reset)();
};

// A function-local static, so that registrations from any module's static initialisers find it built.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
}  // namespace

namespace ProcessState {
void Reset(uint64_t seed) {
    Reset(seed, {});
}

void Reset(uint64_t seed, const std::vector<std::string>& keep) {
    // Scenes go first: their components' last hooks still see the state they ran with.
    SceneManager::Shutdown();
    Engine::ClearHooks();
    Time::Reset();
    Display::Reset();
    Input::Reset();
    EventSystem::Reset();
    Random::InitState(seed);
    PlayerPrefs::OpenInMemory();
    Audio::SetBackend(nullptr);
    Audio::soundVolume = 1;
    Audio::oneShotsPlayed = 0;
    AudioListener::SetVolume(1);
    ContentErrors::Clear();
    Analytics::ResetSentEvents();
    for (const Entry& e : Entries())
        if (std::find(keep.begin(), keep.end(), e.what) == keep.end()) e.reset();
}

bool Register(const char* what, void (*reset)()) {
    Entries().push_back({what, reset});
    return true;
}

std::vector<std::string> Registered() {
    std::vector<std::string> names;
    for (const Entry& e : Entries()) names.push_back(e.what);
    return names;
}
}  // namespace ProcessState
