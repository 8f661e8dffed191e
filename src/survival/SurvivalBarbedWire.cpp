// The wire slows a soldier on the way in and gives his pace back on the way out, so a soldier who
// crosses two entanglements is slowed by each in turn, never for good.
#include "survival/SurvivalBarbedWire.h"

#include "platform/GameObject.h"
#include "platform/Physics2D.h"
#include "units/EnemyMovement.h"

namespace {
EnemyMovement* WalkOf(Collider2D* other) {
    return other ? other->gameObject()->GetComponent<EnemyMovement>() : nullptr;
}
}  // namespace

void SurvivalBarbedWire::OnTriggerEnter2D(Collider2D* other) {
    if (EnemyMovement* walk = WalkOf(other); walk && slowdown > 0) walk->moveSpeed *= slowdown;
}

void SurvivalBarbedWire::OnTriggerExit2D(Collider2D* other) {
    if (EnemyMovement* walk = WalkOf(other); walk && slowdown > 0) walk->moveSpeed /= slowdown;
}
