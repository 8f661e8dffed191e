// UnitID: button set-up per scene and country, locking, the affordability face and AssignID.
#include "battle/UnitID.h"

#include "battle/MoneyManager.h"
#include "battle/SoldierSpawner.h"
#include "battle/Vocabulary.h"
#include "editor/CustomLevelManager.h"
#include "platform/Scene.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
constexpr int kSentryCountry = 1;        // France: the sentry takes the gas button's place
constexpr int kOneShotFirstCountry = 3;  // countries whose artillery button is the one-shot strike
constexpr int kOneShotLastSurvival = 5;
constexpr int kOneShotLastEditor = 6;

bool IsCountryScene(int index) {
    return index == Scenes::EditorBattlefield || index == Scenes::Survival;
}

void Show(const Ref<GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}
}  // namespace

void UnitID::AssignID() {
    if (!soldierSpawnerScript) return;
    soldierSpawnerScript->unitIdentification = UnitIdentification;
    soldierSpawnerScript->amountOfUnitsToSpawn = amountOfUnitsToSpawn;
    soldierSpawnerScript->unitPrice = unitPrice;
    soldierSpawnerScript->includeUnit = includeUnit;
}

Sprite UnitID::ByCountry(const std::vector<Sprite>& faces, int country) {
    if (country < 0 || size_t(country) >= faces.size()) return nullptr;
    return faces[size_t(country)];
}

void UnitID::SetFace(Sprite s) {
    if (auto* img = GetComponent<Image>()) img->sprite = s;
}

void UnitID::Lock() {
    if (auto* b = GetComponent<Button>()) b->interactable = false;
    SetFace(lockedUnitSprite);
    if (moneyText) moneyText->text.clear();
}

void UnitID::SetUpByCountry(int c, bool editor) {
    GameObject* self = gameObject();
    if (self->name == NameWords::Gas) {
        Show(SentryButton, c == kSentryCountry);
        self->SetActive(c != kSentryCountry);
    } else if (self->name == NameWords::Artillery) {
        const int last = editor ? kOneShotLastEditor : kOneShotLastSurvival;
        const bool oneShot = c >= kOneShotFirstCountry && c <= last;
        Show(OneShotArtilleryButton, oneShot);
        self->SetActive(!oneShot);
    }
    UnitIdentification += UnitIdentifierOffset(c);
    if (!includeUnit) {
        Lock();
        return;
    }
    if (self->name != NameWords::Sentry && c >= 0 && size_t(c) < creativeAndSurvivalUnitPrice.size())
        unitPrice = creativeAndSurvivalUnitPrice[size_t(c)];
    if (moneyText) moneyText->text = std::to_string(unitPrice);
}

void UnitID::Awake() {
    Scene* s = scene();
    if (!soldierSpawnerScript) soldierSpawnerScript = s->FindObjectOfType<SoldierSpawner>();
    if (!moneyManager) moneyManager = s->FindObjectOfType<MoneyManager>();
    choosenCountry = PlayerPrefs::GetInt(kChoosenCountryKey);
    const int index = s->buildIndex();
    if (index == Scenes::Survival) {
        if (PlayerPrefs::GetInt(unitNameSaved) == 1) includeUnit = true;
        SetUpByCountry(choosenCountry, false);
    } else if (index == Scenes::EditorBattlefield) {
        choosenCountry = CustomLevelManager::levelPlayerCountry;
        const auto& include = CustomLevelManager::unitsAndFireSupportInclude;
        if (UnitIdentification >= 0 && size_t(UnitIdentification) < include.size() &&
            include[size_t(UnitIdentification)] == 1)
            includeUnit = true;
        SetUpByCountry(choosenCountry, true);
    } else if (!includeUnit) {
        Lock();
    } else if (moneyText) {
        moneyText->text = std::to_string(unitPrice);
    }
}

void UnitID::Update() {
    if (!includeUnit) return;
    const bool cantAfford = moneyManager && moneyManager->funds < unitPrice;
    if (IsCountryScene(scene()->buildIndex()))
        SetFace(
            ByCountry(cantAfford ? creativeCantAffordUnitSprite : creativeNormalUnitSprite, choosenCountry));
    else
        SetFace(cantAfford ? cantAffordUnitSprite : normalUnitSprite);
}
