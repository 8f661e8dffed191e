// Soldier animation frames for every army and kind, plus the corpses and the burning run.
#include <algorithm>
#include <map>

#include "art/Figure.h"

namespace art {

namespace {

// Turns an army, kind, clip and frame number into a picture by building a Pose from small helpers
// and handing it to PaintFigure. The helpers depend on order: hips and feet first, then shoulder
// and head measured from the hip, then the weapon, then the hands, which HoldGun puts on it. The
// mortar takes its own path, with two poses on one wider canvas. Corpses and the burning run set
// up their own poses and may recolour the finished pixels. Random detail is seeded from names and
// frame numbers, not from a clock.
constexpr int kSoldierW = 64, kSoldierH = 48;
// The mortar team's bomb box starts 34 units left of centre, beyond the 32 that half a soldier
// canvas holds.
constexpr int kTeamW = 96;

// ---- pose building blocks ----

Pose Stand() {
    Pose p;
    p.hip = {0, 16.8f};
    p.footN = {2.2f, 1.6f};
    p.footF = {-1.8f, 1.6f};
    p.shoulder = p.hip + V2{0.6f, 9.5f};
    p.head = p.shoulder + V2{0.9f, 4.2f};
    return p;
}

// Rebuilds shoulder and head from the hip, so the hip must be final and earlier changes to the two
// are lost. Hands and weapon stay where they were and have to be placed afterwards. With dx 3 and
// drop 0.6 the shoulder lands 3.6 forward of the hip and 8.9 above it.
void Lean(Pose& p, float dx, float drop = 0) {
    p.shoulder = p.hip + V2{0.6f + dx, 9.5f - drop};
    p.head = p.shoulder + V2{0.9f + dx * 0.35f, 4.2f - drop * 0.2f};
}

// Odd frames sink the upper body and weapon by 0.7 and the hip by 0.3, while the feet stay
// planted. The hands are not moved, so a caller whose figure grips the weapon must set them again
// afterwards.
void Breathe(Pose& p, int f) {
    if (f % 2 == 0) return;
    for (V2* v : {&p.shoulder, &p.head, &p.gunAt}) v->y -= 0.7f;
    p.hip.y -= 0.3f;
}

// Feet travel an ellipse: flat along the ground going back, lifted coming forward.
void Stride(Pose& p, float t, float stride, float lift, float hipY, float bob) {
    float th = 2 * kPi * t;
    auto foot = [&](float a, V2& f, float& toe) {
        f.x = p.hip.x + 0.8f + stride * std::cos(a);
        // The lift is above zero only while sin(a) is negative, the half of the cycle in which
        // cos(a) climbs from -1 to 1 and the foot travels forward.
        float up = std::max(0.0f, -std::sin(a));
        f.y = 1.6f + lift * up;
        // The toes point down while the foot is lifted: strongly behind the body, a fifth as much
        // once it has passed in front.
        toe = -0.5f * up * (std::cos(a) < 0 ? 1.0f : 0.2f);
    };
    foot(th, p.footN, p.toeN);
    // The far foot runs half a cycle behind, so one foot is on the ground while the other swings.
    foot(th + kPi, p.footF, p.toeF);
    // Highest with the feet furthest apart, lowest by bob as they pass each other. This sets the
    // hip height, so Lean has to follow.
    p.hip.y = hipY - bob * std::abs(std::sin(th));
}

void Run(Pose& p, float t, float lean = 3.2f) {
    Stride(p, t, 5.6f, 3.6f, 16.4f, 0.8f);
    Lean(p, lean, 0.4f);
}

void Walk(Pose& p, float t) {
    Stride(p, t, 3.4f, 1.8f, 16.7f, 0.35f);
    Lean(p, 0.6f);
}

// Places hip, feet, shoulder and head outright, replacing what was set before; hands and weapon
// are left to the caller. The steep far toe pitch makes the rear foot rest on its toes.
void Kneel(Pose& p) {
    p.hip = {-1.6f, 9.9f};
    p.footN = {4.6f, 1.6f};
    p.toeN = 0;
    p.footF = {-8.2f, 1.9f};
    p.toeF = -1.0f;
    p.shoulder = p.hip + V2{1.6f, 9.3f};
    p.head = p.shoulder + V2{1.2f, 4.1f};
}

// Hangs the hands about 10 units from the shoulders. The two arm bones add up to 10.9, so a slight
// bend is left in the elbow. A positive swing brings the near hand forward and the far hand back.
// Needs the final shoulder position.
void FreeArms(Pose& p, float swing) {
    p.handN = NearShoulder(p) + Rot(V2{0.8f, -10.0f}, swing);
    p.handF = FarShoulder(p) + Rot(V2{0.2f, -10.0f}, -swing);
    p.bendN = p.bendF = +1;
}

void Port(Pose& p) {  // rifle held slanted across the body
    p.gunAt = p.shoulder + V2{1.8f, -8.0f};
    p.gunAng = 0.92f;
    HoldGun(p);
}

void Charge(Pose& p, float lift = 0) {  // bayonet leading, butt at the hip
    p.gunAt = p.hip + V2{3.4f, 2.8f + lift};
    p.gunAng = 0.2f;
    HoldGun(p);
}

// Frame 1 is the kick, frame 2 the recovery, and other frames hold steady. The weapon and head
// hang on the shoulder, so the stance must be set first. recoil scales only the kick: at 0.8 the
// weapon moves back 1.04 and tilts by 0.08.
void Aim(Pose& p, int f, float recoil = 1.0f) {
    p.head = p.shoulder + V2{2.8f, 3.3f};
    p.gunAt = p.shoulder + V2{5.2f, -0.5f};
    p.gunAng = 0;
    p.support = 3.4f;
    if (f == 1) {
        p.gunAt = p.gunAt + V2{-1.3f, 0.4f} * recoil;
        p.gunAng = 0.1f * recoil;
        // The weapon was already placed from the unmoved shoulder, so this shift does not add to
        // its own 1.3 of travel.
        for (V2* v : {&p.shoulder, &p.head}) v->x -= 0.8f * recoil;
    } else if (f == 2) {
        p.gunAt = p.gunAt + V2{-0.5f, 0.2f};
        p.gunAng = 0.04f;
        p.shoulder.x -= 0.3f;
    }
    // Last, because the hands must follow the weapon after its kick.
    HoldGun(p);
}

void AimStance(Pose& p) {
    p.footN = {4.2f, 1.6f};
    p.footF = {-3.2f, 1.6f};
    p.hip = {0.2f, 16.4f};
    Lean(p, 0.4f);
}

// Divides by the frame count, not by one less, so a loop of 6 ends at 5/6 and does not show its
// first pose twice. n must not be zero.
float Phase(int f, int n) {
    return float(f) / float(n);
}

// ---- per-kind clips ----

struct KindStyle {
    Gun gun;
    Kit kit;
    bool gasMask;
};

// An unlisted kind gets the rifleman's rifle and pack.
KindStyle StyleOf(const std::string& kind) {
    if (kind == "assault") return {Gun::Carbine, Kit::Bombs, false};
    if (kind == "machinegunner") return {Gun::MG, Kit::MgPack, false};
    if (kind == "sniper") return {Gun::Scoped, Kit::Cape, false};
    if (kind == "flamethrower") return {Gun::Flamer, Kit::Tanks, true};
    if (kind == "minelayer") return {Gun::Carbine, Kit::Sapper, false};
    if (kind == "sentry") return {Gun::MG, Kit::Coat, false};  // a light machine gun fired on the move
    if (kind == "mortar") return {Gun::None, Kit::Bare, false};
    return {Gun::Rifle, Kit::Pack, false};
}

// Most special kinds handle their clips in their own block and return there, with the final else
// serving idle and unknown clips. Assault is the exception: only attack and throw are its own, and
// its other clips drop through to the shared ones at the end.
Pose SoldierPose(const std::string& kind, const std::string& clip, int f, int n) {
    KindStyle st = StyleOf(kind);
    Pose p = Stand();
    p.gun = st.gun;
    p.gasMask = st.gasMask;
    float t = Phase(f, n);

    if (kind == "machinegunner") {
        if (clip == "run") {
            Run(p, t, 2.6f);
            p.gunAt = p.hip + V2{3.0f, 2.4f};
            p.gunAng = 0.1f;
        } else if (clip == "shoot") {
            Kneel(p);
            p.head = p.shoulder + V2{2.6f, 3.2f};
            // The gun jerks back on odd frames but climbs only on frame 1, so the two kicks in the
            // four-frame burst differ.
            p.gunAt = p.shoulder + V2{5.0f, -0.7f} + V2{f % 2 ? -0.8f : 0.0f, f == 1 ? 0.3f : 0.0f};
            p.gunAng = f == 1 ? 0.05f : 0.0f;
            p.support = 4.0f;
            if (f % 2) p.shoulder.x -= 0.4f;
        } else {
            p.gunAt = p.hip + V2{2.8f, 2.6f};
            p.gunAng = 0.06f;
            Breathe(p, f);
        }
        // Comes after the branches because each of them moves the gun, and Breathe does so last in
        // idle.
        HoldGun(p);
        return p;
    }
    if (kind == "flamethrower") {
        p.pilotFlame = true;
        if (clip == "run") {
            Run(p, t, 2.6f);
            p.gunAt = p.hip + V2{3.0f, 2.6f};
            p.gunAng = 0.1f;
        } else if (clip == "shoot") {
            AimStance(p);
            Lean(p, 1.8f, 0.3f);
            p.gunAt = p.hip + V2{3.4f, 3.6f + (f % 2 ? 0.4f : 0.0f)};
            // Sweeps the jet gently: over four frames the angle runs 0.12, 0.17, 0.12, 0.07.
            p.gunAng = 0.12f + 0.05f * std::sin(2 * kPi * t);
        } else {
            p.gunAt = p.hip + V2{2.6f, 2.4f};
            p.gunAng = -0.25f;
            Breathe(p, f);
        }
        HoldGun(p);
        return p;
    }
    if (kind == "sniper") {
        if (clip == "run") {
            // A hip height of 15.2, against 16.4 in Run, together with the deep lean keeps him
            // crouched.
            Stride(p, t, 5.0f, 3.0f, 15.2f, 0.6f);
            Lean(p, 4.2f, 1.2f);
            p.gunAt = p.hip + V2{3.0f, 2.2f};
            p.gunAng = 0.05f;
            HoldGun(p);
        } else if (clip == "shoot") {
            Kneel(p);
            Aim(p, f, 0.8f);
            // Replaces the head position Aim chose, so it must stay after it. The head is set back
            // from the scope on the recoil frame.
            p.head = p.shoulder + V2{(f == 1 ? 2.2f : 3.0f), 3.0f};
        } else {
            Port(p);
            Breathe(p, f);
            // Port already gripped the rifle, but Breathe may have lowered it since, so the hands
            // are placed again.
            HoldGun(p);
        }
        return p;
    }
    if (kind == "minelayer") {
        if (clip == "shoot") {
            Kneel(p);
            Aim(p, f);
            return p;
        }
        // The carbine rides on the back while the hands are busy with mines.
        p.gunBehind = true;
        p.held = Held::Mine;
        if (clip == "run") {
            Run(p, t, 2.8f);
            FreeArms(p, 0.5f * std::cos(2 * kPi * t));
            // Overrides the near arm that FreeArms just set, so the mine is carried in front while
            // the far arm goes on swinging.
            p.handN = NearShoulder(p) + V2{4.4f, -5.6f};
            p.bendN = -1;
        } else if (clip == "lay") {
            Kneel(p);
            Lean(p, 3.0f, 1.4f);
            p.hip = {-1.6f, 9.9f};
            p.shoulder = p.hip + V2{4.6f, 8.0f};
            p.head = p.shoulder + V2{2.4f, 3.4f};
            // Near-hand targets from the ground up: reach out, set the mine down, let go, draw
            // back. The far hand follows at a fixed offset.
            static const V2 hand[] = {{4.5f, 11.0f}, {10.0f, 3.2f}, {10.4f, 3.6f}, {6.5f, 8.5f}};
            p.handN = hand[f % 4];
            p.handF = hand[f % 4] + V2{-1.8f, 0.6f};
            p.bendN = p.bendF = -1;
            // The mine leaves the hand at frame 2, the same frame from which PaintSoldier draws it
            // on the ground. The two tests must change together.
            p.held = f < 2 ? Held::Mine : Held::None;
        } else {
            FreeArms(p, 0);
            p.handN = NearShoulder(p) + V2{4.6f, -6.4f};
            p.bendN = -1;
            Breathe(p, f);
        }
        // Measured from the hip, so it waits until the branches above have settled it. No HoldGun
        // here, as that would pull the hands off the mine.
        p.gunAt = p.hip + V2{-2.2f, 4.8f};
        p.gunAng = 1.25f;
        return p;
    }
    if (kind == "sentry") {
        // Lays the gun back over the shoulder at 1.9 radians, about 109 degrees, and puts the near
        // hand 5.8 units behind the trigger. It replaces the near arm from FreeArms and so is
        // called after it.
        auto slope = [&]() {
            p.gunAt = NearShoulder(p) + V2{2.0f, -3.2f};
            p.gunAng = 1.9f;
            p.handN = GunPoint(p, -5.8f, -0.4f);
            p.bendN = -1;
        };
        if (clip == "walk") {
            Walk(p, t);
            FreeArms(p, 0.35f * std::cos(2 * kPi * t));
            slope();
        } else if (clip == "shootwalk") {
            Walk(p, t);
            // Odd frames kick, so a four-frame walk cycle fires twice. Walk goes first because Aim
            // measures from the shoulder.
            Aim(p, f % 2 == 1 ? 1 : 0, 0.6f);
        } else if (clip == "run") {
            Run(p, t);
            Charge(p);
        } else if (clip == "shoot") {
            AimStance(p);
            Aim(p, f);
        } else {
            FreeArms(p, 0);
            slope();
            Breathe(p, f);
            // Breathe lowers the gun but not the hand, so the hand is taken from the gun again.
            p.handN = GunPoint(p, -5.8f, -0.4f);
        }
        return p;
    }
    if (kind == "assault") {
        if (clip == "attack") {
            p.footN = {5.0f, 1.6f};
            p.footF = {-4.2f, 1.6f};
            p.hip = {0.2f, 15.6f};
            static const float lean[] = {-0.8f, 2.8f, 4.0f, 1.4f};
            // The weapon is drawn back on frame 0, thrust furthest on frame 2, 9 units ahead of
            // the hip, and pulled in again on frame 3.
            static const V2 gun[] = {{-0.2f, 3.8f}, {6.6f, 4.6f}, {9.0f, 5.0f}, {3.8f, 4.2f}};
            Lean(p, lean[f % 4], 0.6f);
            p.gunAt = p.hip + gun[f % 4];
            p.gunAng = f % 4 == 0 ? 0.14f : 0.05f;
            HoldGun(p);
            return p;
        }
        if (clip == "throw") {
            p.footN = {4.6f, 1.6f};
            p.footF = {-3.8f, 1.6f};
            p.hip = {0.0f, 16.0f};
            static const float lean[] = {-0.6f, -1.8f, 1.6f, 3.0f};
            Lean(p, lean[f % 4]);
            // Read after Lean, since the throwing hand is measured from the leaning shoulder.
            V2 sh = NearShoulder(p);
            static const V2 hand[] = {{-8.4f, -1.2f}, {-6.4f, 6.0f}, {8.2f, 5.0f}, {9.2f, -2.8f}};
            static const float grip[] = {3.5f, 2.1f, 0.7f, 0.0f};
            p.handN = sh + hand[f % 4];
            p.bendN = f % 4 == 1 ? 1.0f : -1.0f;  // keep the elbow off the face
            // The hand is empty on frame 3, when the arm has swung through.
            p.held = f % 4 < 3 ? Held::Grenade : Held::None;
            p.heldAng = grip[f % 4];
            p.gunBehind = true;
            p.gunAt = p.hip + V2{1.6f, 0.4f};
            p.gunAng = -0.35f;
            p.handF = GunPoint(p, 0.2f, -0.9f);
            return p;
        }
    }
    // Riflemen and the shared clips of the others.
    if (clip == "run") {
        Run(p, t);
        // The sine runs twice per cycle, so the weapon bobs once for each step.
        Charge(p, 0.3f * std::sin(4 * kPi * t));
    } else if (clip == "shoot") {
        AimStance(p);
        Aim(p, f);
    } else {
        Port(p);
        Breathe(p, f);
        HoldGun(p);
    }
    return p;
}

// ---- the mortar team: a loader at the tube, a second man with the bombs ----

constexpr V2 kTubeBase{9.0f, 1.8f};
constexpr float kTubeAng = 1.1f;

// Recoil slides the base back along the barrel, and the plate, tube and collar go with it, being
// measured from it. The legs end at a fixed height of 0.6, so they stay on the ground.
void PaintMortar(Canvas& c, const Xf& xf, V2 base, float ang, float recoil) {
    float s = xf.s;
    V2 dir = Rot(V2{1, 0}, ang);
    base = base - dir * recoil;
    V2 muzzle = base + dir * 15.0f;
    Mask plate(c.w, c.h), tube(c.w, c.h), legs(c.w, c.h);
    plate.Polygon({xf(base + V2{-3.6f, -1.8f}), xf(base + V2{2.8f, -1.8f}), xf(base + V2{2.2f, -0.4f}),
                   xf(base + V2{-3.0f, -0.4f})});
    tube.Capsule(xf(base), xf(muzzle), 1.5f * s);
    V2 collar = Lerp(base, muzzle, 0.58f);
    legs.Capsule(xf(collar), xf(V2{collar.x + 5.0f, 0.6f}), 0.55f * s);
    legs.Capsule(xf(collar), xf(V2{collar.x + 3.0f, 0.6f}), 0.5f * s);
    c.Paint(legs, MakeMaterial(Rgb(70, 72, 70)));
    c.Paint(plate, MakeMaterial(Rgb(80, 82, 76)));
    c.Paint(tube, MakeMaterial(Rgb(74, 80, 70)));
    Mask ring(c.w, c.h);
    ring.Capsule(xf(Lerp(base, muzzle, 0.55f)), xf(Lerp(base, muzzle, 0.62f)), 1.7f * s);
    c.Paint(ring, MakeMaterial(pal::kGunMetal));
}

// The upper edge comes from the greater drawing height because canvas y grows downwards. The lid
// is the top unit of the box, between heights 3.2 and 4.2.
void PaintShellBox(Canvas& c, const Xf& xf, V2 at) {
    Mask box(c.w, c.h);
    box.Rect(xf(at).x, xf(at + V2{0, 4.2f}).y, xf(at + V2{6.5f, 0}).x, xf(at).y);
    Material wm = MakeMaterial(Rgb(112, 92, 58));
    c.Paint(box, wm);
    Mask lid(c.w, c.h);
    lid.Rect(xf(at).x, xf(at + V2{0, 4.2f}).y, xf(at + V2{6.5f, 0}).x, xf(at + V2{0, 3.2f}).y);
    c.Flat(lid, wm.dark);
}

// Paints both men and their gear on one canvas. The run clip has its own layout and returns early;
// the other clips share the standing layout, with one arrangement per firing frame and another for
// idle.
void PaintMortarTeam(Canvas& c, const Xf& xf, const ArmyLook& look, const std::string& clip, int f, int n,
                     uint64_t seed) {
    float t = Phase(f, n);
    Pose loader = Stand(), gunner = Stand();
    loader.gun = gunner.gun = Gun::None;
    // Moves the whole figure, hands and weapon included, and leaves angles and bends alone. Use it
    // after helpers that set absolute positions, such as Kneel, which would undo the shift.
    auto shift = [](Pose& p, V2 d) {
        for (V2* v : {&p.hip, &p.shoulder, &p.head, &p.footN, &p.footF, &p.handN, &p.handF, &p.gunAt})
            *v = *v + d;
    };
    if (clip == "run") {
        // Front man carries the tube in his arms, the back man lugs the base plate.
        Run(loader, t, 2.2f);
        // Starting 0.35 of a cycle later keeps the two men out of step.
        Run(gunner, std::fmod(t + 0.35f, 1.0f), 2.4f);
        shift(loader, {10.0f, 0});
        shift(gunner, {-14.0f, 0});
        // The tube rides on the shoulder, muzzle up behind the head.
        V2 tubeA = loader.shoulder + V2{5.5f, -3.2f}, tubeB = loader.shoulder + V2{-9.0f, 5.4f};
        loader.handN = tubeA + V2{-0.6f, -0.6f};
        loader.handF = Lerp(tubeA, tubeB, 0.2f) + V2{0.4f, -1.0f};
        gunner.handN = gunner.hip + V2{6.0f, 4.0f};
        gunner.handF = gunner.hip + V2{5.0f, 4.6f};
        gunner.bendN = gunner.bendF = -1;
        gunner.gunBehind = loader.gunBehind = true;
        PaintFigure(c, xf, gunner, look, Kit::Pack, seed);
        Mask plate(c.w, c.h);
        V2 pc = gunner.hip + V2{7.0f, 3.6f};
        plate.Polygon({xf(pc + V2{-1.0f, -4.6f}), xf(pc + V2{1.0f, -4.6f}), xf(pc + V2{1.6f, 4.2f}),
                       xf(pc + V2{-0.4f, 4.2f})});
        c.Paint(plate, MakeMaterial(Rgb(108, 110, 102)));
        // The near arm is painted again over the plate, so that it appears to hold it; the
        // loader's arm gets the same treatment over the tube.
        PaintArm(c, xf, NearShoulder(gunner), gunner.handN, -1, MakeMaterial(look.tunic),
                 MakeMaterial(look.skin), false);
        Mask tube(c.w, c.h);
        tube.Capsule(xf(tubeA), xf(tubeB), 1.5f * xf.s);
        loader.handF = tubeA + V2{-3.0f, 1.0f};
        PaintFigure(c, xf, loader, look, Kit::Bare, seed + 1);
        c.Paint(tube, MakeMaterial(Rgb(74, 80, 70)));
        PaintArm(c, xf, NearShoulder(loader), loader.handN, -1, MakeMaterial(look.tunic),
                 MakeMaterial(look.skin), false);
        return;
    }

    // Loader stands behind the tube; the second man kneels at the bomb box.
    Kneel(gunner);
    shift(gunner, {-17.0f, 0});
    // Must match the length of 15 in PaintMortar, or the bomb misses the mouth of the tube. With
    // the base at 9, 1.8 the muzzle lies near 15.8, 15.2.
    V2 muzzle = kTubeBase + Rot(V2{1, 0}, kTubeAng) * 15.0f;
    float recoil = 0;
    bool shoot = clip == "shoot";
    // Values 0 to 3 are the firing frames; 4 stands for idle and for unknown clips.
    int k = shoot ? f % 4 : 4;
    loader.footN = {4.0f, 1.6f};
    loader.footF = {-2.4f, 1.6f};
    loader.hip = {0.6f, 16.2f};
    Lean(loader, 3.0f, 0.6f);
    loader.bendN = loader.bendF = -1;
    gunner.bendN = gunner.bendF = -1;
    gunner.handN = gunner.hip + V2{7.0f, 2.0f};
    gunner.handF = gunner.hip + V2{6.0f, 2.6f};
    if (k == 0) {  // bomb held over the muzzle
        loader.handN = muzzle + V2{-1.4f, 2.2f};
        loader.handF = muzzle + V2{-2.2f, 2.6f};
        loader.held = Held::Shell;
        // Turned half round from the barrel's direction, so the bomb points down the bore.
        loader.heldAng = kTubeAng + kPi;
    } else if (k == 1) {  // let go and duck
        Lean(loader, 1.6f, 2.4f);
        // Lowered after Lean, so only the hip drops and the shoulder keeps its place. On the next
        // frame the hip moves first, and the whole body sinks with it.
        loader.hip.y -= 1.4f;
        loader.handN = loader.shoulder + V2{6.0f, -3.0f};
        loader.handF = loader.shoulder + V2{5.0f, -2.5f};
    } else if (k == 2) {  // the round leaves: hands over ears
        recoil = 0.8f;
        loader.hip.y -= 2.4f;
        loader.hip.x -= 1.0f;
        Lean(loader, 0.2f, 2.2f);
        loader.handN = loader.head + V2{0.4f, -0.8f};
        loader.handF = loader.head + V2{-0.6f, -0.6f};
        loader.bendN = loader.bendF = +1;
        gunner.handN = gunner.head + V2{0.4f, -0.8f};
        gunner.handF = gunner.head + V2{-0.6f, -0.6f};
        gunner.bendN = gunner.bendF = +1;
    } else if (k == 3) {  // next bomb passed up
        Lean(loader, 1.0f, 1.0f);
        loader.handN = loader.shoulder + V2{-4.0f, -7.0f};
        loader.handF = loader.shoulder + V2{-3.0f, -6.0f};
        loader.bendN = loader.bendF = +1;
        gunner.handN = gunner.shoulder + V2{6.0f, 0.0f};
        gunner.held = Held::Shell;
        gunner.heldAng = 0.3f;
    } else {  // idle: waiting, a bomb ready in hand
        loader.handN = loader.shoulder + V2{4.0f, -7.6f};
        loader.handF = loader.shoulder + V2{3.0f, -7.0f};
        Breathe(loader, f);
        // The extra frame makes the two men breathe in turn.
        Breathe(gunner, f + 1);
        gunner.held = Held::Shell;
        gunner.heldAng = 0.2f;
        gunner.handN = gunner.hip + V2{6.5f, 4.0f};
    }
    PaintShellBox(c, xf, {-34.0f, 0.0f});
    PaintFigure(c, xf, gunner, look, Kit::Pack, seed);
    PaintFigure(c, xf, loader, look, Kit::Bare, seed + 1);
    // Painted over the loader. The bomb in his hand is therefore painted once more below, so the
    // tube does not cover it.
    PaintMortar(c, xf, kTubeBase, kTubeAng, recoil);
    if (loader.held != Held::None) PaintHeld(c, xf, loader.handN, loader.held, loader.heldAng, look);
}

// Each kind starts with idle, run and shoot, then gets its own changes. The assignments to index 2
// replace shoot and rely on that order. The frame counts feed both the registered names and the
// phase of the movement, and the clips posed from four-entry tables are given four frames.
const std::map<std::string, std::vector<ClipSpec>>& ClipTable() {
    static const std::map<std::string, std::vector<ClipSpec>> table = [] {
        std::vector<ClipSpec> base = {
            {"idle", 2, 2.0f, true}, {"run", 6, 12.0f, true}, {"shoot", 3, 5.0f, true}};
        std::map<std::string, std::vector<ClipSpec>> t;
        for (const std::string& k : SoldierKinds()) t[k] = base;
        t["assault"].push_back({"attack", 4, 8.0f, false});
        t["assault"].push_back({"throw", 4, 8.0f, false});
        t["machinegunner"][2] = {"shoot", 4, 16.0f, true};
        t["sniper"][2] = {"shoot", 3, 2.5f, true};
        t["flamethrower"][2] = {"shoot", 4, 12.0f, true};
        t["mortar"] = {{"idle", 2, 2.0f, true}, {"run", 6, 10.0f, true}, {"shoot", 4, 4.0f, true}};
        t["minelayer"].push_back({"lay", 4, 4.0f, false});
        t["sentry"].push_back({"walk", 4, 6.0f, true});
        t["sentry"].push_back({"shootwalk", 4, 6.0f, true});
        return t;
    }();
    return table;
}

// Maps the brightness of covered pixels onto a narrow soot range, then turns about 5 percent to
// embers, 4 percent to dark red and 3 percent to ash. The generator advances once per covered
// pixel in row order, so a seed repeats its pattern only on the same outline.
void Charr(Canvas& c, Rng& rng) {
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            Color p = c.At(x, y);
            if (p.a == 0) continue;
            float l = (p.r * 0.3f + p.g * 0.5f + p.b * 0.2f) / 255.0f;
            // The stretch gains contrast: brightness 0.5 becomes 0.55, while the clamp sends
            // anything under about 0.08 to the darkest soot.
            Color q = Mix(Rgb(20, 17, 15), Rgb(72, 64, 58), std::clamp(l * 1.3f - 0.1f, 0.0f, 1.0f));
            float e = rng.Float();
            if (e < 0.05f)
                q = Rgb(236, 104, 30);
            else if (e < 0.09f)
                q = Rgb(140, 40, 20);
            else if (e < 0.12f)
                q = Rgb(120, 116, 108);
            c.Put(x, y, q);
        }
    }
}

