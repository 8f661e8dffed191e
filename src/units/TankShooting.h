// TankShooting: the player's tank's guns: they look right at the enemy layer.
#pragma once
#include "units/TankShootingBase.h"

class TankShooting : public Behaviour<TankShooting, TankShootingBase> {
public:
    Side side() const override { return Side::Player; }
};
