// TrenchEnemy: roster of enemy soldiers, mortar teams and flamethrowers, and the attack at the threshold,
// repeated every frame while the roster stays there.
#include "battle/TrenchEnemy.h"

#include "battle/Vocabulary.h"
#include "platform/Physics2D.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "units/AudioManager.h"
#include "units/EnemyMovement.h"
#include "units/EnemyShooting.h"

namespace {
constexpr int kEnemyAttackCall = 3;        // entry of the game and interface sounds
constexpr float kTrenchSightBonus = 1.0f;  // world units a soldier in a trench sees further

bool JoinsRoster(const GameObject* g) {
    return g->CompareTag(Tags::Enemy) || g->CompareTag(Tags::EnemyMortar) ||
           g->CompareTag(Tags::EnemyFlamethrower);
}

// The call sounds in campaigns and scene 28; the editor scenes and survival attack silently.
bool AttackIsHeard(int scene) {
    return !Scenes::IsEditorScene(scene) && scene != Scenes::Survival;
}
}  // namespace

void TrenchEnemy::Awake() {
    if (!audioManager && scene()) audioManager = scene()->FindObjectOfType<AudioManager>();
}

void TrenchEnemy::OnTriggerEnter2D(Collider2D* other) {
    GameObject* g = other ? other->gameObject() : nullptr;
    if (!g || !JoinsRoster(g)) return;
    if (g->CompareTag(Tags::Enemy))
        if (auto* sh = g->GetComponent<EnemyShooting>()) sh->shootDist += kTrenchSightBonus;
    soldiersInTrench.emplace_back(g);
}

void TrenchEnemy::OnTriggerExit2D(Collider2D* other) {
    GameObject* g = other ? other->gameObject() : nullptr;
    if (!g || !JoinsRoster(g) || !ContainsRef(soldiersInTrench, g)) return;
    if (g->CompareTag(Tags::Enemy))
        if (auto* sh = g->GetComponent<EnemyShooting>()) sh->shootDist -= kTrenchSightBonus;
    RemoveRef(soldiersInTrench, g);
}

void TrenchEnemy::Update() {
    CompactRefs(soldiersInTrench);
    // An empty trench sends nobody, also when its threshold is 0.
    if (soldiersInTrench.empty() || int(soldiersInTrench.size()) < enemiesInTrenchBeforeAttack) {
        attacking_ = false;
        return;
    }
    // The order repeats every frame until the roster falls below the threshold; the call is heard once,
    // when the attack begins, not once a frame while the soldiers climb out.
    if (!attacking_ && AttackIsHeard(SceneManager::activeSceneIndex()) && audioManager)
        audioManager->PlayGameAndUserInterfaceSounds(kEnemyAttackCall);
    attacking_ = true;
    for (auto& s : soldiersInTrench)
        if (s)
            if (auto* mv = s->GetComponent<EnemyMovement>()) mv->insideTrench = false;
}
