// EnemyCollisionWin: the trigger at the player's end of the battlefield; the first enemy unit to reach it
// loses the battle.
#pragma once
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

class PauseMenuOnlineCreativeUI;
class Collider2D;

class EnemyCollisionWin : public Behaviour<EnemyCollisionWin> {
public:
    static constexpr const char* kLostEventPrefix = "LevelLost";
    bool playMusicOnce = true;  // true until the defeat
    Ref<AudioSource> audioSource;
    Ref<GameObject> LostGameMenu;
    Ref<PauseMenuOnlineCreativeUI> pauseMenuOnlineCreative;
    bool firstEnemyCrossed = false;
    int currentScene = 0;

    void Awake() override;
    void OnTriggerEnter2D(Collider2D* other) override;
};
