// Landmine: the target layer by name, and the blast that replaces the mine when a target steps on it.
#include "units/Landmine.h"

#include "battle/Vocabulary.h"
#include "platform/Layers.h"
#include "platform/Physics2D.h"
#include "platform/Scene.h"

void Landmine::Start() {
    layerMaskTarget = LayerMask::NameToLayer(targetMask);
}

void Landmine::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->CompareTag(Tags::SoldierExplosionTag)) return;
    Transform* parent = other->transform()->parent();
    if (!parent || layerMaskTarget < 0 || parent->gameObject()->layer != layerMaskTarget) return;
    if (blown_) return;
    if (LandmineExplosion)
        scene()->Instantiate(LandmineExplosion.get(), transform()->position(), transform()->rotation());
    // Two hit boxes on it in one step make one blast.
    blown_ = true;
    scene()->Destroy(gameObject());
}
