// DestroyOnTrigger: the removal is outright, with no corpse, no statistics and no count off a wave.
#include "units/DestroyOnTrigger.h"

#include "battle/Vocabulary.h"
#include "platform/Physics2D.h"
#include "platform/Scene.h"

void DestroyOnTrigger::OnTriggerEnter2D(Collider2D* other) {
    GameObject* g = other ? other->gameObject() : nullptr;
    if (!g || g->layer != layer) return;
    if (!destroyTanks && (g->CompareTag(Tags::PlayerTank) || g->CompareTag(Tags::EnemyTank))) return;
    scene()->Destroy(g);
}
