// Placeholder until the unit templates and the buy bar are built.
#include "scenes/BattleUnits.h"

void BuildBattleUnits(Scene&, GameObject*, Transform*, const LevelDesc&) {}
