// TrenchNoAttackButton: roster of "Player"-tagged soldiers, attack order, lock, and the enemy barrage.
#include "battle/TrenchNoAttackButton.h"

#include "battle/EnemyBarrage.h"
#include "battle/GameManager.h"
#include "battle/Trench.h"
#include "battle/Vocabulary.h"
#include "platform/Physics2D.h"
#include "platform/Scene.h"
#include "units/AudioManager.h"
#include "units/Movement.h"
#include "units/Shooting.h"

namespace {
constexpr float kAttackOrderLength = 2.0f;  // seconds an order also takes soldiers who arrive
constexpr float kTrenchSightBonus = 1.0f;   // world units a soldier in a trench sees further

void Show(const Ref<GameObject>& g, bool on) {
    if (g && g->activeSelf() != on) g->SetActive(on);
}
}  // namespace

void TrenchNoAttackButton::Awake() {
    if (!gameManager && scene()) gameManager = scene()->FindObjectOfType<GameManager>();
    if (!audioManager && scene()) audioManager = scene()->FindObjectOfType<AudioManager>();
    if (!audioSource) audioSource = GetComponent<AudioSource>();
}

void TrenchNoAttackButton::Start() {
    Show(attackButton, false);
    Show(lockUnlockButton, false);
}

void TrenchNoAttackButton::OnTriggerEnter2D(Collider2D* other) {
    GameObject* g = other ? other->gameObject() : nullptr;
    if (!g) return;
    if (g->CompareTag(Tags::Player)) {
        if (auto* sh = g->GetComponent<Shooting>()) sh->shootDist += kTrenchSightBonus;
        soldiersInTrench.emplace_back(g);
        Show(lockUnlockButton, true);
        if (trenchIsLocked)
            if (auto* mv = g->GetComponent<Movement>()) mv->insideTrench = false;
    } else if (g->CompareTag(Tags::Enemy) || g->CompareTag(Tags::EnemyTank)) {
        trenchIsLocked = false;
        SetButtonFace(lockUnlockButton.get(), unlockedButtonSprite);
        Show(lockUnlockButton, false);
    }
}

void TrenchNoAttackButton::OnTriggerExit2D(Collider2D* other) {
    GameObject* g = other ? other->gameObject() : nullptr;
    if (!g || !g->CompareTag(Tags::Player) || !ContainsRef(soldiersInTrench, g)) return;
    if (auto* sh = g->GetComponent<Shooting>()) sh->shootDist -= kTrenchSightBonus;
    RemoveRef(soldiersInTrench, g);
}

void TrenchNoAttackButton::Update() {
    CompactRefs(soldiersInTrench);
    Show(attackButton, !soldiersInTrench.empty());
    TryEnemyBarrage(*this, gameManager.get(), soldiersInTrench.size(),
                    playerSoldiersInTrenchBeforeEnemyAttack, nextArtilleryStrike, fireRate,
                    artilleryStrikeLaunch.get());
    if (couroutineCheck) StartCoroutine(AttackRoutine());
}

Routine TrenchNoAttackButton::AttackRoutine() {
    for (auto& s : soldiersInTrench)
        if (s)
            if (auto* mv = s->GetComponent<Movement>()) mv->insideTrench = false;
    co_await WaitForSeconds(kAttackOrderLength);
    couroutineCheck = false;
}

void TrenchNoAttackButton::AttackButtonClicked() {
    if (audioSource) audioSource->Play();
    couroutineCheck = true;
}

void TrenchNoAttackButton::LockUnlockClicked() {
    trenchIsLocked = !trenchIsLocked;
    SetButtonFace(lockUnlockButton.get(), trenchIsLocked ? lockedButtonSprite : unlockedButtonSprite);
}
