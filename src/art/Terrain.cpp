// The battlefield: ground strips, skies, distant skylines, trenches, obstacles, craters and map markers.
#include <algorithm>

#include "art/Draw.h"
#include "art/Palette.h"

namespace art {

namespace {

// One terrain type's colours, shared by ground, trench, sky and skyline so that they match. LookOf
// fills the fields by position and all of them are Color, so reordering them here compiles without
// complaint and swaps colours.
struct Look {
    Color top, topDark, soil, deep, stone, skyTop, skyBottom, haze, near;
};

// A name that matches no branch falls through to the last return, which is also how "mud" gets its
// palette. The painters test for "mud" by name, so an unknown type has mud colours but no puddles
// or tufts, and its skyline takes the palm and domed tower branch.
Look LookOf(const std::string& type) {
    if (type == "grass")
        return {Rgb(100, 128, 60),  Rgb(70, 96, 44),    Rgb(108, 84, 56),
                Rgb(80, 62, 44),    Rgb(128, 120, 104), Rgb(86, 128, 178),
                Rgb(206, 218, 222), Rgb(138, 158, 150), Rgb(72, 88, 66)};
    if (type == "snow")
        return {Rgb(230, 234, 240), Rgb(186, 198, 216), Rgb(96, 88, 84),
                Rgb(72, 66, 64),    Rgb(130, 128, 126), Rgb(128, 138, 156),
                Rgb(224, 228, 234), Rgb(176, 184, 198), Rgb(88, 96, 108)};
    if (type == "desert")
        return {Rgb(210, 180, 124), Rgb(184, 152, 100), Rgb(184, 150, 100),
                Rgb(156, 122, 80),  Rgb(150, 130, 104), Rgb(96, 150, 196),
                Rgb(236, 210, 164), Rgb(206, 176, 134), Rgb(150, 116, 80)};
    return {Rgb(96, 78, 56), Rgb(72, 58, 42),    Rgb(86, 68, 50),    Rgb(64, 50, 38), Rgb(118, 108, 96),
            Rgb(72, 80, 90), Rgb(172, 166, 148), Rgb(128, 126, 116), Rgb(64, 60, 56)};
}

// Depends only on cell and seed, so pixels can be visited in any order. The casts through uint32_t
// give negative coordinates a defined bit pattern.
float Hash01(int x, int y, uint64_t seed) {
    uint64_t h = seed ^ (uint64_t(uint32_t(x)) * 0x9E3779B97F4A7C15ull) ^
                 (uint64_t(uint32_t(y)) * 0xC2B2AE3D27D4EB4Full);
    // The multiplication carries bits upwards only, while the result is read from the low 24 bits,
    // so the shifts before and after it fold the high bits back down.
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    // 24 bits fit a float exactly: the largest result is 16777215/16777216, so 1 is never
    // returned.
    return float(h & 0xFFFFFF) / float(0x1000000);
}

// Value noise that repeats every `period` cells along x, so strips tile seamlessly.
float Noise(float x, float y, int period, uint64_t seed) {
    // floor, not a plain cast, keeps the fraction in 0..1 left of zero: x = -0.25 gives cell -1
    // and fraction 0.75.
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - float(x0), fy = y - float(y0);
    // Smoothstep has zero slope at both ends, so neighbouring cells meet without a visible crease.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    // The second modulo handles negative cells: with period 8, cell 8 becomes 0 and cell -1
    // becomes 7. Rows are not wrapped, so the noise tiles sideways only.
    auto at = [&](int ix, int iy) { return Hash01(((ix % period) + period) % period, iy, seed); };
    float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Adds three octaves, each half as strong and half as coarse as the one before, and divides by the
// summed weights (0.875) to stay within 0..1.
float Fbm(float x, float y, int width, float cell, uint64_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < 3; ++o) {
        // Width 128 and cell 16 give periods 8, 16 and 32. The wrap is exact only when the width
        // is a whole number of cells: width 100 would repeat after 96 pixels and show a seam. The
        // lower bound of 1 prevents a modulo by zero when a cell is wider than the strip.
        int period = std::max(1, int(float(width) / cell));
        sum += amp * Noise(x / cell, y / cell, period, seed + uint64_t(o));
        norm += amp;
        amp *= 0.5f;
        cell *= 0.5f;
    }
    return sum / norm;
}

// Paints ground with its surface at row `surface`, wrapping along x.
void PaintEarth(Canvas& c, const std::string& type, int surface, int x0, int x1, uint64_t seed) {
    Look lk = LookOf(type);
    int band = type == "snow" ? 4 : 3;
    for (int y = surface; y < c.h; ++y)
        for (int x = x0; x < x1; ++x) {
            float n = Fbm(float(x), float(y), c.w, 16, seed);
            float depth = float(y - surface) / float(std::max(1, c.h - surface));
            // Noise shifts the soil boundary by up to 0.4 either way: halfway down, n = 0.5 gives
            // 0.6 and n = 0.75 gives 0.8. The clamp keeps the blend valid near the surface and the
            // bottom.
            Color col = Mix(lk.soil, lk.deep, std::clamp(depth * 1.2f + (n - 0.5f) * 0.8f, 0.0f, 1.0f));
            // About one pixel in fifty is a stone. This comes before the surface band, which
            // overwrites any stone in its rows; the offset 9 stays clear of the seeds the three
            // octaves use.
            if (Hash01(x, y, seed + 9) < 0.02f) col = lk.stone;
            if (y < surface + band)
                col = y == surface ? lk.top : Mix(lk.top, lk.topDark, float(y - surface) / band);
            else if (y == surface + band)
                col = Scale(lk.soil, 0.8f);
            c.Put(x, y, col);
        }
}

// Works upwards from the row above the surface, so the caller must leave headroom; grass needs the
// most. Grass takes a second random number only in columns that pass the first test, so changing
// its threshold reshuffles all columns after the first one affected.
void Tufts(Canvas& c, const std::string& type, int surface, int x0, int x1, uint64_t seed) {
    Look lk = LookOf(type);
    Rng rng(seed);
    for (int x = x0; x < x1; ++x) {
        float r = rng.Float();
        if (type == "grass" && r < 0.35f) {
            int h = 1 + int(rng.Float() * 3.0f);
            for (int k = 1; k <= h; ++k) c.Put(x, surface - k, k == h ? Scale(lk.top, 1.2f) : lk.top);
        } else if (type == "snow" && r < 0.2f) {
            c.Put(x, surface - 1, lk.top);
        } else if (type == "mud" && r < 0.12f) {
            c.Put(x, surface - 1, lk.topDark);
        } else if (type == "desert" && r < 0.05f) {
            c.Put(x, surface - 1, lk.stone);
        }
    }
}

// ---- distant skyline pieces, drawn flat in one colour ----

void Ruin(Mask& m, float x, float w, float h, Rng& rng) {
    // Like the other skyline pieces, this stands on row 96, the bottom edge of the mask, and grows
    // towards smaller y; DrawBackground moves it onto the hills later. The left wall keeps its
    // full height, while the top edge sags by up to half of it every 3 pixels.
    std::vector<V2> pts = {{x, 96}, {x, 96 - h}};
    for (float t = x + 3; t < x + w; t += 3) pts.push_back({t, 96 - h + rng.Range(0, h * 0.5f)});
    pts.push_back({x + w, 96 - h * rng.Range(0.3f, 0.9f)});
    pts.push_back({x + w, 96});
    m.Polygon(pts);
}

void DeadTree(Mask& m, float x, float h, Rng& rng) {
    V2 base{x, 96}, top{x + rng.Range(-2, 2), 96 - h};
    m.Capsule(base, top, 1.2f);
    for (int i = 0; i < 3; ++i) {
        V2 a = Lerp(base, top, rng.Range(0.4f, 0.9f));
        // Values in braces are evaluated left to right, so the sideways reach is drawn before the
        // rise with every compiler.
        m.Capsule(a, a + V2{rng.Range(-6, 6), -rng.Range(2, 6)}, 0.6f);
    }
}

void LeafTree(Mask& m, float x, float h, Rng& rng, bool poplar) {
    m.Capsule({x, 96}, {x, 96 - h * 0.5f}, 1.0f);
    if (poplar) {
        m.Ellipse({x, 96 - h * 0.6f}, h * 0.14f, h * 0.42f);
    } else {
        for (int i = 0; i < 4; ++i) {
            // Drawn one by one, last argument first: the order in which this art was first made.
            const float radius = h * rng.Range(0.2f, 0.3f);
            // Keep these draws as separate statements. C++ does not fix the order in which call
            // arguments are evaluated, so folding them into the call could change the trees from
            // one compiler to another.
            const float dx = rng.Range(-h * 0.2f, h * 0.2f);
            const float up = rng.Range(0.55f, 0.8f);
            m.Circle({x + dx, 96 - h * up}, radius);
        }
    }
}

void Pine(Mask& m, float x, float h) {
    m.Rect(x - 1, 96 - h * 0.2f, x + 1, 96);
    for (int i = 0; i < 3; ++i) {
        // The tiers overlap because each rises 0.45 h while the next starts only 0.27 h higher.
        // For h = 20 the lowest runs from row 93 to 84 with half-width 6.8, the top one from 82.2
        // to 73.2 with half-width 3.6, so the tip ends a little above h.
        float y0 = 96 - h * (0.15f + 0.27f * i), y1 = y0 - h * 0.45f, w = h * (0.34f - 0.08f * i);
        m.Polygon({{x - w, y0}, {x + w, y0}, {x, y1}});
    }
}

void Palm(Mask& m, float x, float h, Rng& rng) {
    V2 p{x, 96};
    float lean = rng.Range(-0.25f, 0.25f);
    for (int i = 0; i < 6; ++i) {
        // The sideways step grows with i, which bends the trunk instead of merely tilting it. The
        // steps add up to 1.75 * lean * h, at most 8.75 pixels for h = 20, and p ends at the crown
        // where the fronds begin.
        V2 q = p + V2{lean * h / 6 * (1 + i * 0.3f), -h / 6};
        m.Capsule(p, q, 1.1f);
        p = q;
    }
    for (int k = 0; k < 6; ++k) {
        // Six angles from 0 to pi fan the fronds over the upper half. Each rises to mid and then
        // drops 3 pixels, which makes the tips droop.
        float a = float(k) * kPi / 5 + rng.Range(-0.2f, 0.2f);
        V2 mid = p + V2{std::cos(a) * 6, -std::sin(a) * 3};
        m.Capsule(p, mid, 0.9f);
        m.Capsule(mid, mid + V2{std::cos(a) * 4, 3}, 0.6f);
    }
}

void Tower(Mask& m, float x, float h, bool dome) {
    m.Rect(x - 3, 96 - h, x + 3, 96);
    if (dome)
        m.Circle({x, 96 - h}, 3.5f);
    else
        m.Polygon({{x - 3, 96 - h}, {x + 3, 96 - h}, {x + 1, 96 - h - 5}, {x - 2, 96 - h - 2}});
}

}  // namespace

// Built on the first call and kept until exit, so the reference stays valid. A name added here
// also needs a palette in LookOf and its own branches in the painters, which compare these exact
// strings.
const std::vector<std::string>& TerrainTypes() {
    static const std::vector<std::string> t = {"mud", "grass", "snow", "desert"};
    return t;
}

Sprite DrawGround(const std::string& type) {
    const int surface = 6;
    // 42/48 = 0.875 is the share of the height from the bottom edge up to the top of the surface
    // row, so it follows `surface` if that changes.
    Sprite s{Canvas(128, 48), kPixelsPerUnit, 0.5f, float(48 - surface) / 48.0f, 0};
    // The seed comes from the type name alone. Tufts and puddles run on their own offsets, so
    // changing how many numbers one uses leaves the other as it was.
    uint64_t seed = HashName("ground/" + type);
    PaintEarth(s.canvas, type, surface, 0, 128, seed);
    Tufts(s.canvas, type, surface, 0, 128, seed + 1);
    Look lk = LookOf(type);
    Rng rng(seed + 2);
    if (type == "mud") {  // standing water in the ruts
        for (int i = 0; i < 3; ++i) {
            int x = rng.Int(0, 127), w = rng.Int(6, 14);
            for (int k = 0; k < w; ++k) {
                // The modulo carries a puddle over the right edge: one starting at 120 with width
                // 14 continues in columns 0 to 5, keeping the strip seamless.
                s.canvas.Put((x + k) % 128, surface, Rgb(118, 122, 118));
                s.canvas.Put((x + k) % 128, surface + 1, Rgb(84, 88, 86));
            }
        }
    } else if (type == "desert") {  // wind ripples
        // Ripples lie on rows 8, 12 and 16. A wave is 16 pixels long, so eight fit the width and
        // the strip still tiles; adding y shifts each row against the last.
        for (int y = surface + 2; y < 20; y += 4)
            for (int x = 0; x < 128; ++x)
                if (std::sin(float(x) * 2 * kPi / 16 + float(y)) > 0.7f)
                    s.canvas.Put(x, y, Scale(lk.top, 0.92f));
    }
    return s;
}

Sprite DrawSky(const std::string& type) {
    Sprite s{Canvas(4, 256), kPixelsPerUnit, 0.5f, 0.5f, 0};
    Look lk = LookOf(type);
    for (int y = 0; y < 256; ++y) {
        // Dividing by 255 rather than 256 lets the last row reach skyBottom exactly. Colour varies
        // by row only, so four columns are enough.
        float t = float(y) / 255.0f;
        Color c = Mix(lk.skyTop, lk.skyBottom, t * t * (3 - 2 * t));
        for (int x = 0; x < 4; ++x) s.canvas.Put(x, y, c);
    }
    return s;
}

Sprite DrawBackground(const std::string& type) {
    Sprite s{Canvas(256, 96), kPixelsPerUnit, 0.5f, 0.0f, 0};
    Canvas& c = s.canvas;
    Look lk = LookOf(type);
    uint64_t seed = HashName("background/" + type);
    Rng rng(seed);
    // Far hills: a sum of waves whose periods divide the width, so the strip wraps.
    auto hill = [&](float x, float base, float amp, float phase) {
        float t = x / 256.0f * 2 * kPi;
        // The weights sum to 1, so the crest stays within amp of base: desert's far hills lie
        // between rows 42 and 70. Whole multiples of t give the same height at x and x + 256.
        return base - amp * (0.5f * std::sin(t + phase) + 0.3f * std::sin(2 * t + phase * 2.3f) +
                             0.2f * std::sin(5 * t + phase * 0.7f));
    };
    float amp = type == "desert" ? 14.0f : (type == "grass" ? 10.0f : 8.0f);
    for (int x = 0; x < 256; ++x) {
        int far = int(hill(float(x), 56, amp, 1.3f)), nearY = int(hill(float(x), 80, amp * 0.6f, 4.1f));
        for (int y = std::max(0, far); y < 96; ++y) c.Put(x, y, y == far ? Scale(lk.haze, 1.06f) : lk.haze);
        for (int y = std::max(0, nearY); y < 96; ++y) c.Put(x, y, Mix(lk.haze, lk.near, 0.55f));
    }
    Mask sil(256, 96);
    int count = type == "desert" ? 6 : 10;
    for (int i = 0; i < count; ++i) {
        // One object per equal slot, placed 0.1 to 0.8 of the way in, so neighbouring anchor
        // points stay at least 0.3 of a slot apart: 7.7 pixels with ten slots.
        float x = (float(i) + rng.Range(0.1f, 0.8f)) * 256.0f / float(count);
        // These arguments must match those of nearY above, or the objects would float over the
        // near hills or drown in them.
        float groundY = hill(x, 80, amp * 0.6f, 4.1f);
        // One number from the main stream seeds the whole object, so a shape that draws more
        // numbers cannot disturb the objects after it.
        uint64_t objSeed = rng.Next();
        // An object at x = 250 is also drawn at -6 and 506, so whatever sticks out past the right
        // edge reappears on the left.
        for (float wrap : {-256.0f, 0.0f, 256.0f}) {
            Rng orng(objSeed);  // the same object at each wrapped copy
            Mask m(256, 96);
            float xx = x + wrap;
            float r = orng.Float();
            if (type == "mud") {
                if (r < 0.45f)
                    DeadTree(m, xx, orng.Range(10, 22), orng);
                else if (r < 0.85f) {
                    // Drawn one by one, last argument first: the order in which this art was first made.
                    const float h = orng.Range(8, 18);
                    const float w = orng.Range(10, 22);
                    Ruin(m, xx, w, h, orng);
                } else
                    Tower(m, xx, orng.Range(18, 28), false);
            } else if (type == "grass") {
                if (r < 0.7f)
                    LeafTree(m, xx, orng.Range(12, 24), orng, r < 0.3f);
                else {
                    // Drawn one by one, last argument first: the order in which this art was first made.
                    const float h = orng.Range(8, 12);
                    const float w = orng.Range(12, 18);
                    Ruin(m, xx, w, h, orng);
                }
            } else if (type == "snow") {
                Pine(m, xx, orng.Range(12, 26));
            } else {
                if (r < 0.6f)
                    Palm(m, xx, orng.Range(14, 22), orng);
                else
                    Tower(m, xx, orng.Range(16, 26), true);
            }
            // Everything stands on the near hills, sinking a little into them.
            Mask shifted(256, 96);
            // Moves the baseline from row 96 to three rows below the crest: groundY = 80 gives
            // -13, so the foot lands on row 83.
            int dy = int(groundY - 96 + 3);
            for (int y = 0; y < 96; ++y)
                for (int xp = 0; xp < 256; ++xp)
                    if (m.At(xp, y)) shifted.Set(xp, y + dy);
            sil.Add(shifted);
        }
    }
    c.Flat(sil, lk.near);
    if (type == "snow") {
        // Snow lies on the upper edge of every branch.
        for (int y = 1; y < 96; ++y)
            for (int x = 0; x < 256; ++x)
                if (sil.At(x, y) && !sil.At(x, y - 1) && rng.Float() < 0.8f) c.Put(x, y, Rgb(212, 218, 228));
    }
    return s;
}

Sprite DrawTrench(const std::string& type) {
    const int surface = 10;
    Sprite s{Canvas(128, 40), kPixelsPerUnit, 0.5f, float(40 - surface) / 40.0f, 0};
    Canvas& c = s.canvas;
    uint64_t seed = HashName("trench/" + type);
    Look lk = LookOf(type);
    // Earth goes first, since everything after it is painted over it from back to front: wall,
    // planks, posts, floor, duckboards, sandbags.
    PaintEarth(c, type, surface, 0, 128, seed);
    // The cut: the far wall shows through, shored with planks, duckboards along the floor.
    Mask pit(128, 40);
    pit.Polygon({{14, float(surface)}, {114, float(surface)}, {106, 37}, {22, 37}});
    Color wall = Scale(lk.deep, 0.75f);
    c.Flat(pit, wall);
    Material wood = MakeMaterial(type == "snow" ? Rgb(104, 84, 64) : pal::kWood);
    // Planks are 3 rows high on a pitch of 4, and the free row between them gets dark dots in
    // every second column. Intersecting with the pit trims their ends to the sloping sides.
    for (int y = surface + 3; y < 33; y += 4) {
        Mask board(128, 40);
        board.Rect(18, float(y), 110, float(y) + 3);
        board.Intersect(pit);
        c.Paint(board, Darker(wood, 0.7f), Edge::None);
        for (int x = 20; x < 110; x += 2) c.Put(x, y + 3, Scale(wall, 0.8f));
    }
    for (int x = 24; x < 108; x += 16) {
        Mask post(128, 40);
        post.Rect(float(x), float(surface) + 1, float(x) + 2, 36);
        post.Intersect(pit);
        c.Paint(post, Darker(wood, 0.85f));
    }
    Mask floor(128, 40);
    floor.Rect(20, 36, 108, 40);
    c.Flat(floor, Scale(lk.deep, 0.6f));
    Mask rails(128, 40);
    rails.Rect(22, 35, 106, 37);
    c.Paint(rails, Darker(wood, 0.8f), Edge::None);
    for (int x = 23; x < 106; x += 3) {
        Mask slat(128, 40);
        slat.Rect(float(x), 33, float(x) + 2, 35);
        c.Paint(slat, wood, Edge::Full);
    }
    Rng rng(seed);
    // Sandbag parapets on both lips.
    for (int side = 0; side < 2; ++side) {
        // The lower row of bags sits 8 pixels apart, at 6, 14 and 22 on the left lip; the upper
        // row is shifted by half a step to 10 and 18, so each bag rests across a joint.
        float x0 = side == 0 ? 2.0f : 104.0f;
        for (int i = 0; i < 3; ++i)
            PaintSandbag(c, {x0 + 4 + 8.0f * i, float(surface) - 2}, 9, 5, rng.Next());
        for (int i = 0; i < 2; ++i)
            PaintSandbag(c, {x0 + 8 + 8.0f * i, float(surface) - 6}, 9, 5, rng.Next());
    }
    return s;
}

void PaintSandbag(Canvas& c, V2 centre, float w, float h, uint64_t seed) {
    Rng rng(seed);
    Mask bag(c.w, c.h);
    float r = h * 0.5f;
    // The end points are pulled in by r so that the rounded caps stay within w: for 9 by 5 they
    // lie 2 pixels from the centre and the caps reach 4.5. This needs w to be at least h.
    bag.Capsule(centre + V2{-w * 0.5f + r, 0}, centre + V2{w * 0.5f - r, 0}, r);
    Material m = MakeMaterial(Scale(pal::kSandbag, rng.Range(0.85f, 1.05f)));
    c.Paint(bag, m);
    int tie = int(centre.x + w * 0.5f - r - 0.5f);
    for (int y = int(centre.y - r + 1); y < int(centre.y + r); ++y)
        if (bag.At(tie, y)) c.Put(tie, y, m.dark);
}

Sprite DrawSandbags() {
    Sprite s{Canvas(32, 16), kPixelsPerUnit, 0.5f, 0.0f, 0};
    Rng rng(HashName("sandbags"));
    // A pile of three, two and one, built from the bottom so that upper bags overlap lower ones.
    // Each row starts 4.5 pixels further right, about half the spacing.
    for (int i = 0; i < 3; ++i) PaintSandbag(s.canvas, {6.5f + 9.5f * i, 12.5f}, 10, 5.5f, rng.Next());
    for (int i = 0; i < 2; ++i) PaintSandbag(s.canvas, {11.0f + 9.5f * i, 7.5f}, 10, 5.5f, rng.Next());
    PaintSandbag(s.canvas, {15.5f, 3.0f}, 10, 5.0f, rng.Next());
    return s;
}

Sprite DrawDuckboard() {
    Sprite s{Canvas(32, 6), kPixelsPerUnit, 0.5f, 0.0f, 0};
    Material wood = MakeMaterial(pal::kWood);
    Mask rail(32, 6);
    rail.Rect(0, 3, 32, 5);
    s.canvas.Paint(rail, Darker(wood, 0.75f), Edge::None);
    for (int x = 0; x < 32; x += 4) {
        Mask slat(32, 6);
        // Slats are 3 wide on a pitch of 4, so eight of them fill the 32 columns with one-pixel
        // gaps through which the rail below is seen.
        slat.Rect(float(x) + 1, 1, float(x) + 4, 3);
        s.canvas.Paint(slat, wood, Edge::Outer);
    }
    s.canvas.OutlineAll(pal::kOutline);
    return s;
}

Sprite DrawWire() {
    Sprite s{Canvas(64, 24), kPixelsPerUnit, 0.5f, 0.0f, 0};
    Canvas& c = s.canvas;
    Material wood = MakeMaterial(Rgb(110, 84, 56));
    for (float x : {10.0f, 54.0f}) {  // crossed pickets
        Mask stake(64, 24);
        stake.Capsule({x - 5, 23}, {x + 4, 3}, 0.8f);
        stake.Capsule({x + 5, 23}, {x - 4, 3}, 0.8f);
        c.Paint(stake, wood);
    }
    Color wire = Rgb(58, 58, 62);
    for (float x = 4; x <= 60; x += 5) {  // the coil seen from the side: tilted loops
        for (int k = 0; k < 40; ++k) {
            float a = float(k) / 40.0f * 2 * kPi;
            // The sine term in px leans the loop: a quarter of the way round, it is 1.5 pixels
            // right of centre, at row 21. With centres from 4 to 59 the loops just fit into
            // columns 0 to 63.
            int px = int(x + std::cos(a) * 4.0f + std::sin(a) * 1.5f), py = int(13 + std::sin(a) * 8.5f);
            c.Put(px, py, wire);
        }
    }
    Rng rng(HashName("wire"));
    for (int i = 0; i < 26; ++i) {  // barbs
        int x = rng.Int(2, 61), y = rng.Int(5, 21);
        // A barb must grow from something already drawn, so tries that hit empty space are dropped
        // and fewer than 26 may appear. Both coordinates are drawn before the test, which keeps
        // the random sequence independent of the picture.
        if (!c.Opaque(x, y)) continue;
        c.Put(x - 1, y - 1, wire);
        c.Put(x + 1, y + 1, wire);
        c.Put(x + 1, y - 1, Rgb(110, 110, 114));
    }
    for (int x = 0; x < 64; ++x) c.Put(x, 9, Rgb(70, 70, 74));  // top strand
    return s;
}

Sprite DrawCrater(int size) {
    size = std::clamp(size, 0, kCraterSizes - 1);
    // Size 0 is 32 by 12 with the surface at row 4; each further size adds 16 columns, 4 rows and
    // 1 row above the surface.
    int w = 32 + 16 * size, h = 12 + 4 * size, surface = 4 + size;
    Sprite s{Canvas(w, h), kPixelsPerUnit, 0.5f, float(h - surface) / float(h), 0};
    Canvas& c = s.canvas;
    Rng rng(HashName("crater/" + std::to_string(size)));
    Mask bowl(w, h), rim(w, h);
    bowl.Ellipse({w * 0.5f, float(surface)}, w * 0.4f, float(h - surface) - 1.0f);
    bowl.Rect(0, 0, float(w), float(surface));
    Mask above(w, h);
    above.Rect(0, 0, float(w), float(surface));
    // Leaves only the part of the bowl from the surface row down. The shading loop relies on this:
    // d cannot be negative there, so its square root is valid.
    bowl.Subtract(above);
    rim.Ellipse({w * 0.14f, float(surface)}, w * 0.16f, float(surface) - 0.5f);
    rim.Ellipse({w * 0.86f, float(surface)}, w * 0.16f, float(surface) - 0.5f);
    rim.Subtract(bowl);
    Mask rimTop = rim;
    rimTop.Intersect(above);
    Material dirt = MakeMaterial(Rgb(98, 78, 56));
    c.Paint(rimTop, dirt, Edge::Outer);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!bowl.At(x, y)) continue;
            float d = float(y - surface) / float(h - surface);
            // The square root darkens quickly near the lip: a quarter of the way down, the blend
            // is already at one half.
            Color col = Mix(Rgb(70, 54, 40), Rgb(30, 24, 20), std::sqrt(d));
            if (rng.Float() < 0.05f) col = Rgb(110, 96, 80);
            c.Put(x, y, col);
        }
    c.OutlineAll(Rgb(36, 28, 22));
    for (int x = 0; x < w; ++x)  // the far lip catches the light
        if (bowl.At(x, surface) && !bowl.At(x - 3, surface)) c.Put(x, surface, Rgb(120, 100, 76));
    for (int i = 0; i < 4 + 3 * size; ++i) {  // flung clods
        int x = rng.Int(1, w - 2), y = rng.Int(0, surface - 1);
        // Clods stay out of the middle half: at size 0, columns 9 to 23 are skipped, so fewer may
        // land than the loop tries.
        if (std::abs(x - w / 2) < w / 4) continue;
        c.Put(x, y, dirt.dark);
    }
    return s;
}

