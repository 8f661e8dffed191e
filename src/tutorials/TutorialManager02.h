// TutorialManager02: the second battle tutorial, which teaches buying assault troops and riflemen, the
// trench's attack menu and the attack of one category of soldiers.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

class GameManager;

class TutorialManager02 : public Behaviour<TutorialManager02> {
public:
    RefList<GameObject> popUps;  // index = step
    int popUpIndex = 0;
    bool startRoutineOnlyOnce = false;
    bool clickedAssaultSoldierButton = false;
    bool clickedRiflemanSoldierButton = false;
    bool clickedAttackMenuButton = false;
    bool clickedAttackMenuAssaultIconButton = false;
    int clickedAssaultButtonIncrement = 0;  // presses since the battle started
    int clickedRiflemanButtonIncrement = 0;
    Ref<GameObject> ClickAttackMenuIcon;
    Ref<GameObject> ClickAttackMenuAssaultUnitIcon;
    Ref<GameManager> gameManager;

    void OnClickAssaultButton();
    void OnClickRiflemanButton();
    void OnClickAttackMenuButton();
    void OnClickAttackMenuAssaultIcon();

    Routine NoActionRequired(float time);

    // What the step waits for the player to do (the hints show it; the automatic player does it).
    enum class Ask { Nothing, AssaultButton, RiflemanButton, AttackMenuButton, AssaultCategoryButton };
    Ask Asks() const;

    void Awake() override;
    void Update() override;

private:
    void Wait(float time);
    static void Show(GameObject* g, bool on);
};