void PaintFlames(Canvas& c, const Mask& body, Rng& rng, int frame) {
    // Tongues of fire rise from random spots on the body, re-rolled every frame so the fire flickers.
    std::vector<V2> spots;
    // About 3.5 percent of the covered pixels start a flame, and the bottom 8 rows none, which
    // keeps the feet clear.
    for (int y = 0; y < body.h; ++y)
        for (int x = 0; x < body.w; ++x)
            if (body.At(x, y) && y < body.h - 8 && rng.Float() < 0.035f)
                spots.push_back({x + 0.5f, y + 0.5f});
    Mask outer(c.w, c.h), mid(c.w, c.h), core(c.w, c.h);
    for (V2 s : spots) {
        // Canvas y grows downwards, so spots in the upper 60 percent burn taller: up to 8.45
        // pixels, against 4.55 lower down.
        float hgt = rng.Range(2.5f, 6.5f) * (s.y < c.h * 0.6f ? 1.3f : 0.7f);
        // The tips lean to opposite sides on odd and even frames.
        float sway = rng.Range(-1.5f, 1.5f) + (frame % 2 ? 0.8f : -0.8f);
        V2 top = s + V2{sway - 1.2f, -hgt};
        outer.Capsule(s, top, 1.0f);
        outer.Circle(s, 1.6f);
        mid.Capsule(s, s + (top - s) * 0.55f, 0.7f);
        mid.Circle(s, 1.0f);
        if (rng.Float() < 0.5f) core.Circle(s + (top - s) * 0.15f, 0.9f);
    }
    // The layers go from the widest to the smallest, since a later one covers the earlier.
    c.Flat(outer, pal::kFlameOuter);
    c.Flat(mid, pal::kFlameMid);
    c.Flat(core, pal::kFlameCore);
    c.OutlineAll(Rgb(110, 30, 14));
}

}  // namespace

