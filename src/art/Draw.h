// Internal: the painters behind each family of sprites, shared by the name registry and the icons.
#pragma once
#include <string>
#include <vector>

#include "art/Canvas.h"

namespace art {

inline constexpr float kPi = 3.14159265f;

// Soldiers are drawn at this density; every world-space sprite of the battlefield uses it so pixels match.
inline constexpr float kPixelsPerUnit = kWorldPixelsPerUnit;

// Maps drawing units (y up, origin at the feet) to canvas pixels.
struct Xf {
    float ox = 0, oy = 0, s = 1;
    V2 operator()(V2 p) const { return {ox + p.x * s, oy - p.y * s}; }
    V2 operator()(float x, float y) const { return {ox + x * s, oy - y * s}; }
    float R(float r) const { return r * s; }
};

struct Sprite {
    Canvas canvas;
    float ppu = kPixelsPerUnit;
    float pivotX = 0.5f, pivotY = 0.5f;
    int slice = 0;
};

// Soldiers.cpp
struct ClipSpec {
    std::string name;
    int frames;
    float fps;
    bool loop;
};
const std::vector<ClipSpec>& SoldierClips(const std::string& kind);
inline constexpr int kBurningFrames = 4;
Sprite DrawSoldier(const std::string& army, const std::string& kind, const std::string& clip, int frame);
void PaintSoldier(Canvas& c, const Xf& xf, const std::string& army, const std::string& kind,
                  const std::string& clip, int frame);
const std::vector<std::string>& CorpseVariants();
Sprite DrawCorpse(const std::string& army, const std::string& variant);
Sprite DrawBurning(const std::string& army, int frame);

// Vehicles.cpp
Sprite DrawTank(const std::string& army, bool wreck);
void PaintTank(Canvas& c, const Xf& xf, const std::string& army, bool wreck, uint64_t seed);
Sprite DrawTruck(const std::string& army, bool wreck);
inline constexpr int kBunkerDamageStages = 6;  // one per wear threshold of a bunker
Sprite DrawBunker(const std::string& army, int damage, bool wreck);

// VehicleWear.cpp
inline constexpr int kTankWearStages = 4;
Sprite DrawTankWear(const std::string& army, int stage);  // stage 0 light to 3 nearly finished
inline constexpr int kHealthBarWidth = 40;                // pixels
Sprite DrawHealthBar(const std::string& part);            // "back", "fill/player", "fill/enemy"

// Terrain.cpp
Sprite DrawGround(const std::string& type);
Sprite DrawSky(const std::string& type);
Sprite DrawBackground(const std::string& type);
Sprite DrawTrench(const std::string& type);
Sprite DrawSandbags();
Sprite DrawDuckboard();
Sprite DrawWire();
inline constexpr int kCraterSizes = 3;
Sprite DrawCrater(int size);
Sprite DrawTarget();
Sprite DrawGasSymbol();
// FireSupport.cpp
Sprite DrawFallingShell();
Sprite DrawFlare();
Sprite DrawLandmine();
Sprite DrawArrow();
Sprite DrawArrowUp();
void PaintSandbag(Canvas& c, V2 centre, float w, float h, uint64_t seed);

// WeaponArt.cpp: the survival weapon menu's guns in profile, and the scope ring ("scope").
const std::vector<std::string>& WeaponPictureNames();
Sprite DrawWeaponPicture(const std::string& name);

// Flags.cpp
Sprite DrawFlag(const std::string& army);

// Thrown.cpp: a grenade in flight, "grenade/ARMY".
Sprite DrawGrenade(const std::string& army);

// BuyFaces.cpp: "ui/buy/ARMY/FACE", an army's own buy-button pictures.
const std::vector<std::string>& BuyFaceKinds();
Sprite DrawBuyFace(const std::string& army, const std::string& face);

// FireAndBars.cpp: the glow of fires and the health bars, by name.
const std::vector<std::string>& FireAndBarNames();
Sprite DrawFireAndBar(const std::string& name);

// Ui.cpp: the "ui/..." and "particle/..." names, drawn by name.
const std::vector<std::string>& UiNames();
Sprite DrawUi(const std::string& name);

}  // namespace art
