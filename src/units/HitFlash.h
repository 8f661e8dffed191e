// HitFlash: a soldier who is hit shows it at once, his figure flashing and a puff thrown off him.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Render.h"
#include "platform/Runtime.h"

class HitFlash : public Behaviour<HitFlash> {
public:
    Ref<SpriteRenderer> spriteRenderer;
    Ref<ParticleSystem> puff;   // a few specks off the hit; switched off between hits, so it costs nothing
    Ref<GameObject> deathPuff;  // template: the puff of a hit that kills, left where the body drops
    Vector3 deathPuffOffset{0, 0.6f, 0};  // from the feet to where the puff of a killing hit starts
    Color flashColor{1.0f, 0.45f, 0.35f, 1};
    float flashTime = 0.12f;  // seconds the figure takes to ease back from the flash
    float puffTime = 0.35f;   // seconds the specks fly before the puff is switched off again

    // Health calls it when the hit points drop; fatal: the unit is replaced by its corpse this frame. The
    // component is enabled only while a flash or a puff is under way.
    void Hit(bool fatal);

    void Update() override;

private:
    void End();
    Runtime<float> flashLeft_;
    Runtime<float> puffLeft_;
    Runtime<Color> base_;
    Runtime<bool> flashing_;
};
