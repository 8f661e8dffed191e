// SurvivalBuyUnit: the survival purchase marker. A buy button shows it with the unit's picture and
// price; the player drags it where the unit should stand and confirms, and the unit waits there, frozen,
// until the next wave starts.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

class AudioSource;
class MoneyManager;
class SoldierSpawner;
class SurvivalEnemyGameHandler;

class SurvivalBuyUnit : public Behaviour<SurvivalBuyUnit> {
public:
    Ref<Text> priceTxt;  // written by the buy button as decimal text, read back when buying
    Ref<MoneyManager> moneyManager;
    Ref<SoldierSpawner> soldierSpawner;
    Ref<SurvivalEnemyGameHandler> survivalEnemyGameHandler;
    Ref<AudioSource> buyItemConfirmationSound;
    Ref<AudioSource> buyItemErrorSound;
    Ref<GameObject> cantAffordTxt;  // the cannot-afford message, shown for a while after a refused buy

    // How long the cannot-afford message stays up.
    static constexpr float kCantAffordSeconds = 3.0f;
    // How far the marker moves up after a purchase, so the next unit stands just above the last.
    static constexpr float kStackStep = 0.3f;

    void BuyUnit();
    void CancelUnit();

    void Awake() override;
    void OnDisable() override;

private:
    Routine HideCantAffordLater();
    Runtime<Coroutine> _hideRoutine;
};
