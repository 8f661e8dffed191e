// The enemy artillery a crowded player-side trench draws: the test every such trench runs each frame, the
// cool-down shared through the battle controller, and the four shells of one barrage.
#pragma once
#include <cstddef>

#include "platform/Component.h"
#include "platform/GameObject.h"

class GameManager;

// Starts a barrage on the trench (owner's object) when the roster has reached the threshold, the game
// time is past nextStrike, the level has enemy artillery and no barrage of the battlefield is cooling down.
// Returns whether it started one.
bool TryEnemyBarrage(Component& owner, GameManager* gm, size_t roster, int threshold, float& nextStrike,
                     float fireRate, GameObject* shell);
