// Enemy artillery on a crowded trench: one barrage per cool-down for the whole battlefield.
#include "battle/EnemyBarrage.h"

#include "battle/GameManager.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace {
constexpr int kShellsPerBarrage = 4;
constexpr float kShellInterval = 2.0f;  // seconds before each shell
constexpr float kSpreadMinY = -0.75f;   // world units around the trench
constexpr float kSpreadMaxY = 1.0f;
constexpr float kSpreadX = 2.0f;

// Despite its name, timeSinceLastEnemyArtillery is a flag, true while a barrage cools down. The
// reference is tested after the wait because the battle may have ended meanwhile.
Routine CoolDown(Ref<GameManager> gm, float seconds) {
    co_await WaitForSeconds(seconds);
    if (gm) gm->timeSinceLastEnemyArtillery = false;
}

Routine Barrage(Ref<GameObject> shell, Ref<Transform> at) {
    for (int i = 0; i < kShellsPerBarrage; ++i) {
        // The scatter is drawn before the wait but the position is read after it, so a shell falls
        // around where the trench is then. The four shells land at about 2, 4, 6 and 8 seconds.
        const float dy = Random::Range(kSpreadMinY, kSpreadMaxY);
        const float dx = Random::Range(-kSpreadX, kSpreadX);
        co_await WaitForSeconds(kShellInterval);
        // Ends the rest of the barrage if the trench or the shell object went away during the
        // wait.
        if (!shell || !at) co_return;
        const Vector3 p = at->position();
        at->gameObject()->scene()->Instantiate(shell.get(), {p.x + dx, p.y + dy, 0}, 0);
    }
}
}  // namespace

bool TryEnemyBarrage(Component& owner, GameManager* gm, size_t roster, int threshold, float& nextStrike,
                     float fireRate, GameObject* shell) {
    // A negative threshold counts as 0; cast directly to size_t it would become huge and never be
    // reached.
    if (!gm || roster < size_t(threshold < 0 ? 0 : threshold)) return false;
    const float now = Time::time();
    if (!(now > nextStrike) || !gm->enemyArtilleryActivated || gm->timeSinceLastEnemyArtillery) return false;
    // Raised before the coroutines start, so another trench testing in the same frame is refused.
    // nextStrike holds back just this trench.
    gm->timeSinceLastEnemyArtillery = true;
    owner.StartCoroutine(CoolDown(Ref<GameManager>(gm), fireRate));
    nextStrike = now + fireRate;
    owner.StartCoroutine(Barrage(Ref<GameObject>(shell), Ref<Transform>(owner.transform())));
    return true;
}
