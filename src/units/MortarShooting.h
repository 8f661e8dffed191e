// MortarShooting: the enemy's mortar team, aiming left at what stands on the player layer.
#pragma once
#include "units/MortarWeapon.h"

class MortarShooting : public Behaviour<MortarShooting, MortarWeapon> {
public:
    MortarShooting();
};
