// Trench (stand-in): the one list of a player trench that soldiers keep up to date themselves; the
// trench's occupancy lists, attack orders and buttons come with the trench behaviour.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

class Trench : public Behaviour<Trench> {
public:
    // Soldiers who left this trench forwards and have not yet arrived at another trench.
    RefList<GameObject> soldiersInBattlefield;
};
