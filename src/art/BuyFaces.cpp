// Buy-button faces of each army: its own uniform, holding the weapon of the unit its button buys.
#include "art/Draw.h"
#include "art/Palette.h"

namespace art {

namespace {

constexpr Color kInk = Rgb(34, 28, 22);
constexpr int kFaceSize = 64;  // pixels, as the faces of fire support

// The jet of a flamethrower, drawn from its nozzle to the right.
void Jet(Canvas& c, V2 at, float len, uint64_t seed) {
    Rng rng(seed);
    Mask outer(c.w, c.h), mid(c.w, c.h), core(c.w, c.h);
    for (int i = 0; i < 8; ++i) {
        float t = float(i) / 7.0f;
        V2 p = at + V2{len * t, -rng.Range(0, 3) * t};
        float r = 1.5f + 4.0f * t;
        outer.Circle(p, r);
        mid.Circle(p + V2{-0.5f, 0.5f}, r * 0.65f);
        if (t < 0.7f) core.Circle(p, r * 0.35f);
    }
    c.Ring(outer, Rgb(120, 32, 14));
    c.Flat(outer, pal::kFlameOuter);
    c.Flat(mid, pal::kFlameMid);
    c.Flat(core, pal::kFlameCore);
}

}  // namespace

const std::vector<std::string>& BuyFaceKinds() {
    static const std::vector<std::string> k = {"rifleman", "grenades", "melee",        "machinegunner",
                                               "sniper",   "mortar",   "flamethrower", "minelayer",
                                               "sentry",   "tank"};
    return k;
}

Sprite DrawBuyFace(const std::string& army, const std::string& face) {
    Sprite s{Canvas(kFaceSize, kFaceSize), kPixelsPerUnit, 0.5f, 0.5f, 0};
    Canvas& c = s.canvas;
    // Each unit in the pose that tells it apart at a glance: the thrower with his arm back, the melee man
    // lunging, the gunners firing, the mine layer bent over his charge.
    if (face == "rifleman")
        PaintSoldier(c, Xf{26, 63, 1.6f}, army, "rifleman", "idle", 0);
    else if (face == "grenades")
        PaintSoldier(c, Xf{28, 63, 1.5f}, army, "assault", "throw", 2);
    else if (face == "melee")
        PaintSoldier(c, Xf{24, 63, 1.5f}, army, "assault", "attack", 2);
    else if (face == "machinegunner")
        PaintSoldier(c, Xf{22, 60, 1.5f}, army, "machinegunner", "shoot", 0);
    else if (face == "sniper")
        PaintSoldier(c, Xf{22, 62, 1.5f}, army, "sniper", "shoot", 0);
    else if (face == "mortar")
        PaintSoldier(c, Xf{35, 62, 1.05f}, army, "mortar", "idle", 0);
    else if (face == "flamethrower") {
        PaintSoldier(c, Xf{16, 62, 1.4f}, army, "flamethrower", "shoot", 0);
        Jet(c, {46, 34}, 16, 5);
    } else if (face == "minelayer")
        PaintSoldier(c, Xf{28, 63, 1.5f}, army, "minelayer", "lay", 2);
    else if (face == "sentry")
        PaintSoldier(c, Xf{30, 64, 1.42f}, army, "sentry", "idle", 0);
    else
        PaintTank(c, Xf{31, 52, 0.48f}, army, false, 1);
    c.OutlineAll(kInk);
    return s;
}

}  // namespace art
