// The buy-button bar of the battle screen: one button per unit kind or fire support the level offers.
#pragma once
#include <string>

#include "platform/Render.h"
#include "platform/Scene.h"
#include "scenes/LevelDesc.h"

class SoldierSpawner;

enum class BuyFace { Normal, CantAfford, Locked };
// The picture of a buy button, below "ui/buy/": an army's own unit for kinds 0 to 4 ("french/mortar",
// "russian/melee", "british/tank"), the fire support itself for kinds 5 and 6 ("artillery", "gas").
std::string BuyFaceKind(const std::string& army, int kind);
// The face of a buy button for a picture of BuyFaceKind, or of "sentry" or "oneshot" with or without
// the army: the picture, dimmed and reddened when it is too expensive, grey under a padlock when locked.
Sprite BuyButtonFace(const std::string& faceKind, BuyFace face);

// The preference key that opens the survival button of this kind for this player country: the key of the
// button of that kind in the country's own campaign, which the campaign's announcement of the unit
// writes. Empty for a kind the campaign never announces.
std::string SurvivalUnlockKey(int country, int kind);

// Builds the bar at the bottom of canvas from the level's buttons; in the editor battlefield and in
// survival the gas and artillery buttons get the sentry and one-shot buttons that replace them by country.
void BuildBuyBar(Scene& scene, Transform* canvas, SoldierSpawner* spawner, const LevelDesc& level);

namespace BuyBarObjects {
inline constexpr const char* Bar = "BuyBar";
inline constexpr const char* Price = "Price";  // the price label under each button
}  // namespace BuyBarObjects
