// The funds of one battle: the income schedule on game time, the editor's start money and the label.
#include "battle/MoneyManager.h"

#include <algorithm>
#include <string>

#include "editor/CustomLevelManager.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"

namespace {
// A survival income interval below one frame would spin the routine without ever waiting.
constexpr float kShortestSurvivalInterval = 0.02f;  // seconds
}  // namespace

void MoneyManager::SetFundsToText() {
    if (fundsText) fundsText->text = std::to_string(funds);
}

void MoneyManager::AutoFunds() {
    funds = Saturating::Add(funds, fundsRate);
    SetFundsToText();
}

Routine MoneyManager::SurvivalAutoFunds() {
    for (;;) {
        funds = Saturating::Add(funds, fundsRate);
        SetFundsToText();
        co_await WaitForSeconds(std::max(fundsRepeat, kShortestSurvivalInterval));
    }
}

void MoneyManager::Awake() {
    if (Scenes::IsEditorScene(SceneManager::activeSceneIndex()))
        customLevelManager = scene()->FindObjectOfType<CustomLevelManager>();
}

void MoneyManager::Start() {
    int index = SceneManager::activeSceneIndex();
    if (index == Scenes::EditorBattlefield) {
        funds = CustomLevelManager::levelStartMoney;
        SetFundsToText();
    } else {
        SetFundsToText();
        // Survival pays only while a wave runs, through SurvivalAutoFunds.
        if (index == Scenes::Survival) return;
    }
    // Repeating calls run on scaled time, so a paused or frozen battle earns nothing. A level without a
    // positive interval simply has no income.
    if (fundsRepeat > 0) InvokeRepeating(&MoneyManager::AutoFunds, fundsRepeat, fundsRepeat);
}

void MoneyManager::Update() {
    if (!customLevelManager || !customLevelManager->playButtonClicekdMoneyCheck) return;
    funds = CustomLevelManager::levelStartMoney;
    SetFundsToText();
    customLevelManager->playButtonClicekdMoneyCheck = false;
}
