// EnemyTankShooting: the enemy's tank's guns: they look left at the player layer.
#pragma once
#include "units/TankGun.h"

class EnemyTankShooting : public Behaviour<EnemyTankShooting, TankGun> {
public:
    Side side() const override { return Side::Enemy; }
};
