// TrenchNoAttackButton: a forward trench with only an attack and a lock button; its crowd draws enemy
// artillery like the player trench's.
#pragma once
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Render.h"

class GameManager;
class AudioManager;
class Collider2D;

class TrenchNoAttackButton : public Behaviour<TrenchNoAttackButton> {
public:
    Ref<GameObject> attackButton, lockUnlockButton;
    Sprite lockedButtonSprite = nullptr;
    Sprite unlockedButtonSprite = nullptr;
    RefList<GameObject> soldiersInTrench;
    Ref<AudioSource> audioSource;
    Ref<GameManager> gameManager;
    Ref<AudioManager> audioManager;
    bool couroutineCheck = false;
    bool trenchIsLocked = false;
    int playerSoldiersInTrenchBeforeEnemyAttack = 8;
    Ref<GameObject> artilleryStrikeLaunch;
    float nextArtilleryStrike = 0;
    float fireRate = 120;  // seconds

    void AttackButtonClicked();
    void LockUnlockClicked();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

private:
    Routine AttackRoutine();
};