// This list drives ClipTable and the sprite registry. A name added here gets the three basic clips
// and, until StyleOf knows it, the rifleman's look.
const std::vector<std::string>& SoldierKinds() {
    static const std::vector<std::string> k = {"rifleman", "assault",      "machinegunner", "sniper",
                                               "mortar",   "flamethrower", "minelayer",     "sentry"};
    return k;
}

const std::vector<ClipSpec>& SoldierClips(const std::string& kind) {
    static const std::vector<ClipSpec> none;
    auto it = ClipTable().find(kind);
    return it == ClipTable().end() ? none : it->second;
}

void PaintSoldier(Canvas& c, const Xf& xf, const std::string& army, const std::string& kind,
                  const std::string& clip, int frame) {
    const ArmyLook& look = Army(army);
    // An unknown clip keeps a count of 1, so Phase does not divide by zero.
    int n = 1;
    for (const ClipSpec& cs : SoldierClips(kind))
        if (cs.name == clip) n = cs.frames;
    // Clip and frame are left out on purpose of the seed: detail that depends on it must not
    // change while a soldier moves.
    uint64_t seed = HashName(army + "/" + kind);
    if (kind == "mortar") {
        PaintMortarTeam(c, xf, look, clip, frame, n, seed);
        return;
    }
    Pose p = SoldierPose(kind, clip, frame, n);
    PaintFigure(c, xf, p, look, StyleOf(kind).kit, seed);
    // From frame 2 the mine is out of the hand and lies on the ground, painted over the figure.
    if (kind == "minelayer" && clip == "lay" && frame >= 2) {
        PaintHeld(c, xf, V2{9.8f, 1.3f}, Held::Mine, 0, look);
    }
}

