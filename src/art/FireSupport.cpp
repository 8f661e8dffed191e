// Fire-support pieces: the shell seen falling, the burning flare and the landmine on the ground.
#include "art/Draw.h"
#include "art/Palette.h"

namespace art {

Sprite DrawFallingShell() {
    // Nose down, the pivot on the nose so the sprite meets the ground where the shell lands.
    const int w = 8, h = 20;
    Sprite s{Canvas(w, h), kPixelsPerUnit, 0.5f, 0.0f, 0};
    Mask body(w, h), fins(w, h), band(w, h);
    body.Rect(1.5f, 2, 6.5f, 15);
    body.Ellipse({4, 15}, 2.5f, 4.0f);
    fins.Polygon({{0, 0}, {8, 0}, {6, 4}, {2, 4}});
    band.Rect(1.5f, 11, 6.5f, 12.5f);
    s.canvas.Paint(fins, MakeMaterial(Rgb(70, 72, 70)), Edge::Full);
    s.canvas.Paint(body, MakeMaterial(Rgb(92, 96, 84)), Edge::Full);
    s.canvas.Paint(band, MakeMaterial(Rgb(176, 132, 64)), Edge::None, 0);
    s.canvas.OutlineAll(pal::kOutline);
    return s;
}

Sprite DrawFlare() {
    const int n = 10;
    Sprite s{Canvas(n, n), kPixelsPerUnit, 0.5f, 0.5f, 0};
    Mask glow(n, n), core(n, n);
    glow.Circle({5, 5}, 4.2f);
    core.Circle({5, 5}, 2.0f);
    s.canvas.Paint(glow, MakeMaterial(pal::kFlameOuter), Edge::None, 0);
    s.canvas.Paint(core, MakeMaterial(pal::kFlameCore), Edge::None, 0);
    return s;
}

Sprite DrawLandmine() {
    // A flat dome half sunk in the dirt, its pressure pin on top; the pivot on the ground line.
    const int w = 16, h = 7;
    Sprite s{Canvas(w, h), kPixelsPerUnit, 0.5f, 0.0f, 0};
    Mask dome(w, h), pin(w, h), rim(w, h);
    dome.Ellipse({8, 6.5f}, 6.5f, 4.5f);
    rim.Rect(0.5f, 5, 15.5f, 7);
    pin.Rect(7, 0.5f, 9, 3);
    s.canvas.Paint(rim, MakeMaterial(Rgb(98, 78, 56)), Edge::Full);
    s.canvas.Paint(dome, MakeMaterial(Rgb(84, 88, 60)), Edge::Full);
    s.canvas.Paint(pin, MakeMaterial(pal::kSteel), Edge::Full);
    s.canvas.OutlineAll(pal::kOutline);
    return s;
}

}  // namespace art
