// TrenchRetreatBattlefield: a soldier that has been in a trench and walks past its front edge goes on the
// trench's list of soldiers between trenches.
#include "battle/TrenchRetreatBattlefield.h"

#include "battle/GameManager.h"
#include "battle/Trench.h"
#include "battle/Vocabulary.h"
#include "platform/Physics2D.h"
#include "platform/Scene.h"
#include "units/BunkerDamage.h"
#include "units/Movement.h"

void TrenchRetreatBattlefield::Awake() {
    if (!gameManager && scene()) gameManager = scene()->FindObjectOfType<GameManager>();
    if (!playerTrench) playerTrench = GetComponentInParent<Trench>();
}

void TrenchRetreatBattlefield::OnTriggerEnter2D(Collider2D* other) {
    GameObject* g = other ? other->gameObject() : nullptr;
    if (!g || !playerTrench) return;
    if (!g->CompareTag(Tags::Player) && !g->CompareTag(Tags::PlayerMortar) &&
        !g->CompareTag(Tags::PlayerFlamethrower))
        return;
    if (g->GetComponent<BunkerDamage>()) return;
    auto* mv = g->GetComponent<Movement>();
    if (!mv || !mv->Trench || mv->soldierInBattlefield || mv->soldierRetreatFromTrench) return;
    playerTrench->soldiersInBattlefield.emplace_back(g);
    mv->soldierInBattlefield = true;
    if (GameObject* b = playerTrench->retreatFromBattlefieldButton.get(); b && !b->activeSelf())
        b->SetActive(true);
}
