// The battlefield vocabulary every battle component shares: tags, layers, unit kinds, categories, countries,
// name words, animator parameters and scene indices. Each value is defined here and only here.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "platform/Layers.h"

// Sides of the strip: the player holds the left end and advances towards +x, the enemy holds the right
// end and advances towards -x.
enum class Side : int { Player = 0, Enemy = 1 };
constexpr float Direction(Side s) {
    return s == Side::Player ? 1.0f : -1.0f;
}

namespace Battlefield {
constexpr float kPlayerSpawnX = -7.0f;      // world x where bought units appear
constexpr float kPlayerEndX = -8.0f;        // the player's own end, guarded by the loss trigger
constexpr float kEnemySpawnOffsetX = 2.0f;  // campaign enemies appear this far right of their spawner
}  // namespace Battlefield

// The layers that carry units, by name; the numbers live with the engine's layer table.
namespace LayerNames {
inline const std::string Enemy = "Enemy";
inline const std::string Player = "Player";
inline const std::string ObjectToPlace = "ObjectToPlace";
inline const std::string ObjectPlaced = "ObjectPlaced";
inline const std::string ObjectToReposition = "ObjectToReposition";
inline const std::string ExplosionCheckerLayer = "ExplosionCheckerLayer";
}  // namespace LayerNames
static_assert(Layers::Enemy == 8 && Layers::Player == 9, "unit layers are fixed at 8 and 9");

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

// A fixed set of tags that a component tests an object against. The sets are named here, so that "what a
// player rifle shoots at" reads the same wherever it is asked.
class TagSet {
public:
    static constexpr size_t kCapacity = 8;
    template <class... S>
    constexpr TagSet(const S&... tags) : tags_{&tags...}, count_(sizeof...(S)) {
        static_assert(sizeof...(S) <= kCapacity, "a tag set holds at most kCapacity tags");
    }
    bool Contains(std::string_view tag) const {
        for (size_t i = 0; i < count_; ++i)
            if (*tags_[i] == tag) return true;
        return false;
    }
    size_t size() const { return count_; }
    const std::string& operator[](size_t i) const { return *tags_[i]; }

private:
    std::array<const std::string*, kCapacity> tags_;
    size_t count_;
};

namespace TagSets {
// What the player's rifles, mortars and guns shoot at, and what the enemy's do.
inline constexpr TagSet PlayerFireTargets{Tags::Enemy, Tags::EnemyTank, Tags::EnemyBunker, Tags::EnemyMortar,
                                          Tags::EnemyFlamethrower};
inline constexpr TagSet EnemyFireTargets{Tags::Player, Tags::PlayerTank, Tags::PlayerMortar,
                                         Tags::PlayerFlamethrower};
// The editor's enemy bunker also fires at the bunkers the player places.
inline constexpr TagSet EditorEnemyBunkerTargets{Tags::Player, Tags::PlayerTank, Tags::PlayerBunker,
                                                 Tags::PlayerMortar, Tags::PlayerFlamethrower};
// Who catches fire in the other side's flame area; flamethrower troops do not.
inline constexpr TagSet BurnedByPlayerFire{Tags::Enemy, Tags::EnemyTank, Tags::EnemyMortar};
inline constexpr TagSet BurnedByEnemyFire{Tags::Player, Tags::PlayerTank, Tags::PlayerMortar};
// The player units whose crossing of the far end wins a battle, by campaign.
inline constexpr TagSet InfantryAndTanks{Tags::Player, Tags::PlayerTank};
inline constexpr TagSet InfantryTanksAndMortars{Tags::Player, Tags::PlayerTank, Tags::PlayerMortar};
inline constexpr TagSet InfantryTanksAndFlamethrowers{Tags::Player, Tags::PlayerTank,
                                                      Tags::PlayerFlamethrower};
inline constexpr TagSet EveryPlayerUnit{Tags::Player, Tags::PlayerTank, Tags::PlayerMortar,
                                        Tags::PlayerFlamethrower};
// What mortar teams aim at: flamethrower troops are too close to their own lines to be shelled, and the
// enemy's mortars leave the player's bunkers to the guns.
inline constexpr TagSet PlayerMortarTargets{Tags::Enemy, Tags::EnemyTank, Tags::EnemyMortar,
                                            Tags::EnemyBunker};
inline constexpr TagSet EnemyMortarTargets{Tags::Player, Tags::PlayerTank, Tags::PlayerMortar};
// What tanks fire at: the player's tanks pass over flamethrower troops, the enemy's fire at all the enemy's
// rifles do.
inline constexpr TagSet PlayerTankTargets{Tags::Enemy, Tags::EnemyTank, Tags::EnemyBunker, Tags::EnemyMortar};
inline constexpr TagSet EnemyTankTargets{Tags::Player, Tags::PlayerTank, Tags::PlayerMortar,
                                         Tags::PlayerFlamethrower};
}  // namespace TagSets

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

