// EnemyGameHandler: starts the wave loops of the kinds taking part (scene 28 by preference keys as well)
// and sends each kind's waves for as long as the scene lives.
#include "battle/EnemyGameHandler.h"

#include "battle/Vocabulary.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
constexpr float kSpawnInterval = 0.5f;  // seconds between two units of a wave
}  // namespace

void EnemyGameHandler::Start() {
    if (SceneManager::activeSceneIndex() == Scenes::PreferenceBattle) {
        for (int k = 0; k < kKinds; ++k) {
            if (!unitsName[size_t(k)].empty() && PlayerPrefs::GetInt(unitsName[size_t(k)], 0) == 1)
                StartCoroutine(WaveLoop(k));
            else
                includeSoldier[size_t(k)] = false;
        }
    }
    // In scene 28 a kind switched on by its key and by design runs two loops.
    for (int k = 0; k < kKinds; ++k)
        if (includeSoldier[size_t(k)]) StartCoroutine(WaveLoop(k));
}

Routine EnemyGameHandler::WaveLoop(int kind) {
    const size_t k = size_t(kind);
    co_await WaitForSeconds(float(timeBeforeFirstSpawn[k]));
    for (;;) {
        const int n = Random::Range(soldiersToSpawnPerWaveMin[k], soldiersToSpawnPerWaveMax[k]);
        for (int i = 0; i < n; ++i) {
            const float y = kind == kTank ? Random::Range(tankMinY, tankMaxY) : Random::Range(minY, maxY);
            const Vector3 p = transform()->position();
            if (GameObject* t = enemySoldiers[k].get())
                scene()->Instantiate(t, {p.x + Battlefield::kEnemySpawnOffsetX, y, 0},
                                     transform()->rotation());
            co_await WaitForSeconds(kSpawnInterval);
        }
        // A loop of empty waves without a pause would hold the frame for ever.
        if (spawnRate[k] > 0 || n > 0)
            co_await WaitForSeconds(spawnRate[k]);
        else
            co_await NextFrame();
    }
}
