// EnemyTankShooting: the enemy's tank's guns: they look left at the player layer.
#pragma once
#include "units/TankShootingBase.h"

class EnemyTankShooting : public Behaviour<EnemyTankShooting, TankShootingBase> {
public:
    Side side() const override { return Side::Enemy; }
};
