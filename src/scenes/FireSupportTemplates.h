// Templates of the fire support: the player's artillery shell that whistles in, the heavy strike, the
// gas cloud, the enemy's incoming shell, the flare, the landmine and the mine-laying soldier.
#pragma once
#include <string>

#include "battle/Vocabulary.h"
#include "platform/GameObject.h"

class AudioManager;
class Scene;
class UnitTemplates;

// One shell of the player's strike: heard whistling and seen dropping, then a second of damage to enemy
// infantry in its area, thrown dirt, and a crater that stays.
GameObject* BuildArtilleryShellTemplate(Scene& scene, AudioManager* audio);
// The one-shot heavy strike: one great shell on the target, the same kind of damage over a trench's width.
GameObject* BuildHeavyStrikeTemplate(Scene& scene, AudioManager* audio);
// The gas cloud: drifts towards the enemy's end, gassing one in every few soldiers of either side who
// walk into it, and thins out at the end of its life.
GameObject* BuildGasCloudTemplate(Scene& scene);
// The enemy's shell on a crowded trench, whistling in: blast is what it becomes where it lands.
GameObject* BuildIncomingShellTemplate(Scene& scene, GameObject* blast, const std::string& name);
// A flare fired along its own x axis that calls shells (the player's) down where it comes to rest.
GameObject* BuildFlareTemplate(Scene& scene, AudioManager* audio);
// A mine that soldiers of `targetSide` set off.
GameObject* BuildLandmineTemplate(Scene& scene, Side targetSide, AudioManager* audio);
// The mine-laying soldier of an army on a side, named as every unit template is ("BritishSpecialMinelayer",
// "EnemyOttomanSpecialMinelayer"), so that his death counts with the special units; values from the
// "minelayer" row of the unit file.
GameObject* BuildMinelayerTemplate(Scene& scene, UnitTemplates& units, Side side, const std::string& army,
                                   AudioManager* audio);
