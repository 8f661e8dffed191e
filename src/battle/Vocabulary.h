// The battlefield vocabulary every battle component shares: tags, layers, unit kinds, categories, countries,
// name words, animator parameters and scene indices. Each value is defined here and only here.
#pragma once
#include <array>
#include <string>

#include "platform/Layers.h"

namespace Tags {
inline const std::string Untagged = "Untagged";
inline const std::string Player = "Player";
inline const std::string PlayerTank = "PlayerTank";
inline const std::string PlayerMortar = "PlayerMortar";
inline const std::string PlayerFlamethrower = "PlayerFlamethrower";
inline const std::string PlayerBunker = "PlayerBunker";
inline const std::string PlayerFire = "PlayerFire";
inline const std::string Enemy = "Enemy";
inline const std::string EnemyTank = "EnemyTank";
inline const std::string EnemyMortar = "EnemyMortar";
inline const std::string EnemyFlamethrower = "EnemyFlamethrower";
inline const std::string EnemyBunker = "EnemyBunker";
inline const std::string EnemyFire = "EnemyFire";
inline const std::string TrenchPlayer = "TrenchPlayer";
inline const std::string TrenchEnemy = "TrenchEnemy";
inline const std::string CloseToTrenchPlayer = "CloseToTrenchPlayer";
inline const std::string CloseToTrenchEnemy = "CloseToTrenchEnemy";
inline const std::string SoldierExplosionTag = "SoldierExplosionTag";
inline const std::string GrenadeStopCollider = "GrenadeStopCollider";
inline const std::string ObjectToPlace = "ObjectToPlace";
inline const std::string BackgroundMusic = "BackgroundMusic";
}  // namespace Tags

// Unit kinds: index the include flags of custom levels, the base identifiers of the editor and survival
// buttons, and the per-kind arrays of the enemy spawners.
enum UnitKind : int {
    kRifleman = 0,
    kAssault = 1,
    kMachinegunner = 2,
    kSpecialUnit = 3,
    kTank = 4,
    kArtillery = 5,
    kGas = 6,
};
constexpr int kUnitKindCount = 7;

// Statistics categories of deaths; 0..3 are also the attack-menu groups of a player trench.
enum StatCategory : int {
    kStatRiflemen = 0,
    kStatAssault = 1,
    kStatMachinegunners = 2,
    kStatSpecial = 3,
    kStatVehicles = 4,
};
constexpr int kStatCategoryCount = 5;

enum class PlayerCountry : int { Britian = 0, France = 1, Russia = 2, RedArmy = 3, USA = 4, Italy = 5, WhiteArmy = 6 };
enum class EnemyCountry : int { Germany = 0, OttomanEmpire = 1, AustriaHungary = 2, WhiteArmy = 3, RedArmy = 4 };
constexpr int kPlayerCountryCount = 7;
constexpr int kEnemyCountryCount = 5;

// Offset of a player country's block in the units array of the editor battlefield and survival: five
// templates per country, six for country 1 (its sixth is the sentry).
constexpr int UnitIdentifierOffset(int country) { return 5 * country + (country > 1 ? 1 : 0); }

// Words tested in object names.
namespace NameWords {
inline const std::string Rifleman = "Rifleman";
inline const std::string Assault = "Assault";
inline const std::string Machinegunner = "Machinegunner";
inline const std::string Sniper = "Sniper";
inline const std::string Mortar = "Mortar";
inline const std::string Flamethrower = "Flamethrower";
inline const std::string Special = "Special";
inline const std::string Tank = "Tank";
inline const std::string Car = "Car";
inline const std::string Gas = "Gas";
inline const std::string Artillery = "Artillery";
inline const std::string Sentry = "Sentry";
}  // namespace NameWords

namespace AnimParams {
inline const std::string isIdle = "isIdle";
inline const std::string isRunning = "isRunning";
inline const std::string isShooting = "isShooting";
inline const std::string isWalking = "isWalking";
inline const std::string isShootingAndWalking = "isShootingAndWalking";
inline const std::string Attack = "Attack";
inline const std::string throwGrenadeTrigger = "throwGrenadeTrigger";
}  // namespace AnimParams

// Scene build indices that components test.
namespace Scenes {
constexpr int MainMenu = 0;
constexpr int BritishLevelSelection = 1;
constexpr int FirstBritishLevel = 2;
constexpr int LastBritishLevel = 27;
constexpr int PreferenceBattle = 28;  // enemy kinds switched on by preference keys
constexpr int EditorFirst = 29;
constexpr int EditorBattlefield = 31;
constexpr int OnlineLevelsMenu = 32;
constexpr int CampaignSelection = 33;
constexpr int Survival = 173;
inline bool IsEditorScene(int i) { return i >= 29 && i <= 31; }
}  // namespace Scenes

// Art keys of the armies (uniforms, flags) for each country number.
inline const std::array<const char*, kPlayerCountryCount> kPlayerArmyArt = {
    "british", "french", "russian", "redarmy", "american", "italian", "whitearmy"};
inline const std::array<const char*, kEnemyCountryCount> kEnemyArmyArt = {
    "german", "ottoman", "austrian", "whitearmy", "redarmy"};
