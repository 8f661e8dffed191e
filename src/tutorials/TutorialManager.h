// TutorialManager: the first battle tutorial, a fixed sequence of popups that teaches buying soldiers,
// the funds, holding off a scripted enemy attack, the trench lock and the attack order.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

class CameraController;
class EnemyGameHandler;
class EnemyMovement;

class TutorialManager : public Behaviour<TutorialManager> {
public:
    RefList<GameObject> popUps;  // index = step
    int popUpIndex = 0;
    bool clickedSoldierButton = false;
    bool clickedAttackButton = false;
    bool clickedUnlockLockButton = false;
    bool startRoutineOnlyOnce = false;  // a step's wait is running
    Ref<CameraController> cameraController;
    Ref<EnemyGameHandler> enemyGameHandler;  // the enemy's spawner, when the level has one
    Ref<GameObject> cameraPos;               // the camera
    Ref<GameObject> cameraStartPos, cameraEndPos, cameraSoldierAttackPos;  // targets of the camera moves
    Ref<GameObject> enemySoldierStopper;  // holds the released attackers short of the player's trench
    Ref<GameObject> enemySoldierAttack;   // keeps the attackers in their trench until the attack
    Ref<GameObject> PopUp02ClickAnimation, PopUp04MoneyPointerAnimation, PopUp08ClickAnimation;
    Ref<GameObject> PopUpPointerAnimation02, PopUp11PointerAnimation, PopUp16PointerIcon;
    Ref<GameObject> trenchAttackButton, trenchLockUnlockButton;
    int enemySoldiersAlive = 0;
    RefList<EnemyMovement> enemyMovement;  // every enemy soldier present when the tutorial was created

    // Click handlers, bound beside the buttons' normal actions.
    void OnClick();                  // a unit button
    void AttackButtonOnClick();      // the trench's attack button
    void LockUnlockButtonOnClick();  // the trench's lock button

    // Waits time seconds, then moves to the next step; one wait per step.
    Routine NoActionRequired(float time);

    // What the step on screen waits for the player to do (the hints show it; the automatic player does it).
    enum class Ask { Nothing, UnitButton, HoldPointer, LockButton, AttackButton };
    Ask Asks() const;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    void Wait(float time);
    void ReleaseEnemies();
    void MoveCamera(GameObject* target, float rate);
    static void Show(GameObject* g, bool on);
};
