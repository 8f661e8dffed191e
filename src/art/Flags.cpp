// Simplified national flags of the armies and of the game's languages, with a little cloth shading.
#include <algorithm>
#include <functional>

#include "art/Draw.h"
#include "art/Palette.h"

namespace art {

namespace {

// Paints a flag by asking which colour the cloth has at points inside each pixel. DrawFlag
// averages four samples from Field, then adds fold shading and a dark border. Field picks the
// pattern by army or country id, in flag pixels with y growing downwards, and relies on SegDist
// for diagonal bands and InStar for stars. An id it does not know gives plain white.
constexpr int kW = 48, kH = 32;

constexpr Color kFlagRed = Rgb(196, 36, 40), kFlagBlue = Rgb(34, 58, 140), kFlagWhite = Rgb(240, 238, 230);
constexpr Color kFlagBlack = Rgb(26, 24, 24), kFlagGreen = Rgb(24, 132, 70), kFlagYellow = Rgb(240, 196, 40);

// Projects p onto the line through a and b and clamps t to 0..1, so a point past an end measures
// to that end. a and b must differ, or the division is by zero.
float SegDist(V2 p, V2 a, V2 b) {
    V2 ab = b - a;
    float t = std::clamp(Dot(p - a, ab) / Dot(ab, ab), 0.0f, 1.0f);
    return Len(p - (a + ab * t));
}

// Builds ten corners alternating between r and 0.42 r, the first straight up because y grows
// downwards, then counts edge crossings to one side of p: an odd count means inside.
bool InStar(V2 p, V2 c, float r) {
    std::vector<V2> pts;
    for (int i = 0; i < 10; ++i) {
        float a = -kPi / 2 + float(i) * kPi / 5;
        float rr = i % 2 ? r * 0.42f : r;
        pts.push_back(c + V2{std::cos(a) * rr, std::sin(a) * rr});
    }
    bool in = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        // The two ends must lie on different sides of p.y. That skips level edges, which would
        // otherwise divide by zero in the next test.
        if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
            p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
            in = !in;
    }
    return in;
}

// The first test that matches wins, so emblems and cantons come before the stripes they lie on.
Color Field(const std::string& army, float x, float y) {
    V2 p{x, y};
    auto hband = [&](Color a, Color b, Color c) { return y < kH / 3.0f ? a : (y < 2 * kH / 3.0f ? b : c); };
    auto vband = [&](Color a, Color b, Color c) { return x < kW / 3.0f ? a : (x < 2 * kW / 3.0f ? b : c); };
    if (army == "british") {
        float d1 = SegDist(p, {0, 0}, {kW, kH}), d2 = SegDist(p, {0, kH}, {kW, 0});
        // Distance to the nearer centre line, so one value serves both arms of the cross: red 5
        // pixels wide with 2.5 of white on either side.
        float dc = std::min(std::abs(x - kW / 2.0f), std::abs(y - kH / 2.0f));
        if (dc < 2.5f) return kFlagRed;
        if (dc < 5.0f) return kFlagWhite;
        // The red of the saltire sits off-centre, counterchanged.
        bool upperHalf = (y - kH / 2.0f) * (x - kW / 2.0f) < 0 ? y < kH / 2.0f : y > kH / 2.0f;
        float dd = std::min(d1, d2);
        if (dd < 1.4f && upperHalf) return kFlagRed;
        if (dd < 3.8f) return kFlagWhite;
        return Rgb(30, 44, 120);
    }
    if (army == "french") return vband(kFlagBlue, kFlagWhite, kFlagRed);
    if (army == "russian") return hband(kFlagWhite, kFlagBlue, kFlagRed);
    if (army == "redarmy") {
        if (InStar(p, {11, 10}, 7)) return kFlagYellow;
        return kFlagRed;
    }
    if (army == "american") {
        if (x < 21 && y < 17) {
            // Cells of 4 by 4 pixels hold one white pixel, moved two columns on odd rows of cells.
            // Whole-pixel coordinates give the four samples one answer, so the dots stay crisp.
            int sx = int(x) % 4, sy = int(y) % 4;
            bool odd = (int(y) / 4) % 2;
            return (sy == 1 && sx == (odd ? 3 : 1)) ? kFlagWhite : Rgb(40, 52, 120);
        }
        // Thirteen stripes of about 2.46 pixels; indices 0 and 12 are even, so top and bottom are
        // red.
        return (int(y * 13.0f / kH) % 2 == 0) ? kFlagRed : kFlagWhite;
    }
    if (army == "italian") {
        V2 c{kW / 2.0f, kH / 2.0f};
        if (std::abs(x - c.x) < 5 && y > c.y - 6 && y < c.y + 4 + (5 - std::abs(x - c.x)) * 0.5f) {
            if (std::abs(x - c.x) > 4 || y < c.y - 5) return Rgb(60, 70, 160);
            if (std::abs(x - c.x) < 1 || std::abs(y - (c.y - 1)) < 1) return kFlagWhite;
            return kFlagRed;
        }
        return vband(kFlagGreen, kFlagWhite, kFlagRed);
    }
    if (army == "whitearmy") {
        if (x < 17 && y < 12) {
            float d = std::min(SegDist(p, {0, 0}, {17, 12}), SegDist(p, {0, 12}, {17, 0}));
            return d < 1.6f ? kFlagBlue : kFlagWhite;
        }
        return hband(kFlagWhite, kFlagBlue, kFlagRed);
    }
    if (army == "german") return hband(kFlagBlack, kFlagWhite, kFlagRed);
    if (army == "ottoman") {
        V2 c{19, 16};
        float d = Len(p - c), d2 = Len(p - V2{22, 16});
        if (d < 8 && d2 >= 6.6f) return kFlagWhite;
        if (InStar(p, {30, 16}, 4.2f)) return kFlagWhite;
        return Rgb(200, 30, 36);
    }
    if (army == "austrian") return y < kH / 2.0f ? kFlagBlack : kFlagYellow;
    // The two flags that stand for a language of the game rather than an army.
    if (army == "spanish") return y < kH / 4.0f || y >= 3 * kH / 4.0f ? kFlagRed : kFlagYellow;
    if (army == "chinese") {
        if (InStar(p, {8, 8}, 5)) return kFlagYellow;
        // Four small stars in an arc, each turned towards the large one.
        for (V2 c : {V2{16, 3.2f}, V2{19, 6.4f}, V2{19, 10.8f}, V2{16, 14}})
            if (InStar(p, c, 1.8f)) return kFlagYellow;
        return Rgb(214, 30, 36);
    }
    return kFlagWhite;
}

}  // namespace

