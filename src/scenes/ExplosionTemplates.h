// Explosion templates of every size (grenade, mortar, tank shell, mine, artillery, heavy strike) and the
// craters they leave, for every builder of a unit or weapon that blows something up.
#pragma once
#include <string>

#include "platform/GameObject.h"
#include "scenes/FireSupportValues.h"

class AudioManager;
class Scene;

// An inactive template of a blast of that size: a box that hurts every soldier hit box it meets at its
// first contact (both sides alike; values from data/units.json), a flash, smoke and thrown dirt, its
// sound from the bank of its size, and a crater left behind. The clone removes itself after its life.
// audio: the scene's sound dispatcher (nullptr: the explosion finds it when it wakes). name: the
// template's name, by default the size's own ("GrenadeExplosion", "ArtilleryExplosion", ...).
GameObject* BuildExplosionTemplate(Scene& scene, ExplosionSize size, AudioManager* audio = nullptr,
                                   const std::string& name = "");
// An inactive crater template: the ground torn open, drawn under everything that stands on it, never
// removed. craterSize 0 (small) to 2 (large).
GameObject* BuildCraterTemplate(Scene& scene, int craterSize, const std::string& name = "");
// Adds a one-shot spray of dirt clods, a flash and a plume of smoke under parent, scaled by `scale`.
void AddBlastEffects(Scene& scene, GameObject* parent, int dirt, float scale);
