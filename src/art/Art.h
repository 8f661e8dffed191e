// Generated art: every sprite and animation of the game is drawn by code, on demand, and cached.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace art {

// Straight (not premultiplied) RGBA, 4 bytes per pixel, rows top to bottom.
struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
};

struct SpriteDef {
    std::string name;
    std::shared_ptr<const Image> image;
    float pixelsPerUnit = 32;            // world size = pixels / pixelsPerUnit
    float pivotX = 0.5f, pivotY = 0.5f;  // 0..1 from the left / from the bottom
    int slice = 0;  // for frames meant to be 9-sliced: width in pixels of each fixed border, else 0
};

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
