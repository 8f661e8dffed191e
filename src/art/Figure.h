// Internal: a posed soldier figure (joints, weapon, kit) and the painter that draws it in layers.
#pragma once
#include "art/Draw.h"
#include "art/Palette.h"

namespace art {

inline constexpr float kThigh = 7.9f, kShin = 7.6f, kUpperArm = 5.6f, kForearm = 5.3f;

enum class Gun { None, Rifle, Carbine, Scoped, MG, Flamer };
enum class Held { None, Grenade, Mine, Shell };
enum class Kit { Pack, Bombs, MgPack, Cape, Tanks, Sapper, Coat, Bare };

// All positions in drawing units: x forward (the figure faces right), y up from the ground.
struct Pose {
    V2 hip{0, 16.8f}, shoulder{0.6f, 26.3f}, head{1.5f, 30.5f};
    V2 footN{2.2f, 1.6f}, footF{-1.8f, 1.6f};  // ankles; N is the side nearer the viewer
    float toeN = 0, toeF = 0;                  // foot pitch, radians, toe up positive
    V2 handN{2, 16}, handF{-1, 16};
    float bendN = -1, bendF = -1;  // which way the elbows fold
    Gun gun = Gun::Rifle;
    V2 gunAt{3, 18};  // the trigger grip
    float gunAng = 0.9f;
    float support = 0;  // where the forward hand holds the weapon; 0 = its usual grip
    bool gunBehind = false;
    Held held = Held::None;
    float heldAng = 0;
    float headAng = 0;
    bool mirror = false;  // chest and face turned the other way round (a body lying on its back)
    bool gasMask = false;
    bool pilotFlame = false;
};

// Point on the weapon in its own frame: u along the barrel from the trigger, v up.
inline V2 GunPoint(const Pose& p, float u, float v) {
    return p.gunAt + Rot(V2{u, v}, p.gunAng);
}
float SupportGrip(Gun g);
// Puts both hands on the weapon.
void HoldGun(Pose& p);
V2 NearShoulder(const Pose& p);
V2 FarShoulder(const Pose& p);
// Two-bone reach from a to t; bend +1 folds counter-clockwise of the a->t line.
V2 Joint(V2 a, V2 t, float l1, float l2, float bend);

void PaintFigure(Canvas& c, const Xf& xf, const Pose& p, const ArmyLook& look, Kit kit, uint64_t seed);
void PaintArm(Canvas& c, const Xf& xf, V2 shoulder, V2 hand, float bend, const Material& sleeve,
              const Material& skin, bool mitt);
void PaintGun(Canvas& c, const Xf& xf, const Pose& p, const ArmyLook& look);
void PaintHeld(Canvas& c, const Xf& xf, V2 at, Held what, float ang, const ArmyLook& look);

}  // namespace art
