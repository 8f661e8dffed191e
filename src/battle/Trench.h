// Trench: a player trench's roster by soldier type, its attack, lock and retreat orders, and the enemy
// artillery its crowd draws.
#pragma once
#include <array>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/UI.h"

class GameManager;
class AudioManager;
class Collider2D;

class Trench : public Behaviour<Trench> {
public:
    // The font resource of the count labels; registered by the battle builder.
    static constexpr const char* kLabelFontName = "GlasstownNbpRegular-RyMM Latin SDF";

    Ref<GameObject> attackButton, attackMenuButton, lockUnlockButton, RetreatFromTrenchButton,
        retreatFromBattlefieldButton, retreatButton;
    Sprite lockedButtonSprite = nullptr;
    Sprite unlockedButtonSprite = nullptr;
    Sprite attackMenuButtonOpenSprite = nullptr;
    Sprite attackMenuButtonCloseSprite = nullptr;
    std::array<Ref<GameObject>, 4> attackMenuSoldierButtons;
    RefList<Text> attackMenuSoldierTypeAmountTxt;
    RefList<GameObject> soldiersInTrench;
    std::array<RefList<GameObject>, 4> attackMenuSoldiersInTrench;
    // Soldiers who left this trench forwards and have not yet arrived at another trench.
    RefList<GameObject> soldiersInBattlefield;
    bool couroutineCheck = false;
    bool trenchIsLocked = false;
    bool attackButtonMenuOpen = false;
    bool isFirstTrench = false;
    int playerSoldiersInTrenchBeforeEnemyAttack = 8;
    Ref<GameObject> artilleryStrikeLaunch;
    float fireRate = 120;  // seconds
    float nextArtilleryStrike = 0;
    Ref<AudioSource> audioSource;
    Ref<GameManager> gameManager;
    Ref<AudioManager> audioManager;
    Font labelFont = nullptr;

    void AttackButtonClicked();
    void AttackButtonUnitClicked();
    void AttackMenuSoldierButtonClicked(int soldierValue);
    void LockUnlockClicked();
    void RetreatFromTrenchButtonClicked();
    void RetreatFromBattlefieldClicked();
    Routine retreatButtonDelay();
    Routine SpecificSoldierAttack(int soldierValue);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

private:
    Routine AttackRoutine();
    void Unlock();
    void ShowLockFace();
    void RefreshCount(int category);
};

// Whether the trench area a soldier has just entered lets it walk on: a locked player or forward trench
// sends advancing soldiers through, whichever of the soldier and the trench sees the contact first.
bool TrenchReleasesOnEntry(const GameObject* trenchArea, bool retreating);

// Sets a button's face: the picture of its first child that has one, else its own image.
void SetButtonFace(GameObject* button, Sprite face);
