// Generated art: every sprite and animation of the game is drawn by code, on demand, and cached.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Assets.h"

namespace art {

// The art is drawn straight into the engine's own picture types.
using Image = SpriteImage;
using SpriteDef = SpriteData;

struct ClipDef {
    std::string name;                 // "idle", "run", "shoot", "attack", "throw", "walk", "shootwalk", ...
    std::vector<std::string> frames;  // sprite names
    float fps = 10;
    bool loop = true;
};

// Looks a sprite up by name, drawing it the first time. Unknown names give nullptr.
const SpriteDef* GetSprite(const std::string& name);
// Every sprite name the library can draw (for the showcase and the tests).
std::vector<std::string> AllSpriteNames();
// The clips of one animated set, e.g. AnimationSet("soldier/british/rifleman").
std::vector<ClipDef> AnimationSet(const std::string& prefix);
std::vector<std::string> AllAnimationSets();

// The pixels alone, shared with the cache; nullptr for unknown names.
std::shared_ptr<const Image> GetImage(const std::string& name);
// The ids used inside sprite names, for code that builds names from game data.
const std::vector<std::string>& ArmyIds();
const std::vector<std::string>& SoldierKinds();
const std::vector<std::string>& TerrainTypes();

// Battlefield sprites share one pixel density, so soldiers, vehicles and terrain pixels line up.
// Soldiers stand about 1.2 units tall with their pivot between the feet (pivotX 0.5, pivotY 0).
// Ground, trench and crater pivots sit on the surface line, so they are placed at ground height.
inline constexpr float kWorldPixelsPerUnit = 30.0f;

}  // namespace art
