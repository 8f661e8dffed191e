// The survival player's weapons in the survival scene: their values (data/weapons.json), the manager with
// its sounds and hit effect, the controls on the battle interface, the weapon menu and the touch boxes of
// the enemy templates; and the two moves an automatic player makes with them.
#pragma once
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Scene.h"
#include "scenes/SurvivalScene.h"

class WeaponManager;

// One gun of the weapon menu as data/weapons.json gives it.
struct WeaponData {
    std::string name;       // text key weapons.NAME and the picture ui/weapon/...
    std::string saveName;   // the preferences key that marks it owned
    int price = 0;          // survival points
    float damage = 0;       // hit points per hit
    int magazine = 1;       // rounds
    float fireRate = 0.5f;  // seconds between shots
    bool oneShot = false;   // worked by hand: ready again when its fire sound ends
    std::string fireSound, reloadSound, sprite;
};

// Reads the weapons of a data/weapons.json text. False with the reason (the entry and the field) when it
// cannot be used; out is left as it was then.
bool ParseWeapons(const std::string& jsonText, std::vector<WeaponData>& out, std::string& error);
// The shipped weapons, read once; a missing or damaged file is a content error and leaves the pistol.
const std::vector<WeaponData>& ShippedWeapons();

// Builds the manager, its controls (into parts.gamePanel), the button that opens the weapon menu between
// waves (into parts.betweenWavesPanel) and the menu (into parts.menuCanvas), and gives the director's enemy
// templates their touch boxes; the first weapon is equipped at start.
WeaponManager* BuildSurvivalWeapons(Scene& s, const SurvivalScreens& parts);

// Gives an enemy template the box a finger hits: on the hit-check layer, a little larger than its body.
void AddWeaponTouchBox(GameObject* enemyTemplate);

namespace SurvivalWeaponsAuto {
// Buys the dearest weapon the points pay for, else equips the dearest owned; true when it changed one.
bool BuyBest(Scene& s);
// The screen point of the enemy nearest the player's end that the camera shows; false when none does.
bool Target(Scene& s, Vector2& screenPoint);
}  // namespace SurvivalWeaponsAuto
