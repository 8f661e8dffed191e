// SurvivalEndOfMap: player units that cross the far end start again behind the player's end.
#include "survival/SurvivalEndOfMap.h"

#include "battle/Vocabulary.h"
#include "platform/GameObject.h"
#include "platform/Physics2D.h"
#include "platform/Transform.h"

void SurvivalEndOfMap::OnTriggerEnter2D(Collider2D* other) {
    GameObject* g = other ? other->gameObject() : nullptr;
    if (!g || g->layer != Layers::Player) return;
    Transform* t = g->transform();
    t->SetPosition({kRestartX, t->position().y, 0});
}
