// GasAttack: soldiers of both sides count as they enter; vehicles and flamethrower troops breathe no gas.
#include "units/GasAttack.h"

#include "battle/Vocabulary.h"
#include "platform/Physics2D.h"
#include "units/Health.h"

void GasAttack::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    GameObject* unit = other->gameObject();
    if (unit->layer != Layers::Enemy && unit->layer != Layers::Player) return;
    if (IsGasImmuneName(unit->name)) return;
    ++counter;
    if (mortalityRate == 0 || counter % mortalityRate != 0) return;
    if (auto* h = unit->GetComponent<Health>()) h->StartCoroutine(h->GasDeath());
}
