// SoldierSpawner: unit purchases at the player's end, fire-support arming with refunds, and aiming.
#include "battle/SoldierSpawner.h"

#include <string>

#include "battle/MoneyManager.h"
#include "battle/Vocabulary.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "stats/BattleStatistics.h"
#include "survival/SurvivalBuyUnit.h"
#include "units/AudioManager.h"

namespace {
constexpr float kInfantryMinY = -1.9f;  // world units: the height band of bought infantry
constexpr float kInfantryMaxY = 0.9f;
constexpr float kLowerMinY = -1.0f;  // the band of vehicles and special units
constexpr float kLowerMaxY = 0.0f;
constexpr float kAimGrace = 0.1f;      // seconds in which a second press on the button still cancels
constexpr float kShellSpacing = 2.0f;  // seconds between shells of a strike
constexpr float kShellMinDy = -0.75f;  // world units around the target
constexpr float kShellMaxDy = 1.0f;
constexpr float kShellMinDx = -2.0f;
constexpr float kShellMaxDx = 2.0f;
constexpr float kHeavyWarningDelay = 2.3f;  // seconds from the target to the incoming sound
constexpr float kHeavyImpactDelay = 1.4f;   // seconds from that sound to the strike
constexpr float kGasDelay = 2.0f;           // seconds from the target to the cloud
constexpr int kSoundBuy = 2;                // battle sounds
constexpr int kSoundTargetChosen = 1;
constexpr int kSoundHeavyChosen = 4;  // artillery sounds
constexpr int kSoundHeavyIncoming = 5;
}  // namespace

void SoldierSpawner::Awake() {
    if (!moneyManager) moneyManager = GetComponent<MoneyManager>();
    if (!moneyManager && scene()) moneyManager = scene()->FindObjectOfType<MoneyManager>();
    if (!audioManager && scene()) audioManager = scene()->FindObjectOfType<AudioManager>();
    if (scene() && scene()->buildIndex() == Scenes::Survival && buyUnitObject)
        buyUnitObject->SetActive(false);
}

void SoldierSpawner::PlayUiSound(int index) {
    if (audioManager) audioManager->PlayGameAndUserInterfaceSounds(index);
}

void SoldierSpawner::PlayArtillerySound(int index) {
    if (audioManager) audioManager->PlayArtilleryExplosionSound(index);
}

void SoldierSpawner::Pay(int amount) {
    moneyManager->funds = Saturating::Sub(moneyManager->funds, amount);
    moneyManager->SetFundsToText();
    BattleStatistics::SetMoneySpent(Saturating::Add(BattleStatistics::MoneySpent(), amount));
}

GameObject* SoldierSpawner::AssignedTemplate() const {
    if (unitIdentification < 0 || size_t(unitIdentification) >= units.size()) return nullptr;
    return units[size_t(unitIdentification)].get();
}

void SoldierSpawner::Buy(float minY, float maxY) {
    if (!moneyManager || moneyManager->funds < unitPrice || !includeUnit) return;
    // A button whose unit this scene cannot make must not take the money.
    GameObject* unit = AssignedTemplate();
    if (!unit) return;
    PlayUiSound(kSoundBuy);
    Pay(unitPrice);
    for (int i = 0; i < amountOfUnitsToSpawn; ++i) {
        Vector3 at{Battlefield::kPlayerSpawnX, Random::Range(minY, maxY), 0};
        scene()->Instantiate(unit, at, transform()->rotation());
    }
}

void SoldierSpawner::SpawnUnit() {
    Buy(kInfantryMinY, kInfantryMaxY);
}
void SoldierSpawner::SpawnTankUnit() {
    Buy(kLowerMinY, kLowerMaxY);
}
void SoldierSpawner::SpawnEliteUnit() {
    Buy(kLowerMinY, kLowerMaxY);
}

void SoldierSpawner::ArmOrCancel(int price, bool& paid, bool& aim, GameObject* hint, bool withSound) {
    if (!includeUnit || !moneyManager) return;
    if (moneyManager->funds >= price && !paid) {
        paid = true;
        if (withSound) PlayUiSound(kSoundBuy);
        Pay(price);
        aim = true;
        if (hint) hint->SetActive(true);
    } else if (paid) {
        paid = false;
        if (withSound) PlayUiSound(kSoundBuy);
        Pay(-price);
        aim = false;
        if (hint) hint->SetActive(false);
    }
}

