// Thrown things: the grenade in flight, each army's own (the egg or the stick), drawn as it is held.
#include "art/Draw.h"
#include "art/Figure.h"
#include "art/Palette.h"

namespace art {

namespace {
constexpr int kGrenadeW = 12, kGrenadeH = 8;  // pixels
}  // namespace

Sprite DrawGrenade(const std::string& army) {
    const ArmyLook& look = Army(army);
    Sprite s{Canvas(kGrenadeW, kGrenadeH), kPixelsPerUnit, 0.5f, 0.5f, 0};
    const Xf xf{kGrenadeW * 0.5f, kGrenadeH * 0.5f, 1.0f};
    // PaintHeld places the grip at the hand: the stick's middle, or the egg's bottom, comes to the centre.
    const V2 at = look.stickGrenade ? V2{-1.8f, 0} : V2{-0.2f, -0.9f};
    PaintHeld(s.canvas, xf, at, Held::Grenade, 0, look);
    return s;
}

}  // namespace art
