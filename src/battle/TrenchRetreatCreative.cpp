// TrenchRetreatCreative: ends a retreat and sends the soldier forward again.
#include "battle/TrenchRetreatCreative.h"

#include "battle/GameManager.h"
#include "battle/TrenchRetreat.h"
#include "platform/Physics2D.h"
#include "platform/Scene.h"
#include "units/Movement.h"

void TrenchRetreatCreative::Awake() {
    if (!gameManager && scene()) gameManager = scene()->FindObjectOfType<GameManager>();
}

void TrenchRetreatCreative::OnTriggerEnter2D(Collider2D* other) {
    if (!EndRetreat(other)) return;
    if (auto* mv = other->gameObject()->GetComponent<Movement>()) mv->insideTrench = false;
}
