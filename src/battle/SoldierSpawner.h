// SoldierSpawner: buys and creates the player's units, and arms, cancels and aims fire support.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

class MoneyManager;
class AudioManager;

class SoldierSpawner : public Behaviour<SoldierSpawner> {
public:
    // The data of the button pressed last (copied by UnitID::AssignID).
    int unitIdentification = 0;
    int amountOfUnitsToSpawn = 1;
    int unitPrice = 0;
    bool includeUnit = false;

    RefList<GameObject> units;  // player unit templates, indexed by unitIdentification
    Ref<GameObject> artilleryStrikeLaunch;
    Ref<GameObject> artilleryStrikeLaunchRussian;
    Ref<GameObject> gasParticleEffect;
    Ref<GameObject> artilleryTargetSprite;
    Ref<GameObject> gasSymbolSprite;
    int artilleryStrikeAmount = 5;
    int artilleryPrice = 100;
    int gasPrice = 150;
    bool clicked = false;     // an artillery strike or one-shot strike is paid and waits for its target
    bool gasClicked = false;  // a gas attack is paid and waits for its target
    bool clickedOnSpawnArtillery = false;
    bool clickedOnSpawnArtilleryRussian = false;
    bool clickedOnSpawnGasAttack = false;
    Ref<GameObject> ClickToSpawnArtilleryHint;
    Ref<GameObject> ClickToSpawnGasHint;
    Ref<GameObject> buyUnitObject;
    Ref<MoneyManager> moneyManager;
    Ref<AudioManager> audioManager;

    void SpawnUnit();
    void SpawnTankUnit();
    void SpawnEliteUnit();
    void SpawnArtilleryStrike();
    void SpawnRussianArtilleryAttack();
    void SpawnGasAttack();
    void ActivateBuyUnitObject();

    Routine SetDestinationToTouchPosition();
    Routine SetDestinationToTouchPositionRussianArtilleryAttack();
    Routine SetDestionationToTouchPositionGasAttack();

    void Awake() override;
    void Update() override;

private:
    GameObject* AssignedTemplate() const;
    void Buy(float minY, float maxY);
    void ArmOrCancel(int price, bool& paid, bool& aim, GameObject* hint, bool withSound);
    void Pay(int amount);
    Vector3 TouchPoint() const;
    void PlayUiSound(int index);
    void PlayArtillerySound(int index);
};