// The drawing's origin is the middle of the bottom edge, and the pivot of 0.5, 0 names the same
// point. Change one without the other and the feet leave the ground line.
Sprite DrawSoldier(const std::string& army, const std::string& kind, const std::string& clip, int frame) {
    int w = kind == "mortar" ? kTeamW : kSoldierW;
    Sprite s{Canvas(w, kSoldierH), kPixelsPerUnit, 0.5f, 0.0f, 0};
    PaintSoldier(s.canvas, Xf{w * 0.5f, float(kSoldierH), 1.0f}, army, kind, clip, frame);
    return s;
}

const std::vector<std::string>& CorpseVariants() {
    static const std::vector<std::string> v = {"dead", "gassed", "retreat", "charred"};
    return v;
}

// Dead, charred and unknown variants share the last pose. The order afterwards matters: the blood
// pool goes down first so the body covers it, and tinting or charring comes last so it reaches the
// kit as well.
Sprite DrawCorpse(const std::string& army, const std::string& variant) {
    const ArmyLook& base = Army(army);
    // A copy, because the gassed variant changes the skin colour and the shared table must stay as
    // it is.
    ArmyLook look = base;
    Pose p;
    p.gun = Gun::Rifle;
    p.gunBehind = true;
    if (variant == "retreat") {  // thrown on his back, head towards home
        p.hip = {3.0f, 3.0f};
        p.shoulder = {-6.4f, 3.4f};
        p.head = {-10.4f, 3.8f};
        p.headAng = kPi / 2;
        p.footN = {17.5f, 2.2f};
        p.toeN = 1.4f;
        p.footF = {14.5f, 1.8f};
        p.toeF = 1.2f;
        p.handN = {-4.0f, 1.4f};
        p.handF = {-15.5f, 2.6f};
        p.bendN = +1;
        p.bendF = -1;
        p.gunAt = {-2.0f, 1.0f};
        p.gunAng = 3.05f;
    } else if (variant == "gassed") {  // on his back, knees drawn up, clutching his throat
        p.mirror = true;
        p.hip = {-2.0f, 3.0f};
        p.shoulder = {7.4f, 3.4f};
        p.head = {11.2f, 3.9f};
        p.headAng = -kPi / 2;
        p.footN = {-10.0f, 1.7f};
        p.footF = {-13.5f, 1.7f};
        p.toeN = p.toeF = 0.3f;
        p.handN = {9.0f, 6.0f};
        p.handF = {9.4f, 4.2f};
        p.bendN = p.bendF = +1;
        p.gunAt = {-12.0f, 1.0f};
        p.gunAng = 0.04f;
        p.gasMask = false;
        look.skin = Mix(base.skin, Rgb(176, 196, 150), 0.6f);
    } else {  // face down where he fell
        p.hip = {-3.0f, 2.9f};
        p.shoulder = {6.4f, 3.1f};
        p.head = {10.3f, 3.0f};
        p.headAng = -kPi / 2;
        p.footN = {-18.0f, 2.6f};
        p.footF = {-17.4f, 3.4f};
        p.toeN = p.toeF = -1.5f;
        p.handN = {15.0f, 1.5f};
        p.handF = {2.0f, 1.2f};
        p.bendN = -1;
        p.bendF = +1;
        p.gunAt = {-6.0f, 0.9f};
        p.gunAng = 0.06f;
        // The commas join three assignments into one statement, so the condition governs them
        // together: no weapon, and the near arm raised.
        if (variant == "charred") p.gun = Gun::None, p.handN = {11.0f, 5.0f}, p.bendN = +1;
    }
    Sprite s{Canvas(64, 20), kPixelsPerUnit, 0.5f, 0.0f, 0};
    Xf xf{32.0f, 20.0f, 1.0f};
    if (variant == "dead" || variant == "retreat") {
        Mask pool(64, 20);
        float cx = variant == "dead" ? 4.0f : -3.0f;
        pool.Ellipse(xf(V2{cx, 0.6f}), 9.0f, 1.6f);
        s.canvas.Paint(pool, MakeMaterial(Rgb(104, 22, 20)), Edge::None);
    }
    PaintFigure(s.canvas, xf, p, look, Kit::Bare, HashName(army));
    Rng rng(HashName("corpse/" + army + "/" + variant));
    if (variant == "gassed") {
        s.canvas.Tint(Rgb(190, 230, 170), 0.35f);
    } else if (variant == "charred") {
        Charr(s.canvas, rng);
    }
    return s;
}

