// DontDestroyOnLoad: keeps the one background-music object alive across scenes and plays or stops it
// by the scene that becomes active.
#pragma once
#include "platform/Audio.h"
#include "platform/Component.h"

class DontDestroyOnLoad : public Behaviour<DontDestroyOnLoad> {
public:
    Ref<AudioSource> audioSource;
    bool hasBeenCreated = false;

    // Whether the music is silent in the scene with this build index.
    static bool IsSilentScene(int buildIndex);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ActiveSceneChanged(int newIndex);
    bool _duplicate = false;
    int _subscription = 0;
};
