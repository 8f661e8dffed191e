// TrenchEnemyMortar: marks an enemy trench as the place of a mortar team; it carries no behaviour.
#pragma once
#include "platform/Component.h"

class TrenchEnemyMortar : public Behaviour<TrenchEnemyMortar> {};
