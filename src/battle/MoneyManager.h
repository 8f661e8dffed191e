// MoneyManager: the player's funds in one battle, their income schedule and their label.
#pragma once
#include "platform/Component.h"
#include "platform/UI.h"

class CustomLevelManager;

class MoneyManager : public Behaviour<MoneyManager> {
public:
    int funds = 50;
    int fundsRate = 5;
    float fundsRepeat = 2;
    Ref<Text> fundsText;
    Ref<CustomLevelManager> customLevelManager;

    void SetFundsToText();
    void AutoFunds();
    Routine SurvivalAutoFunds();

    void Awake() override;
    void Start() override;
    void Update() override;
};
