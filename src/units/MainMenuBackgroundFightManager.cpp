// MainMenuBackgroundFightManager: the map type advances on every visit, a coin of 50 in 100 decides the
// weather, and each side's riflemen, assault troops, machine gunners and vehicles come in waves of their own.
#include "units/MainMenuBackgroundFightManager.h"

#include "battle/Vocabulary.h"
#include "platform/Audio.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "platform/prefs/PlayerPrefs.h"
#include "units/DeathFade.h"
#include "units/Health.h"
#include "units/TankShootingBase.h"

namespace {
constexpr int kWeatherChance = 50;      // of 100 visits show the map type's weather
constexpr float kSpawnInterval = 0.5f;  // seconds between two units of a wave
constexpr float kPlayerTankMinY = -1.5f, kPlayerTankMaxY = -0.4f;  // world y of the vehicles' bands
constexpr float kEnemyTankMinY = -1.5f, kEnemyTankMaxY = 0.4f;
const char* kHealthBarName = "HealthBar";  // the child that draws a vehicle's bar in the world

GameObject* At(const RefList<GameObject>& list, int i) {
    return i >= 0 && size_t(i) < list.size() ? list[size_t(i)].get() : nullptr;
}

void Hide(const RefList<GameObject>& list) {
    for (const auto& g : list)
        if (g) g->SetActive(false);
}
}  // namespace

const std::array<MainMenuBackgroundFightManager::Armies, MainMenuBackgroundFightManager::kArmiesRows>&
MainMenuBackgroundFightManager::ArmiesTable() {
    // clang-format off: one row per map type, read across
    static const std::array<Armies, kArmiesRows> table = {{
        {0, 0, 0},  // Britian against Germany
        {1, 0, 0},  // France against Germany
        {2, 2, 1},  // Russia against Austria-Hungary
        {0, 1, 2},  // Britian against the Ottoman Empire
        {3, 3, 3},  // the Red Army against the White Army
        {4, 0, 0},  // the USA against Germany
        {5, 2, 0},  // Italy against Austria-Hungary
        {6, 4, 3},  // the White Army against the Red Army
    }};
    // clang-format on
    return table;
}

int MainMenuBackgroundFightManager::NextMapType(int stored, int mapTypeCount) {
    return stored < mapTypeCount - 1 ? stored + 1 : 0;
}

void MainMenuBackgroundFightManager::Awake() {
    Hide(mapTypes);
    Hide(weatherTypes);
    _mapType = NextMapType(PlayerPrefs::GetInt(_mapTypeKey, 0), int(mapTypes.size()));
    PlayerPrefs::SetInt(_mapTypeKey, _mapType);
    if (GameObject* m = At(mapTypes, _mapType)) m->SetActive(true);

    const int w = Random::Range(0, 100);
    if (_mapType < 0 || _mapType >= kArmiesRows) return;  // other map types keep the armies and no weather
    const Armies& row = ArmiesTable()[size_t(_mapType)];
    _playerCountry = row.playerCountry;
    _enemyCountry = row.enemyCountry;
    if (w < kWeatherChance)
        if (GameObject* effect = At(weatherTypes, row.weather)) effect->SetActive(true);
}

void MainMenuBackgroundFightManager::Start() {
    const int p = _playerCountry, e = _enemyCountry;
    StartCoroutine(Spawning(true, At(enemyRiflemen, e), 15, 5, 6, 0, _minY, _maxY));
    StartCoroutine(Spawning(true, At(enemyAssault, e), 25, 3, 3, 3, _minY, _maxY));
    StartCoroutine(Spawning(true, At(enemyMachinegunner, e), 30, 1, 1, 5, _minY, _maxY));
    StartCoroutine(Spawning(true, At(enemyVehicles, e), 50, 1, 1, 15, kEnemyTankMinY, kEnemyTankMaxY));
    StartCoroutine(Spawning(false, At(alliedRiflemen, p), 15, 5, 6, 0, _minY, _maxY));
    StartCoroutine(Spawning(false, At(alliedAssault, p), 25, 3, 3, 3, _minY, _maxY));
    StartCoroutine(Spawning(false, At(alliedMachinegunner, p), 30, 1, 1, 7, _minY, _maxY));
    StartCoroutine(Spawning(false, At(alliedVehicles, p), 50, 1, 1, 15, kPlayerTankMinY, kPlayerTankMaxY));
}

Routine MainMenuBackgroundFightManager::Spawning(bool enemy, GameObject* unit, float pause, int fewest,
                                                 int most, float firstWave, float minY, float maxY) {
    Ref<GameObject> unitRef(unit);
    co_await WaitForSeconds(firstWave);
    for (;;) {
        const int n = Random::Range(fewest, most + 1);  // the upper bound is one of the sizes
        for (int i = 0; i < n; ++i) {
            const float y = Random::Range(minY, maxY);
            Transform* from = (enemy ? enemySpawnPos : playerSpawnPos).get();
            if (unitRef && from) {
                GameObject* g =
                    scene()->Instantiate(unitRef.get(), {from->position().x, y, 0}, transform()->rotation());
                MakeSilentAndBarless(g);
            }
            co_await WaitForSeconds(kSpawnInterval);
        }
        co_await WaitForSeconds(pause);
    }
}

void MainMenuBackgroundFightManager::MakeSilentAndBarless(GameObject* g) const {
    if (!g || !(g->CompareTag(Tags::PlayerTank) || g->CompareTag(Tags::EnemyTank))) return;
    // The wreck's cry and fire, then the tank's own sources, guns and everything below it.
    if (auto* health = g->GetComponent<Health>(); health && health->deadSoldier) {
        GameObject* wreck = health->deadSoldier.get();
        if (auto* src = wreck->GetComponentInChildren<AudioSource>(true)) src->volume = 0;
        for (DeathFade* fade : wreck->GetComponentsInChildren<DeathFade>(true))
            fade->audioManager = silentAudio;
    }
    for (AudioSource* src : g->GetComponentsInChildren<AudioSource>(true)) src->volume = 0;
    for (TankShootingBase* gun : g->GetComponentsInChildren<TankShootingBase>(true)) {
        gun->audioManager = silentAudio;
        if (GameObject* shell = gun->ArtilleryExplosion01.get())
            for (AudioSource* src : shell->GetComponentsInChildren<AudioSource>(true)) src->volume = 0;
    }
    for (Image* image : g->GetComponentsInChildren<Image>(true)) image->color = {0, 0, 0, 0};
    // A vehicle's bar is drawn in the world rather than on a canvas: the same clear colour hides it.
    for (Transform* t : g->transform()->children())
        if (t->gameObject()->name == kHealthBarName)
            for (SpriteRenderer* sr : t->gameObject()->GetComponentsInChildren<SpriteRenderer>(true))
                sr->color = {0, 0, 0, 0};
}
