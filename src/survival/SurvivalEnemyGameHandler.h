// SurvivalEnemyGameHandler (stand-in): the wave's count of enemies left, lowered once per enemy death,
// the movement parts of units bought between waves, and the enemy alliance chosen with the country.
#pragma once
#include "platform/Component.h"
#include "units/Movement.h"
#include "units/TankMovement.h"

class SurvivalEnemyGameHandler : public Behaviour<SurvivalEnemyGameHandler> {
public:
    int enemiesLeft = 0;
    RefList<Movement> unitMovement;
    RefList<TankMovement> tankMovement;
    static inline int enemyFactionToSpawn = 1;
    void DecreaseEnemiesLeft() { --enemiesLeft; }
};
