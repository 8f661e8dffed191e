// TrenchRetreat: ends a retreat at the back of the trench behind; the soldier stays in that trench.
#include "battle/TrenchRetreat.h"

#include "battle/GameManager.h"
#include "battle/Vocabulary.h"
#include "platform/Physics2D.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "units/Movement.h"

bool EndRetreat(Collider2D* other) {
    GameObject* g = other ? other->gameObject() : nullptr;
    if (!g) return false;
    if (!g->CompareTag(Tags::Player) && !g->CompareTag(Tags::PlayerMortar) &&
        !g->CompareTag(Tags::PlayerFlamethrower))
        return false;
    auto* mv = g->GetComponent<Movement>();
    if (!mv || !mv->soldierRetreatFromTrench) return false;
    mv->soldierRetreatFromTrench = false;
    if (auto* sr = g->GetComponent<SpriteRenderer>()) sr->flipX = false;
    return true;
}

void TrenchRetreat::Awake() {
    if (!gameManager && scene()) gameManager = scene()->FindObjectOfType<GameManager>();
}

void TrenchRetreat::OnTriggerEnter2D(Collider2D* other) {
    EndRetreat(other);
}
