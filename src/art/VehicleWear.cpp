// The battle wear of tanks, stage by stage, and the small health bar that floats over a vehicle.
#include "art/Draw.h"
#include "art/Palette.h"

namespace art {

namespace {

// Pixels inside the painted hull that are far enough from its edge for a mark to sit on.
std::vector<V2> InnerSpots(const Canvas& c, int margin) {
    Mask cover = c.Coverage();
    std::vector<V2> spots;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if (cover.At(x, y) && cover.At(x - margin, y) && cover.At(x + margin, y) &&
                cover.At(x, y - margin) && cover.At(x, y + margin))
                spots.push_back({x + 0.5f, y + 0.5f});
    return spots;
}

void Darken(Canvas& c, const Mask& m, float f) {
    for (int y = m.minY; y <= m.maxY; ++y)
        for (int x = m.minX; x <= m.maxX; ++x)
            if (m.At(x, y) && c.Opaque(x, y)) c.Put(x, y, Scale(c.At(x, y), f));
}

// One stage of wear on top of the ones before it. Each stage draws from its own seed, so the marks of an
// earlier stage stay where they were when the tank wears further: the player sees damage pile up.
void WearStage(Canvas& c, const Mask& hull, const std::vector<V2>& spots, int stage, uint64_t seed) {
    if (spots.empty()) return;
    Rng rng(seed + uint64_t(stage) * 977);
    // Bullet scars: a dark dent with a bright chipped edge, more at every stage.
    const int scars = 10 + 6 * stage;
    for (int i = 0; i < scars; ++i) {
        const V2 at = spots[rng.Next() % spots.size()];
        const int x = int(at.x), y = int(at.y);
        c.Put(x, y, Rgb(34, 30, 28));
        c.Put(x, y + 1, Rgb(48, 42, 38));
        c.Put(x + 1, y, Rgb(178, 170, 152));
    }
    // Scorch from near misses, one more at every stage.
    for (int i = 0; i < stage + 1; ++i) {
        const V2 at = spots[rng.Next() % spots.size()];
        // Drawn one by one: the order of the draws is part of the picture.
        const float rx = rng.Range(5, 9);
        const float ry = rng.Range(3, 5);
        Mask soot(c.w, c.h);
        soot.Ellipse(at, rx, ry);
        soot.Intersect(hull);
        Darken(c, soot, 0.62f);
    }
    // Shell holes punched through the plates, from the third stage on.
    if (stage >= 2) {
        for (int i = 0; i < stage - 1; ++i) {
            const V2 at = spots[rng.Next() % spots.size()];
            const float r = rng.Range(1.6f, 2.6f);
            Mask hole(c.w, c.h);
            hole.Ellipse(at, r * 1.2f, r);
            hole.Intersect(hull);
            c.Ring(hole, Rgb(120, 70, 40));
            c.Flat(hole, Rgb(14, 12, 10));
        }
    }
    // The last stage: the paint burnt off in a wide patch and rust coming through.
    if (stage >= 3) {
        Mask burn(c.w, c.h);
        const V2 at = spots[rng.Next() % spots.size()];
        burn.Ellipse(at, 16, 7);
        burn.Intersect(hull);
        for (int y = burn.minY; y <= burn.maxY; ++y)
            for (int x = burn.minX; x <= burn.maxX; ++x)
                if (burn.At(x, y) && c.Opaque(x, y))
                    c.Put(x, y, Mix(Scale(c.At(x, y), 0.5f), Rgb(96, 52, 28), rng.Float() * 0.4f));
    }
}

}  // namespace

Sprite DrawTankWear(const std::string& army, int stage) {
    Sprite s = DrawTank(army, false);
    Canvas& c = s.canvas;
    const Mask hull = c.Coverage();
    const std::vector<V2> spots = InnerSpots(c, 3);
    const uint64_t seed = HashName("tank/" + army + "/wear");
    for (int k = 0; k <= stage; ++k) WearStage(c, hull, spots, k, seed);
    return s;
}

Sprite DrawHealthBar(const std::string& part) {
    // The frame and the fill share their left edge as pivot, so a fill scaled along x shrinks to the left.
    const bool frame = part == "back";
    Sprite s{Canvas(frame ? kHealthBarWidth : kHealthBarWidth - 2, frame ? 6 : 4), kPixelsPerUnit, 0.0f, 0.5f,
             0};
    Canvas& c = s.canvas;
    if (frame) {
        c.Rect(0, 0, c.w, c.h, Rgb(20, 18, 16));
        c.Rect(1, 1, c.w - 2, c.h - 2, Rgb(70, 24, 20));
        return s;
    }
    // The safe pair (blue, orange) for players who cannot tell red from green.
    const Color base = part == "fill/enemy"         ? Rgb(214, 64, 44)
                       : part == "fill/enemy_safe"  ? Rgb(230, 150, 10)
                       : part == "fill/player_safe" ? Rgb(30, 120, 190)
                                                    : Rgb(96, 196, 72);
    c.Rect(0, 0, c.w, c.h, base);
    c.Rect(0, 0, c.w, 1, Scale(base, 1.25f));
    c.Rect(0, c.h - 1, c.w, 1, Scale(base, 0.7f));
    return s;
}

}  // namespace art
