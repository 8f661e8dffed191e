// PlayerFireExplosion: a blast of fire that sets alight and badly hurts every soldier hit box it reaches,
// on either side.
#pragma once
#include "platform/Component.h"

class Collider2D;

class PlayerFireExplosion : public Behaviour<PlayerFireExplosion> {
public:
    void OnTriggerEnter2D(Collider2D* other) override;
};
