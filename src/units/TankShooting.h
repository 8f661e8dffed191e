// TankShooting: the player's tank's guns: they look right at the enemy layer.
#pragma once
#include "units/TankGun.h"

class TankShooting : public Behaviour<TankShooting, TankGun> {
public:
    Side side() const override { return Side::Player; }
};
