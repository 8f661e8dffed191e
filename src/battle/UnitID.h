// UnitID: a buy button's unit, squad size, price, availability and its three faces.
#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

class SoldierSpawner;
class MoneyManager;

class UnitID : public Behaviour<UnitID> {
public:
    Ref<SoldierSpawner> soldierSpawnerScript;
    std::string unitNameSaved;  // preference key: the unit is available in survival when it holds 1
    int UnitIdentification = 0;
    int amountOfUnitsToSpawn = 1;
    int unitPrice = 0;
    std::vector<int> creativeAndSurvivalUnitPrice;  // per player country, in the editor and survival
    bool includeUnit = false;
    Ref<MoneyManager> moneyManager;
    Sprite normalUnitSprite = nullptr;
    Sprite cantAffordUnitSprite = nullptr;
    Sprite lockedUnitSprite = nullptr;
    std::vector<Sprite> creativeNormalUnitSprite;  // per player country
    std::vector<Sprite> creativeCantAffordUnitSprite;
    Ref<Text> moneyText;
    Ref<GameObject> SentryButton;
    Ref<GameObject> OneShotArtilleryButton;
    int choosenCountry = 0;

    // Hands this button's data to the spawner; every buy button calls it before its spawner operation.
    void AssignID();

    void Awake() override;
    void Update() override;

    static inline const std::string kChoosenCountryKey = "choosenCountry";

private:
    void SetUpByCountry(int country, bool editor);
    void Lock();
    void SetFace(Sprite s);
    static Sprite ByCountry(const std::vector<Sprite>& faces, int country);
};