Sprite DrawTarget() {
    Sprite s{Canvas(32, 32), kPixelsPerUnit, 0.5f, 0.5f, 0};
    Mask ring(32, 32), hole(32, 32), cross(32, 32), gap(32, 32);
    ring.Circle({16, 16}, 12.5f);
    hole.Circle({16, 16}, 10.0f);
    ring.Subtract(hole);
    cross.Rect(15, 1, 17, 31);
    cross.Rect(1, 15, 31, 17);
    gap.Circle({16, 16}, 4.0f);
    // The gap has to be cut before the dot is added, as the dot lies wholly inside it and would be
    // erased. Joining all parts in one mask lets shading and outline treat them as a single shape.
    cross.Subtract(gap);
    cross.Add(ring);
    Mask dot(32, 32);
    dot.Circle({16, 16}, 1.6f);
    cross.Add(dot);
    s.canvas.Paint(cross, MakeMaterial(Rgb(222, 48, 40)), Edge::Full, 0);
    s.canvas.OutlineAll(Rgb(255, 236, 220));
    return s;
}

Sprite DrawGasSymbol() {
    Sprite s{Canvas(32, 32), kPixelsPerUnit, 0.5f, 0.5f, 0};
    Canvas& c = s.canvas;
    Mask ring(32, 32), hole(32, 32), cloud(32, 32);
    ring.Circle({16, 16}, 14.5f);
    hole.Circle({16, 16}, 12.0f);
    ring.Subtract(hole);
    c.Paint(ring, MakeMaterial(Rgb(230, 200, 60)));
    cloud.Circle({11, 18}, 5.0f);
    cloud.Circle({17, 13}, 6.0f);
    cloud.Circle({22, 18}, 4.5f);
    // Fills the space under the three circles and gives the cloud a flat base.
    cloud.Rect(8, 18, 25, 23);
    c.Paint(cloud, MakeMaterial(Rgb(170, 200, 70)));
    // A skull's two eyes in the cloud: this cloud kills.
    Mask eyes(32, 32);
    eyes.Circle({14, 17}, 1.5f);
    eyes.Circle({20, 17}, 1.5f);
    c.Flat(eyes, Rgb(40, 50, 20));
    return s;
}

Sprite DrawArrow() {
    Sprite s{Canvas(24, 24), kPixelsPerUnit, 0.5f, 0.0f, 0};
    Mask m(24, 24);
    m.Rect(8, 1, 16, 12);
    // The head starts one row before the shaft ends, so the two merge into one shape. The tip
    // points at the bottom edge, where the sprite's 0.0 anchor lies.
    m.Polygon({{2, 11}, {22, 11}, {12, 23}});
    s.canvas.Paint(m, MakeMaterial(Rgb(248, 210, 70)), Edge::Full, 2);
    return s;
}

// The same hand turned over, for pointing up at a control from below it.
Sprite DrawArrowUp() {
    // The anchor is 1.0 here because the tip now touches the top edge.
    Sprite s{Canvas(24, 24), kPixelsPerUnit, 0.5f, 1.0f, 0};
    Mask m(24, 24);
    m.Rect(8, 11, 16, 22);
    m.Polygon({{2, 12}, {22, 12}, {12, 0}});
    s.canvas.Paint(m, MakeMaterial(Rgb(248, 210, 70)), Edge::Full, 2);
    return s;
}

}  // namespace art