Sprite DrawBurning(const std::string& army, int frame) {
    const ArmyLook& look = Army(army);
    Pose p = Stand();
    p.gun = Gun::None;
    // Comes before the hands, which are measured from the shoulder it sets.
    Run(p, Phase(frame, kBurningFrames), 1.6f);
    // Arms flail above the head.
    static const V2 nearHand[] = {{3.0f, 9.0f}, {5.0f, 7.0f}, {2.0f, 10.0f}, {4.5f, 6.0f}};
    static const V2 farHand[] = {{-3.0f, 8.0f}, {-1.0f, 10.0f}, {-4.0f, 7.0f}, {-2.0f, 9.5f}};
    p.handN = p.shoulder + nearHand[frame % 4];
    p.handF = p.shoulder + farHand[frame % 4];
    p.bendN = p.bendF = -1;
    p.headAng = 0.25f;
    Sprite s{Canvas(kSoldierW, kSoldierH), kPixelsPerUnit, 0.5f, 0.0f, 0};
    Xf xf{kSoldierW * 0.5f, float(kSoldierH), 1.0f};
    PaintFigure(s.canvas, xf, p, look, Kit::Bare, HashName(army));
    // Scorches the figure before the flames go on, so the fire keeps its full colour.
    s.canvas.Tint(Rgb(120, 90, 70), 0.45f);
    // Taken before any flame is painted, so fire starts only from the body.
    Mask body = s.canvas.Coverage();
    // The frame number shifts the seed: frames differ from one another, yet a given frame repeats
    // exactly.
    Rng rng(HashName("burning/" + army) + uint64_t(frame) * 977);
    PaintFlames(s.canvas, body, rng, frame);
    return s;
}

}  // namespace art