Sprite DrawFlag(const std::string& army) {
    Sprite s{Canvas(kW, kH), kPixelsPerUnit, 0.5f, 0.5f, 0};
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Four sub-samples smooth the diagonals and the star points.
            int r = 0, g = 0, b = 0;
            for (int k = 0; k < 4; ++k) {
                Color c = Field(army, float(x) + 0.25f + 0.5f * float(k % 2),
                                float(y) + 0.25f + 0.5f * float(k / 2));
                r += c.r, g += c.g, b += c.b;
            }
            Color c = Rgb(r / 4, g / 4, b / 4);
            // A fold spans 24 pixels, so two cross the flag, changing the brightness by up to 8
            // percent; the small y term slants them.
            float wave = 1.0f + 0.08f * std::sin(float(x) * 2 * kPi / 24.0f + float(y) * 0.05f);
            s.canvas.Put(x, y, Scale(c, wave));
        }
    for (int x = 0; x < kW; ++x) {
        s.canvas.Put(x, 0, Scale(s.canvas.At(x, 0), 0.6f));
        s.canvas.Put(x, kH - 1, Scale(s.canvas.At(x, kH - 1), 0.6f));
    }
    // The loop above already darkened the corners, so they end at about 0.6 * 0.6 = 0.36 of their
    // colour.
    for (int y = 0; y < kH; ++y) {
        s.canvas.Put(0, y, Scale(s.canvas.At(0, y), 0.6f));
        s.canvas.Put(kW - 1, y, Scale(s.canvas.At(kW - 1, y), 0.6f));
    }
    return s;
}

}  // namespace art
