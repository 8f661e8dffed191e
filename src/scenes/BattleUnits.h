// Builds the unit side of a battle scene: unit templates of both armies, the spawner with its
// fire-support templates, and the buy-button bar.
#pragma once
#include "platform/GameObject.h"
#include "scenes/LevelDesc.h"

class Scene;

// controller: the object that carries MoneyManager (the spawner goes on it too); canvas: the battle
// screen's canvas (the buy bar goes at its bottom). Enemies listed in the level are placed as well.
void BuildBattleUnits(Scene& scene, GameObject* controller, Transform* canvas, const LevelDesc& level);
// Soldiers of one side never meet each other, and explosion hit boxes meet only explosions and mines.
void SetUpUnitLayers(Scene& scene);
