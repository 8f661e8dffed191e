// The persistent music object: one copy survives, later copies remove themselves, scenes start or stop it.
#include "units/DontDestroyOnLoad.h"

#include <algorithm>
#include <array>

#include "battle/Vocabulary.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
// Menus and the other screens where the music stops.
constexpr std::array<int, 19> kSilentScenes = {0,  1,   28,  32,  33,  34,  60,  61,  87, 88,
                                               89, 115, 116, 117, 118, 119, 145, 171, 172};

bool MusicMuted() {
    return PlayerPrefs::GetInt("musicMuted", 0) == 1;
}
}  // namespace

bool DontDestroyOnLoad::IsSilentScene(int buildIndex) {
    return std::find(kSilentScenes.begin(), kSilentScenes.end(), buildIndex) != kSilentScenes.end();
}

void DontDestroyOnLoad::Awake() {
    if (scene()->FindGameObjectsWithTag(Tags::BackgroundMusic).size() >= 2 && !hasBeenCreated) {
        // A newly loaded scene brought its own copy while the kept one plays on. Turned off at once so
        // that nothing finds it or hears it before the removal at the end of the frame.
        _duplicate = true;
        Destroy(gameObject());
        gameObject()->SetActive(false);
        return;
    }
    hasBeenCreated = true;
}

void DontDestroyOnLoad::Start() {
    if (_duplicate) return;
    audioSource = GetComponent<AudioSource>();
    SceneManager::DontDestroyOnLoad(gameObject());
    Ref<DontDestroyOnLoad> self(this);
    _subscription = SceneManager::SubscribeActiveSceneChanged([self](int, int newIndex) {
        if (self) self->ActiveSceneChanged(newIndex);
    });
    if (!audioSource) return;
    if (MusicMuted())
        audioSource->Stop();
    else if (!audioSource->isPlaying())
        audioSource->Play();
}

void DontDestroyOnLoad::ActiveSceneChanged(int newIndex) {
    if (!audioSource) return;
    if (IsSilentScene(newIndex)) {
        audioSource->Stop();
    } else if (!MusicMuted() && !audioSource->isPlaying()) {
        audioSource->Play();
    }
}

void DontDestroyOnLoad::OnDestroy() {
    if (_subscription) SceneManager::Unsubscribe(_subscription);
    _subscription = 0;
}
