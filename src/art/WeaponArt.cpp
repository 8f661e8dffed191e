// The survival weapon menu's pictures: each player-aimed gun in profile, muzzle to the right, and the
// scope that shows the time left of a cooldown or a reload.
#include <cmath>
#include <string>
#include <vector>

#include "art/Draw.h"
#include "art/Palette.h"

namespace art {

namespace {

// The guns are laid out directly in these pixels, with no transform: y grows downward, so a
// smaller y is higher on the gun.
constexpr int kW = 96, kH = 40;  // pixels of a weapon picture
constexpr Color kInk = Rgb(34, 28, 22);

// Replaces the outline MakeMaterial chose, so that wood, steel and glass share one ink colour
// round their edges.
Material Mat(Color c) {
    Material m = MakeMaterial(c, 1.1f);
    m.outline = kInk;
    return m;
}

// Built on the first call and shared from then on; callers get a reference to the one instance.
const Material& Steel() {
    static const Material m = Mat(Rgb(78, 82, 88));
    return m;
}
const Material& Wood() {
    static const Material m = Mat(pal::kWood);
    return m;
}

// An empty mask the size of a gun picture. Scope has a canvas of another size and makes its own
// masks.
Mask M() {
    return Mask(kW, kH);
}

// A rifle's wooden stock and fore-end from the butt at x0 to the nose cap at x1, the action over it.
void LongGun(Canvas& c, float x0, float x1, float barrelEnd) {
    Mask barrel = M(), stock = M(), action = M();
    // The barrel starts 6 pixels inside the fore-end, so the stock, painted later, hides its
    // rounded rear. With barrelEnd at 94 the muzzle reaches 95.6, which nearly fills the 96-pixel
    // width.
    barrel.Capsule({x1 - 6, 15}, {barrelEnd, 15}, 1.6f);
    stock.Polygon({{x0, 17}, {x0 + 22, 15}, {x0 + 26, 15}, {x0 + 26, 22}, {x0 + 20, 22}, {x0 + 2, 28}});
    stock.Rect(x0 + 24, 15, x1, 20);
    action.Rect(x0 + 24, 12, x0 + 42, 16);
    c.Paint(barrel, Steel(), Edge::Full, 1);
    c.Paint(stock, Wood(), Edge::Full, 1);
    c.Paint(action, Steel(), Edge::Full, 1);
}

void Bolt(Canvas& c, V2 at) {
    Mask bolt = M();
    bolt.Capsule(at, at + V2{2, 5}, 1.1f);
    bolt.Circle(at + V2{2, 6}, 1.8f);
    c.Paint(bolt, Steel(), Edge::Full, 0);
}

// Leaves a loop 1.4 pixels thick and cuts off what lies above at.y - 0.5, so that only the lower
// half hangs below the gun. At y = 21 it runs from 20.5 down to 25.
void TriggerGuard(Canvas& c, V2 at) {
    Mask ring = M(), hole = M();
    ring.Circle(at, 4);
    hole.Circle(at, 2.6f);
    ring.Subtract(hole);
    Mask upper = M();
    upper.Rect(0, 0, kW, at.y - 0.5f);
    ring.Subtract(upper);
    c.Paint(ring, Steel(), Edge::Full, 0);
}

void Pistol(Canvas& c) {
    Mask barrel = M(), frame = M(), cylinder = M(), grip = M();
    barrel.Rect(40, 11, 72, 16);
    frame.Polygon({{28, 10}, {40, 10}, {40, 20}, {30, 22}});
    cylinder.Rect(32, 9, 44, 19);
    grip.Polygon({{28, 18}, {36, 19}, {32, 34}, {22, 34}, {22, 30}});
    c.Paint(grip, Wood(), Edge::Full, 1);
    c.Paint(frame, Steel(), Edge::Full, 1);
    c.Paint(barrel, Steel(), Edge::Full, 1);
    // After frame and barrel, because the cylinder spans x = 32 to 44 and overlaps both, which
    // meet at 40.
    c.Paint(cylinder, Darker(Steel(), 0.85f), Edge::Full, 1);
    for (int x = 34; x < 44; x += 3) c.Put(x, 14, kInk);
    TriggerGuard(c, {37, 21});
    Mask hammer = M();
    hammer.Capsule({29, 10}, {26, 6}, 1.2f);
    c.Paint(hammer, Steel(), Edge::Full, 0);
}

void Rifle(Canvas& c) {
    LongGun(c, 4, 76, 94);
    Bolt(c, {40, 13});
    TriggerGuard(c, {36, 21});
}

void Sniper(Canvas& c) {
    // Same body as the rifle. The bolt sits 4 pixels further forward and the telescope is added
    // above.
    LongGun(c, 4, 76, 94);
    Bolt(c, {44, 13});
    TriggerGuard(c, {36, 21});
    Mask scope = M(), mounts = M(), lens = M();
    mounts.Rect(34, 7, 36, 12);
    mounts.Rect(52, 7, 54, 12);
    scope.Capsule({30, 6}, {60, 6}, 2.6f);
    scope.Capsule({28, 6}, {30, 6}, 3.6f);
    scope.Capsule({60, 6}, {62, 6}, 3.6f);
    lens.Circle({63, 6}, 1.6f);
    // The mounts go first, so the tube covers their upper ends. They bridge the gap between the
    // tube, whose underside is at 8.6, and the top of the action at 12.
    c.Paint(mounts, Steel(), Edge::Full, 0);
    c.Paint(scope, Mat(Rgb(52, 56, 60)), Edge::Full, 1);
    c.Paint(lens, Mat(Rgb(150, 200, 220)), Edge::None);
}

void Shotgun(Canvas& c) {
    Mask barrel = M(), tube = M(), stock = M(), receiver = M(), pump = M();
    barrel.Rect(38, 11, 90, 15);
    tube.Rect(44, 15, 84, 18);
    stock.Polygon({{6, 17}, {26, 14}, {30, 14}, {30, 21}, {24, 22}, {8, 29}});
    receiver.Rect(28, 10, 44, 19);
    pump.Rect(56, 14, 72, 21);
    c.Paint(stock, Wood(), Edge::Full, 1);
    c.Paint(tube, Darker(Steel(), 0.9f), Edge::Full, 0);
    c.Paint(barrel, Steel(), Edge::Full, 1);
    c.Paint(receiver, Steel(), Edge::Full, 1);
    // The pump goes on last of the large parts, since it wraps both barrel and tube; its grooves
    // follow at x = 58 to 70.
    c.Paint(pump, Wood(), Edge::Full, 1);
    for (int x = 58; x < 71; x += 3) c.Put(x, 17, Scale(pal::kWood, 0.7f));
    TriggerGuard(c, {34, 21});
}

void MachinePistol(Canvas& c) {
    Mask jacket = M(), stock = M(), receiver = M(), magazine = M(), muzzle = M();
    stock.Polygon({{8, 16}, {28, 13}, {30, 13}, {30, 21}, {26, 22}, {10, 28}});
    receiver.Rect(28, 11, 48, 18);
    jacket.Rect(46, 10, 78, 17);
    muzzle.Rect(78, 12, 84, 15);
    magazine.Rect(38, 3, 44, 12);  // fed from the left side; seen from the right it stands up
    magazine.Rect(44, 6, 52, 11);
    c.Paint(stock, Wood(), Edge::Full, 1);
    // Before the receiver, which then hides the magazine's lower end.
    c.Paint(magazine, Darker(Steel(), 0.8f), Edge::Full, 1);
    c.Paint(receiver, Steel(), Edge::Full, 1);
    c.Paint(jacket, Steel(), Edge::Full, 1);
    c.Paint(muzzle, Steel(), Edge::Full, 0);
    // Seven cooling holes, from x = 50 to 74, centred on the jacket's height of 10 to 17.
    for (int x = 50; x < 77; x += 4) {
        Mask hole = M();
        hole.Circle({float(x), 13.5f}, 1.2f);
        c.Flat(hole, kInk);
    }
    TriggerGuard(c, {34, 20});
}

void AutoRifle(Canvas& c) {
    Mask barrel = M(), jacket = M(), stock = M(), receiver = M(), magazine = M(), bipod = M();
    stock.Polygon({{4, 15}, {24, 13}, {26, 13}, {26, 20}, {20, 21}, {6, 27}});
    receiver.Rect(24, 10, 50, 18);
    jacket.Rect(48, 10, 80, 16);
    barrel.Capsule({80, 13}, {93, 13}, 1.5f);
    magazine.Circle({38, 17}, 12);  // the half-moon magazine under the receiver
    Mask upper = M();
    upper.Rect(0, 0, kW, 18);
    // Cuts the disc at y = 18, the receiver's lower edge, so that the part from 18 to 29 is left
    // hanging below.
    magazine.Subtract(upper);
    bipod.Capsule({74, 16}, {68, 34}, 0.9f);
    bipod.Capsule({74, 16}, {82, 34}, 0.9f);
    // First of all, so that the jacket covers the joint where the two legs meet.
    c.Paint(bipod, Steel(), Edge::Full, 0);
    c.Paint(stock, Wood(), Edge::Full, 1);
    c.Paint(magazine, Darker(Steel(), 0.8f), Edge::Full, 1);
    c.Paint(receiver, Steel(), Edge::Full, 1);
    c.Paint(jacket, Darker(Steel(), 0.9f), Edge::Full, 1);
    c.Paint(barrel, Steel(), Edge::Full, 0);
    for (int x = 52; x < 79; x += 3) c.Put(x, 13, kInk);
}

// A ring with cross hairs; drawn white so the interface can tint it and fill it radially.
Sprite Scope() {
    const int n = 96;
    Sprite s{Canvas(n, n), kPixelsPerUnit, 0.5f, 0.5f, 0};
    Mask ring(n, n), hole(n, n), hairs(n, n);
    ring.Circle({48, 48}, 46);
    hole.Circle({48, 48}, 40);
    ring.Subtract(hole);
    // Each hair begins inside the ring, which spans radius 40 to 46, and stops 8 pixels short of
    // the centre, leaving an open square in the middle.
    hairs.Rect(46.5f, 4, 49.5f, 40);
    hairs.Rect(46.5f, 56, 49.5f, 92);
    hairs.Rect(4, 46.5f, 40, 49.5f);
    hairs.Rect(56, 46.5f, 92, 49.5f);
    // Merged into one mask, so the shape is painted in a single pass.
    ring.Add(hairs);
    s.canvas.Flat(ring, Rgb(255, 255, 255));
    return s;
}

}  // namespace

// Lists the guns alone; "scope" is left out although DrawWeaponPicture accepts it. A new gun needs
// its name here and a branch there.
const std::vector<std::string>& WeaponPictureNames() {
    static const std::vector<std::string> k = {"pistol",        "rifle",  "shotgun",
                                               "machinepistol", "sniper", "autorifle"};
    return k;
}

// An unknown name raises no error and yields a picture with nothing drawn on it.
Sprite DrawWeaponPicture(const std::string& name) {
    if (name == "scope") return Scope();
    Sprite s{Canvas(kW, kH), kPixelsPerUnit, 0.5f, 0.5f, 0};
    Canvas& c = s.canvas;
    if (name == "pistol")
        Pistol(c);
    else if (name == "rifle")
        Rifle(c);
    else if (name == "shotgun")
        Shotgun(c);
    else if (name == "machinepistol")
        MachinePistol(c);
    else if (name == "sniper")
        Sniper(c);
    else if (name == "autorifle")
        AutoRifle(c);
    return s;
}

}  // namespace art
