// Drawing primitives for the procedural sprites: colours, shape masks, a shaded paint pass, a local PRNG.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "art/Art.h"

namespace art {

struct Color {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

constexpr Color Rgb(int r, int g, int b, int a = 255) {
    return Color{uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)};
}
// Multiplies the colour channels (f > 1 brightens), keeping alpha.
Color Scale(Color c, float f);
Color Mix(Color a, Color b, float t);
Color WithAlpha(Color c, int a);

struct V2 {
    float x = 0, y = 0;
};
inline V2 operator+(V2 a, V2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline V2 operator-(V2 a, V2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline V2 operator*(V2 a, float s) {
    return {a.x * s, a.y * s};
}
inline float Dot(V2 a, V2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float Len(V2 a) {
    return std::sqrt(Dot(a, a));
}
inline V2 Norm(V2 a) {
    float l = Len(a);
    return l > 1e-6f ? a * (1.0f / l) : V2{0, 0};
}
// Counter-clockwise in a y-up frame.
inline V2 Rot(V2 a, float ang) {
    float c = std::cos(ang), s = std::sin(ang);
    return {a.x * c - a.y * s, a.x * s + a.y * c};
}
inline V2 Lerp(V2 a, V2 b, float t) {
    return a + (b - a) * t;
}

// Small and fast; every sprite seeds its own from its name so the art never depends on draw order.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint32_t Next() {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return uint32_t((z ^ (z >> 31)) >> 16);
    }
    float Float() { return float(Next() & 0xFFFFFF) / float(0x1000000); }
    float Range(float lo, float hi) { return lo + (hi - lo) * Float(); }
    int Int(int lo, int hi) { return lo + int(Next() % uint32_t(hi - lo + 1)); }  // inclusive

private:
    uint64_t s_;
};

uint64_t HashName(std::string_view s);

// Three tones of one material plus the dark line drawn around it.
struct Material {
    Color light, mid, dark, outline;
};
Material MakeMaterial(Color base, float contrast = 1.0f);
Material Darker(const Material& m, float f);

// Which pixels a shape covers. Coordinates are canvas pixels, y down; a pixel is covered when its centre is.
class Mask {
public:
    Mask(int width, int height) : w(width), h(height), bits(size_t(width) * size_t(height), 0) {}
    bool At(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && bits[size_t(y) * w + x]; }
    void Set(int x, int y, bool on = true) {
        if (x >= 0 && y >= 0 && x < w && y < h) {
            bits[size_t(y) * w + x] = on ? 1 : 0;
            if (on) Touch(x, y, x, y);
        }
    }
    // Every covered pixel lies inside [x0, x1] x [y0, y1]; painting passes only walk this box.
    int minX = 0, minY = 0, maxX = -1, maxY = -1;
    void Touch(int ax, int ay, int bx, int by) {
        if (maxX < minX) {
            minX = ax, minY = ay, maxX = bx, maxY = by;
        } else {
            minX = std::min(minX, ax), minY = std::min(minY, ay), maxX = std::max(maxX, bx),
            maxY = std::max(maxY, by);
        }
    }
    bool Empty() const;

    void Capsule(V2 a, V2 b, float r);
    void Circle(V2 c, float r) { Capsule(c, c, r); }
    void Ellipse(V2 c, float rx, float ry);
    void Polygon(const std::vector<V2>& pts);
    void Rect(float x0, float y0, float x1, float y1);
    void Add(const Mask& o);
    void Subtract(const Mask& o);
    void Intersect(const Mask& o);
    // Keeps only pixels whose projection on dir, measured from origin, lies in [t0, t1].
    void KeepSlab(V2 origin, V2 dir, float t0, float t1);

    int w, h;
    std::vector<uint8_t> bits;
};

enum class Edge { Full, Outer, None };

class Canvas {
public:
    Canvas(int width, int height) : w(width), h(height), px(size_t(width) * size_t(height)) {}

    Color At(int x, int y) const { return In(x, y) ? px[size_t(y) * w + x] : Color{}; }
    void Put(int x, int y, Color c) {
        if (In(x, y)) px[size_t(y) * w + x] = c;
    }
    void Blend(int x, int y, Color c);
    bool In(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    bool Opaque(int x, int y) const { return At(x, y).a > 0; }

    // The outline ring around a shape, drawn over whatever is already there so parts stay separate.
    void Ring(const Mask& shape, Color c, bool onlyOverEmpty = false);
    // Three-tone fill: light where the shape's upper-left edge is near, dark near the lower-right.
    void Fill(const Mask& region, const Mask& shape, const Material& m, int shadow = 1);
    void Paint(const Mask& shape, const Material& m, Edge edge = Edge::Full, int shadow = 1);
    void Flat(const Mask& region, Color c);
    void Rect(int x, int y, int rw, int rh, Color c);
    // Outlines the whole silhouette once more where a part left it open.
    void OutlineAll(Color c);
    // Multiplies every opaque pixel by a tint.
    void Tint(Color c, float amount);
    Mask Coverage() const;

    Image ToImage() const;

    int w, h;
    std::vector<Color> px;
};

}  // namespace art
