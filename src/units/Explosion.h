// Explosion: a blast that hurts every soldier hit box it overlaps when it goes off, once, on both sides.
#pragma once
#include "platform/Component.h"
#include "platform/Runtime.h"

class AudioManager;
class Collider2D;

class Explosion : public Behaviour<Explosion> {
public:
    int damage = 100;
    Ref<AudioManager> audioManager;
    bool isArtillery = false;  // an artillery-sized blast, heard from the artillery bank

    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void FixedUpdate() override;

private:
    Runtime<int> steps_;  // physics steps since it started
};
