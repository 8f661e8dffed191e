// BunkerDamage (stand-in): marks a unit as a bunker so that Health hands its death over; the bunker's
// wear and wreck come with the bunkers.
#pragma once
#include "platform/Component.h"

class BunkerDamage : public Behaviour<BunkerDamage> {
public:
    // Called every frame by Health once the bunker's health is gone; must tolerate repeated calls.
    void CheckHealth() {}
};
