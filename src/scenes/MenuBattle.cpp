// The menu battle's scene data: a still camera over a short field, one hidden scenery set per map type and
// one hidden effect per weather slot, templates of both sides for every country, the two spawn points and
// the zones beyond them that remove whoever walked through the other side's end.
#include "scenes/MenuBattle.h"

#include <string>

#include "platform/Camera.h"
#include "platform/Physics2D.h"
#include "platform/ProcessState.h"
#include "scenes/BattleScene.h"
#include "scenes/BattleUnits.h"
#include "scenes/UnitTemplates.h"
#include "units/AudioManager.h"
#include "units/DestroyOnTrigger.h"
#include "units/MainMenuBackgroundFightManager.h"

namespace MenuBattle {
bool enabled = true;
}

namespace {
[[maybe_unused]] const bool kResetRegistered =
    ProcessState::Register("menu battle switch", [] { MenuBattle::enabled = true; });

constexpr float kFieldLeft = -12.0f;  // world x of the field's ends: the flags stand just out of view
constexpr float kFieldRight = 12.0f;
constexpr float kRemoveBeyond = 2.0f;     // world units past a spawn point where the zone removes units
constexpr float kRemoveZoneWidth = 1.0f;  // world units
constexpr float kRemoveZoneHeight = 20.0f;

Transform* SpawnPoint(Scene& s, const char* name, float x) {
    GameObject* g = s.CreateObject(name);
    g->transform()->SetPosition({x, 0, 0});
    return g->transform();
}

// Whoever walks through the other side's spawn point goes on out of view; the zone takes them there.
void RemovalZone(Scene& s, const char* name, float x, int layer) {
    GameObject* g = s.CreateObject(name);
    g->transform()->SetPosition({x, 0, 0});
    auto* box = g->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->size = {kRemoveZoneWidth, kRemoveZoneHeight};
    auto* zone = g->AddComponent<DestroyOnTrigger>();
    zone->layer = layer;
    zone->destroyTanks = true;
}
}  // namespace

MainMenuBackgroundFightManager* BuildMenuBattle(Scene& s) {
    SetUpUnitLayers(s);
    Camera* cam = BuildMenuBattleCamera(s, kFieldLeft, kFieldRight);
    if (!MenuBattle::enabled) return nullptr;

    GameObject* managerObject = s.CreateObject(MenuBattle::ManagerName);
    // The tanks' sounds go to banks that hold nothing; the object is inactive so that nobody looking for
    // the scene's dispatcher finds it.
    GameObject* silent = s.CreateObject("SilentSoundBanks", managerObject->transform());
    auto* silentAudio = silent->AddComponent<AudioManager>();
    silent->SetActive(false);

    auto* m = managerObject->AddComponent<MainMenuBackgroundFightManager>();
    m->silentAudio = silentAudio;
    const auto& table = MainMenuBackgroundFightManager::ArmiesTable();
    for (int i = 0; i < MenuBattle::kMapTypeCount; ++i) {
        const auto& row = table[size_t(i)];
        m->mapTypes.emplace_back(BuildSceneryGroup(s, cam, MenuBattle::kTerrain[size_t(i)], kFieldLeft,
                                                   kFieldRight, kPlayerArmyArt[size_t(row.playerCountry)],
                                                   kEnemyArmyArt[size_t(row.enemyCountry)],
                                                   "MapType" + std::to_string(i)));
    }
    for (size_t i = 0; i < MenuBattle::kWeather.size(); ++i)
        m->weatherTypes.emplace_back(
            BuildWeatherEffect(s, cam, MenuBattle::kWeather[i], "WeatherType" + std::to_string(i)));

    // The same templates as the campaigns', the scene's dispatcher (if the menu has built it yet) in them.
    UnitTemplates lib(s, s.FindObjectOfType<AudioManager>());
    for (int c = 0; c < kPlayerCountryCount; ++c) {
        const std::string army = kPlayerArmyArt[size_t(c)];
        m->alliedRiflemen.emplace_back(lib.Unit(Side::Player, army, kRifleman));
        m->alliedAssault.emplace_back(lib.Unit(Side::Player, army, kAssault));
        m->alliedMachinegunner.emplace_back(lib.Unit(Side::Player, army, kMachinegunner));
        m->alliedSpecialman.emplace_back(lib.Unit(Side::Player, army, kSpecialUnit));
        m->alliedVehicles.emplace_back(lib.Unit(Side::Player, army, kTank));
    }
    for (int c = 0; c < kEnemyCountryCount; ++c) {
        const std::string army = kEnemyArmyArt[size_t(c)];
        m->enemyRiflemen.emplace_back(lib.Unit(Side::Enemy, army, kRifleman));
        m->enemyAssault.emplace_back(lib.Unit(Side::Enemy, army, kAssault));
        m->enemyMachinegunner.emplace_back(lib.Unit(Side::Enemy, army, kMachinegunner));
        m->enemySpecialman.emplace_back(lib.Unit(Side::Enemy, army, kSpecialUnit));
        m->enemyVehicles.emplace_back(lib.Unit(Side::Enemy, army, kTank));
    }
    m->playerSpawnPos = SpawnPoint(s, "PlayerSpawnPos", MenuBattle::kPlayerSpawnX);
    m->enemySpawnPos = SpawnPoint(s, "EnemySpawnPos", MenuBattle::kEnemySpawnX);
    RemovalZone(s, "PlayerUnitsOut", MenuBattle::kEnemySpawnX + kRemoveBeyond, Layers::Player);
    RemovalZone(s, "EnemyUnitsOut", MenuBattle::kPlayerSpawnX - kRemoveBeyond, Layers::Enemy);
    return m;
}
