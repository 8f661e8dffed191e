// Buying a unit at the marker: the price comes back from the marker's own label, so what the player
// read is what the player pays.
#include "survival/SurvivalBuyUnit.h"

#include <charconv>
#include <string>

#include "battle/MoneyManager.h"
#include "battle/SoldierSpawner.h"
#include "battle/Vocabulary.h"
#include "platform/Audio.h"
#include "platform/Math.h"
#include "platform/Scene.h"
#include "stats/BattleStatistics.h"
#include "survival/SurvivalEnemyGameHandler.h"
#include "units/Movement.h"
#include "units/TankMovement.h"

namespace {
void Show(const Ref<GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}

void Play(const Ref<AudioSource>& source) {
    if (source) source->Play();
}

// The whole label as a price; a label that is no whole number is no price.
bool PriceOf(const Ref<Text>& label, int& price) {
    if (!label) return false;
    const std::string& t = label->text;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), price);
    return ec == std::errc() && end == t.data() + t.size() && price >= 0;
}
}  // namespace

void SurvivalBuyUnit::Awake() {
    if (Scene* s = scene()) {
        if (!moneyManager) moneyManager = s->FindObjectOfType<MoneyManager>();
        if (!soldierSpawner) soldierSpawner = s->FindObjectOfType<SoldierSpawner>();
        if (!survivalEnemyGameHandler)
            survivalEnemyGameHandler = s->FindObjectOfType<SurvivalEnemyGameHandler>();
    }
    Show(cantAffordTxt, false);
}

void SurvivalBuyUnit::OnDisable() {
    Show(cantAffordTxt, false);
}

Routine SurvivalBuyUnit::HideCantAffordLater() {
    co_await WaitForSeconds(kCantAffordSeconds);
    Show(cantAffordTxt, false);
}

void SurvivalBuyUnit::BuyUnit() {
    int price = 0;
    const bool priced = PriceOf(priceTxt, price);
    if (!moneyManager || !priced || moneyManager->funds < price) {
        Play(buyItemErrorSound);
        Show(cantAffordTxt, true);
        // A second refusal keeps the message up for the whole time again.
        if (*_hideRoutine) StopCoroutine(*_hideRoutine);
        *_hideRoutine = StartCoroutine(HideCantAffordLater());
        return;
    }
    GameObject* unit = nullptr;
    if (soldierSpawner) {
        const int id = soldierSpawner->unitIdentification;
        if (id >= 0 && size_t(id) < soldierSpawner->units.size())
            unit = soldierSpawner->units[size_t(id)].get();
    }
    // A marker for a unit this scene cannot make must not take the money.
    if (!unit) return;
    Show(cantAffordTxt, false);
    Play(buyItemConfirmationSound);
    moneyManager->funds = Saturating::Sub(moneyManager->funds, price);
    moneyManager->SetFundsToText();
    BattleStatistics::SetMoneySpent(Saturating::Add(BattleStatistics::MoneySpent(), price));

    const Vector3 at = transform()->position();
    GameObject* bought = Instantiate(unit, at, transform()->rotation());
    // The unit stands where it was put until the next wave sets it going.
    if (bought && bought->tag != Tags::PlayerTank) {
        if (auto* walk = bought->GetComponent<Movement>()) {
            walk->SetEnabled(false);
            if (survivalEnemyGameHandler) survivalEnemyGameHandler->unitMovement.push_back(walk);
        }
    } else if (bought) {
        if (auto* drive = bought->GetComponent<TankMovement>()) {
            drive->SetEnabled(false);
            if (survivalEnemyGameHandler) survivalEnemyGameHandler->tankMovement.push_back(drive);
        }
    }
    transform()->SetPosition({at.x, at.y + kStackStep, 0});
}

void SurvivalBuyUnit::CancelUnit() {
    gameObject()->SetActive(false);
}