void SoldierSpawner::SpawnArtilleryStrike() {
    ArmOrCancel(artilleryPrice, clicked, clickedOnSpawnArtillery, ClickToSpawnArtilleryHint.get(), true);
}

void SoldierSpawner::SpawnRussianArtilleryAttack() {
    ArmOrCancel(artilleryPrice, clicked, clickedOnSpawnArtilleryRussian, ClickToSpawnArtilleryHint.get(),
                false);
}

void SoldierSpawner::SpawnGasAttack() {
    ArmOrCancel(gasPrice, gasClicked, clickedOnSpawnGasAttack, ClickToSpawnGasHint.get(), false);
}

void SoldierSpawner::ActivateBuyUnitObject() {
    if (!buyUnitObject) return;
    auto* marker = buyUnitObject->GetComponent<SpriteRenderer>();
    GameObject* unit = AssignedTemplate();
    auto* look = unit ? unit->GetComponent<SpriteRenderer>() : nullptr;
    if (marker && look) marker->sprite = look->sprite;
    if (auto* buy = buyUnitObject->GetComponent<SurvivalBuyUnit>())
        if (buy->priceTxt) buy->priceTxt->text = std::to_string(unitPrice);
    buyUnitObject->SetActive(true);
}

void SoldierSpawner::Update() {
    if (!Input::GetMouseButtonDown(0)) return;
    if (clickedOnSpawnArtillery) StartCoroutine(SetDestinationToTouchPosition());
    if (clickedOnSpawnArtilleryRussian) StartCoroutine(SetDestinationToTouchPositionRussianArtilleryAttack());
    if (clickedOnSpawnGasAttack) StartCoroutine(SetDestionationToTouchPositionGasAttack());
}

Vector3 SoldierSpawner::TouchPoint() const {
    Camera* cam = Camera::main();
    Vector3 p = cam ? cam->ScreenToWorldPoint(Input::mousePosition()) : Vector3(Input::mousePosition());
    return {p.x, p.y, 0};
}

Routine SoldierSpawner::SetDestinationToTouchPosition() {
    co_await WaitForSeconds(kAimGrace);
    if (!clicked) co_return;
    clicked = false;
    clickedOnSpawnArtillery = false;
    PlayUiSound(kSoundTargetChosen);
    if (ClickToSpawnArtilleryHint) ClickToSpawnArtilleryHint->SetActive(false);
    const Vector3 target = TouchPoint();
    scene()->Instantiate(artilleryTargetSprite.get(), target, transform()->rotation());
    for (int i = 0; i < artilleryStrikeAmount; ++i) {
        float dy = Random::Range(kShellMinDy, kShellMaxDy);
        float dx = Random::Range(kShellMinDx, kShellMaxDx);
        co_await WaitForSeconds(kShellSpacing);
        scene()->Instantiate(artilleryStrikeLaunch.get(), {target.x + dx, target.y + dy, 0}, 0);
    }
}

Routine SoldierSpawner::SetDestinationToTouchPositionRussianArtilleryAttack() {
    co_await WaitForSeconds(kAimGrace);
    if (!clicked) co_return;
    PlayArtillerySound(kSoundHeavyChosen);
    clicked = false;
    const Vector3 target = TouchPoint();
    if (ClickToSpawnArtilleryHint) ClickToSpawnArtilleryHint->SetActive(false);
    clickedOnSpawnArtilleryRussian = false;
    scene()->Instantiate(artilleryTargetSprite.get(), target, transform()->rotation());
    co_await WaitForSeconds(kHeavyWarningDelay);
    PlayArtillerySound(kSoundHeavyIncoming);
    co_await WaitForSeconds(kHeavyImpactDelay);
    scene()->Instantiate(artilleryStrikeLaunchRussian.get(), target, transform()->rotation());
}

Routine SoldierSpawner::SetDestionationToTouchPositionGasAttack() {
    co_await WaitForSeconds(kAimGrace);
    if (!gasClicked) co_return;
    gasClicked = false;
    const Vector3 target = TouchPoint();
    if (ClickToSpawnGasHint) ClickToSpawnGasHint->SetActive(false);
    PlayUiSound(kSoundTargetChosen);
    clickedOnSpawnGasAttack = false;
    scene()->Instantiate(gasSymbolSprite.get(), target, transform()->rotation());
    co_await WaitForSeconds(kGasDelay);
    scene()->Instantiate(gasParticleEffect.get(), target, transform()->rotation());
}
