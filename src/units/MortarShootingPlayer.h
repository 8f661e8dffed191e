// MortarShootingPlayer: the player's mortar team, aiming right at what stands on the enemy layer.
#pragma once
#include "units/MortarWeapon.h"

class MortarShootingPlayer : public Behaviour<MortarShootingPlayer, MortarWeapon> {
public:
    MortarShootingPlayer();
};
