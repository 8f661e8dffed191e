// SurvivalEnemyGameHandler (stand-in): the wave's count of enemies left, lowered once per enemy death.
#pragma once
#include "platform/Component.h"

class SurvivalEnemyGameHandler : public Behaviour<SurvivalEnemyGameHandler> {
public:
    int enemiesLeft = 0;
    void DecreaseEnemiesLeft() { --enemiesLeft; }
};
