// Buying a defence where it was dragged: the price is the object's own, and a trench that would cut into
// something already placed is refused like a purchase the funds cannot cover.
#include "survival/SurvivalPlacableObject.h"

#include <string>

#include "battle/MoneyManager.h"
#include "battle/Vocabulary.h"
#include "platform/Audio.h"
#include "platform/Math.h"
#include "platform/Physics2D.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "stats/BattleStatistics.h"
#include "survival/DraggableObject.h"

namespace {
constexpr Color kLegal{1, 1, 1, 1};
constexpr Color kIllegal{1, 0, 0, 1};

void Show(const Ref<GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}

void Play(const Ref<AudioSource>& source) {
    if (source) source->Play();
}
}  // namespace

void SurvivalPlacableObject::Awake() {
    if (Scene* s = scene())
        if (!moneyManager) moneyManager = s->FindObjectOfType<MoneyManager>();
}

void SurvivalPlacableObject::Start() {
    if (priceTxt) priceTxt->text = std::to_string(price);
    Show(cantAffordTxt, false);
}

bool SurvivalPlacableObject::TouchesAPlacedObject() const {
    auto* box = GetComponent<BoxCollider2D>();
    if (!box) return false;
    // The box at the object's position with its collider's size, whatever offset the collider carries.
    const phys::Aabb b = box->WorldBox();
    const Vector3 at = transform()->position();
    const Vector2 size{b.maxX - b.minX, b.maxY - b.minY};
    return !Physics2D::OverlapBoxAll({at.x, at.y}, size, 0, 1 << Layers::ObjectPlaced).empty();
}

void SurvivalPlacableObject::Update() {
    if (gameObject()->name != DraggableObject::kTrenchName) return;
    illegalPlacement = TouchesAPlacedObject();
    if (spriteRenderer) spriteRenderer->color = illegalPlacement ? kIllegal : kLegal;
}

Routine SurvivalPlacableObject::HideCantAffordLater() {
    co_await WaitForSeconds(kCantAffordSeconds);
    Show(cantAffordTxt, false);
}

void SurvivalPlacableObject::BuyPlaceableObject() {
    if (!moneyManager || moneyManager->funds < price || illegalPlacement) {
        Play(buyItemErrorSound);
        Show(cantAffordTxt, true);
        if (*_hideRoutine) StopCoroutine(*_hideRoutine);
        *_hideRoutine = StartCoroutine(HideCantAffordLater());
        return;
    }
    Show(cantAffordTxt, false);
    Play(buyItemConfirmationSound);
    moneyManager->funds = Saturating::Sub(moneyManager->funds, price);
    moneyManager->SetFundsToText();
    BattleStatistics::SetMoneySpent(Saturating::Add(BattleStatistics::MoneySpent(), price));
    const Vector3 at = transform()->position();
    const float rotation = transform()->rotation();
    Scene* s = scene();
    // Hidden first: the routine that would hide the message ends with it, and a trench built next must
    // not find the shop's own box in its way.
    gameObject()->SetActive(false);
    if (objectToSpawn) Instantiate(objectToSpawn.get(), {at.x, at.y, 0}, rotation);
    if (buildOnPurchase && s) buildOnPurchase(*s, {at.x, at.y, 0});
}
