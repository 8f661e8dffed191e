// The survival shop between waves: the purchase marker that the buy bar shows, the defences with their
// buttons and prices (data/survival_shop.json), the cannot-afford message, and the footprints that keep a
// bought trench off whatever already stands.
#pragma once
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "scenes/LevelDesc.h"

class Scene;

struct SurvivalShopParts {
    GameObject* marker = nullptr;           // the purchase marker, SoldierSpawner::buyUnitObject
    std::vector<GameObject*> objectsToBuy;  // the marker and the defences, hidden when a wave starts
    GameObject* panel = nullptr;            // the defences' buttons
};

// hud: the battle screen's canvas (trench controls, the message); shopPanel: where the defences'
// buttons go, the panel shown between waves (hud when there is none).
SurvivalShopParts BuildSurvivalShop(Scene& s, const LevelDesc& level, Transform* hud, Transform* shopPanel);

// The defences' prices by shop object name, read from data/survival_shop.json; the values of the shipped
// file when it cannot be read.
struct SurvivalDefencePrice {
    std::string name;
    int price;
};
std::vector<SurvivalDefencePrice> SurvivalDefencePrices();

namespace SurvivalShopObjects {
inline constexpr const char* Marker = "SurvivalBuyUnit";
inline constexpr const char* Trench = "SurvivalTrench";
inline constexpr const char* Sandbags = "SurvivalSandbags";
inline constexpr const char* Wire = "SurvivalWire";
inline constexpr const char* Bunker = "SurvivalBunker";
inline constexpr const char* Mines = "SurvivalMines";
inline constexpr const char* Panel = "SurvivalShopPanel";
inline constexpr const char* CantAfford = "SurvivalCantAfford";
// A defence's button is "ShopItem" followed by the defence's name ("ShopItemSurvivalTrench").
inline constexpr const char* ItemPrefix = "ShopItem";
inline constexpr const char* Buy = "ShopObjectBuyButton";
inline constexpr const char* Cancel = "ShopObjectCancelButton";
inline constexpr const char* Price = "ShopObjectPrice";
}  // namespace SurvivalShopObjects