// Statistics categories of deaths.
enum StatCategory : int {
    kStatRiflemen = 0,
    kStatAssault = 1,
    kStatMachinegunners = 2,
    kStatSpecial = 3,
    kStatVehicles = 4,
};
constexpr int kStatCategoryCount = 5;

// Attack-menu groups of a player trench (attackMenuSoldierValue of a soldier); the same numbering as
// kinds 0 to 3. Vehicles have none.
enum AttackMenuCategory : int {
    kAttackRiflemen = 0,
    kAttackAssault = 1,
    kAttackMachinegunners = 2,
    kAttackSpecial = 3,
};
constexpr int kAttackMenuCategoryCount = 4;

enum class PlayerCountry : int {
    Britian = 0,
    France = 1,
    Russia = 2,
    RedArmy = 3,
    USA = 4,
    Italy = 5,
    WhiteArmy = 6
};
enum class EnemyCountry : int {
    Germany = 0,
    OttomanEmpire = 1,
    AustriaHungary = 2,
    WhiteArmy = 3,
    RedArmy = 4
};
constexpr int kPlayerCountryCount = 7;
constexpr int kEnemyCountryCount = 5;

// The ground set of a battlefield and the weather over it, numbered as the level settings store them.
enum class MapType : int { Mud = 0, Grass = 1, Snow = 2, Desert = 3 };
enum class Weather : int { Sunny = 0, Rain = 1, Sandstorm = 2, Snowstorm = 3, Snow = 4 };
constexpr int kMapTypeCount = 4;
constexpr int kWeatherCount = 5;

// Offset of a player country's block in the units array of the editor battlefield and survival: five
// templates per country, six for country 1 (its sixth is the sentry).
constexpr int UnitIdentifierOffset(int country) {
    return 5 * country + (country > 1 ? 1 : 0);
}
// The template index a button of base kind `kind` buys for player country `country` in those scenes.
constexpr int UnitIdentifier(int kind, int country) {
    return kind + UnitIdentifierOffset(country);
}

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

// The statistics category of a dying foot soldier by its object name, or -1 when it is not counted.
// "Sniper" counts only for enemy deaths. Vehicles are told apart by their tags, not by name.
inline int StatCategoryOfName(std::string_view name, bool enemyDeath) {
    auto has = [&](const std::string& w) { return name.find(w) != std::string_view::npos; };
    if (has(NameWords::Rifleman)) return kStatRiflemen;
    if (has(NameWords::Assault)) return kStatAssault;
    if (has(NameWords::Machinegunner)) return kStatMachinegunners;
    if ((enemyDeath && has(NameWords::Sniper)) || has(NameWords::Mortar) || has(NameWords::Flamethrower) ||
        has(NameWords::Special))
        return kStatSpecial;
    return -1;
}

