// FundsGainText: money earned in battle shows for a moment as "+N" beside the funds, rising and fading.
#pragma once
#include "platform/Component.h"
#include "platform/UI.h"

class MoneyManager;

class FundsGainText : public Behaviour<FundsGainText> {
public:
    Ref<MoneyManager> moneyManager;
    Ref<Text> gainText;        // "+N", hidden between gains
    float showSeconds = 1.0f;  // game seconds: a frozen battle earns nothing and keeps the last one still
    float rise = 22;           // canvas pixels over showSeconds

    void Start() override;
    void Update() override;

private:
    int _lastFunds = 0;
    float _left = 0;
    float _restY = 0;
};
