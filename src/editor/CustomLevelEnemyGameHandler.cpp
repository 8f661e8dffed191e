// CustomLevelEnemyGameHandler: the choice of the difficulty record and country at start, and the wave loop
// of one kind.
#include "editor/CustomLevelEnemyGameHandler.h"

#include "battle/Vocabulary.h"
#include "editor/CustomLevelManager.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"

namespace {
constexpr float kSpawnInterval = 0.5f;  // seconds between two units of a wave
constexpr float kSpawnOffsetX = 2.0f;   // world units right of the spawner

constexpr std::array<const char*, CustomLevelEnemyGameHandler::kKinds> kSpawningLines = {
    "Spawning Rifleman", "Spawning Assault", "Spawning Machinegunner", "Spawning Sniper", "Spawning Tank"};

template <class T>
T At(const std::vector<T>& v, int k) {
    return k >= 0 && size_t(k) < v.size() ? v[size_t(k)] : T{};
}
}  // namespace

void CustomLevelEnemyGameHandler::Awake() {
    if (!customLevelManager) customLevelManager = scene()->FindObjectOfType<CustomLevelManager>();
    // Read as the scene wakes rather than at the first frame: an online level is played from the
    // editor's own start, which may come before this component's, and would otherwise fight the
    // defaults (Easy, and an enemy country whose templates the scene does not hold).
    choosenEnemyCountry = CustomLevelManager::levelEnemyCountry;
    choosenDifficulty = CustomLevelManager::levelDifficulty;
}

void CustomLevelEnemyGameHandler::StartSpawningEnemies() {
    // A difficulty outside the table sends nobody rather than reading past it.
    if (choosenDifficulty < 0 || size_t(choosenDifficulty) >= levelDifficulty.size()) return;
    const Difficulty& d = levelDifficulty[size_t(choosenDifficulty)];
    const auto& include = CustomLevelManager::unitsAndFireSupportInclude;
    for (int k = 0; k < kKinds; ++k) {
        if (include[size_t(k)] != 1) continue;
        const int slot = choosenEnemyCountry * kKinds + k;
        Ref<GameObject> soldier = slot >= 0 && size_t(slot) < d.enemySoldiers.size()
                                      ? d.enemySoldiers[size_t(slot)]
                                      : Ref<GameObject>();
        const bool tank = k == kTank;
        Log::Info("{}", kSpawningLines[size_t(k)]);
        StartCoroutine(SpawnEnemySoldier(soldier, At(d.spawnRate, k), At(d.soldiersToSpawnPerWaveMin, k),
                                         At(d.soldiersToSpawnPerWaveMax, k), At(d.timeBeforeFirstSpawn, k),
                                         tank ? tankMaxY : maxY, tank ? tankMinY : minY));
    }
}

Routine CustomLevelEnemyGameHandler::SpawnEnemySoldier(Ref<GameObject> soldierToSpawn, float spawnRate,
                                                       int soldiersToSpawnMin, int soldiersToSpawnMax,
                                                       int timeBeforeFirstSpawn, float maxYBand,
                                                       float minYBand) {
    co_await WaitForSeconds(float(timeBeforeFirstSpawn));
    for (;;) {
        const int n = Random::Range(soldiersToSpawnMin, soldiersToSpawnMax);
        for (int i = 0; i < n; ++i) {
            const float y = Random::Range(minYBand, maxYBand);
            const Vector3 p = transform()->position();
            if (GameObject* t = soldierToSpawn.get())
                scene()->Instantiate(t, {p.x + kSpawnOffsetX, y, 0}, transform()->rotation());
            co_await WaitForSeconds(kSpawnInterval);
        }
        // Empty waves without a pause would hold the frame for ever.
        if (spawnRate > 0 || n > 0)
            co_await WaitForSeconds(spawnRate);
        else
            co_await NextFrame();
    }
}