// Vehicles and flamethrower troops do not breathe gas.
inline bool IsGasImmuneName(std::string_view name) {
    return name.find(NameWords::Tank) != std::string_view::npos ||
           name.find(NameWords::Car) != std::string_view::npos ||
           name.find(NameWords::Flamethrower) != std::string_view::npos;
}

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
constexpr int EditorLast = 31;
constexpr int EditorSetup = 29;        // the new level's countries and map type
constexpr int EditorOptions = 30;      // its money, difficulty, length, weather and units
constexpr int EditorBattlefield = 31;  // custom and online levels are played here
constexpr int OnlineLevelsMenu = 32;   // opened when the player leaves an online level
constexpr int CampaignSelection = 33;
constexpr int Settings = 87;       // sound, music, language and the screen
constexpr int SurvivalMenu = 172;  // the country buttons that open survival
constexpr int Survival = 173;
constexpr int FirstChristmasLevel = 280;
constexpr bool IsEditorScene(int i) {
    return i >= EditorFirst && i <= EditorLast;
}
}  // namespace Scenes

// The campaigns in the order they open. A campaign's progress key holds the highest scene of it that
// the player may open; it opens when the previous campaign's key passes its threshold.
struct CampaignInfo {
    const char* name;
    int levelSelectionScene;
    int firstLevel;
    int lastLevel;
    const char* progressKey;
    int progressDefault;
    const char* unlockKey;      // nullptr: always open
    const char* unlockRuleKey;  // the key the rule tests
    int unlockThreshold;        // open when that key is greater than this
};

enum CampaignId : int {
    kCampaignBritish,
    kCampaignGerman,
    kCampaignFrench,
    kCampaignRussian,
    kCampaignOttoman,
    kCampaignAustriaHungary,
    kCampaignUSA,
    kCampaignItaly,
    kCampaignRedArmy,
    kCampaignWhiteArmy,
    kCampaignChristmas,
    kCampaignCount
};

inline constexpr std::array<CampaignInfo, kCampaignCount> kCampaigns = {{
    {"British", 1, 2, 27, "levelAt", 2, nullptr, nullptr, 0},
    {"German", 34, 35, 59, "levelAtGerman", 35, "germanCampaignUnlocked", "levelAt", 10},
    {"French", 61, 62, 86, "levelAtFrance", 62, "frenchCampaignUnlocked", "levelAtGerman", 43},
    {"Russian", 89, 90, 114, "levelAtRussia", 90, "russianCampaignUnlocked", "levelAtFrance", 70},
    {"Ottoman", 119, 120, 144, "levelAtOttoman", 120, "ottomanCampaignUnlocked", "levelAtRussia", 98},
    {"AustriaHungary", 145, 146, 170, "levelAtAustriaHungary", 146, "austriaHungarianCampaignUnlocked",
     "levelAtOttoman", 128},
    {"USA", 276, 226, 250, "levelAtUSA", 226, "USACampaignUnlocked", "levelAtAustriaHungary", 154},
    {"Italy", 277, 251, 275, "levelAtItaly", 251, "ItalyCampaignUnlocked", "levelAtUSA", 234},
    {"RedArmy", 174, 175, 199, "levelAtRedArmy", 175, "RedArmyCampaignUnlocked", "levelAtItaly", 259},
    {"WhiteArmy", 200, 201, 224, "levelAtWhiteArmy", 201, "WhiteArmyCampaignUnlocked", "levelAtRedArmy", 183},
    {"Christmas", 279, 280, 289, "levelAtChristmasCampaign", 280, nullptr, nullptr, 0},
}};

// The campaign whose level range holds scene i, or nullptr.
constexpr const CampaignInfo* CampaignOfScene(int i) {
    for (const CampaignInfo& c : kCampaigns)
        if (i >= c.firstLevel && i <= c.lastLevel) return &c;
    return nullptr;
}

// Art keys of the armies (uniforms, flags) for each country number.
inline const std::array<const char*, kPlayerCountryCount> kPlayerArmyArt = {
    "british", "french", "russian", "redarmy", "american", "italian", "whitearmy"};
inline const std::array<const char*, kEnemyCountryCount> kEnemyArmyArt = {"german", "ottoman", "austrian",
                                                                          "whitearmy", "redarmy"};
