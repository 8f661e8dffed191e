// Drawing primitives for the procedural sprites: masks, the shaded paint pass, colour helpers.
#include "art/Canvas.h"

#include <algorithm>

namespace art {

namespace {
// Turns geometric shapes into shaded pixels. Shapes are first rasterised into a Mask, which holds
// one byte per pixel and a bounding box; masks can then be combined or cut, and the Canvas passes
// paint them with flat colours or a Material's tones. The box may be larger than the shape but
// must not be smaller, since the painting passes visit only what lies inside it. Rows run
// downwards, so y - 1 is the pixel above.
uint8_t Clamp8(float v) {
    return uint8_t(std::clamp(v + 0.5f, 0.0f, 255.0f));
}
}  // namespace

Color Scale(Color c, float f) {
    return Color{Clamp8(c.r * f), Clamp8(c.g * f), Clamp8(c.b * f), c.a};
}

Color Mix(Color a, Color b, float t) {
    return Color{Clamp8(a.r + (b.r - a.r) * t), Clamp8(a.g + (b.g - a.g) * t), Clamp8(a.b + (b.b - a.b) * t),
                 Clamp8(a.a + (b.a - a.a) * t)};
}

Color WithAlpha(Color c, int a) {
    c.a = uint8_t(std::clamp(a, 0, 255));
    return c;
}

uint64_t HashName(std::string_view s) {
    uint64_t h = 1469598103934665603ull;
    for (char ch : s) {
        // The cast gives bytes above 127 the same hash whether char is signed or not. The
        // multiplication wraps at 64 bits by design of unsigned arithmetic.
        h ^= uint8_t(ch);
        h *= 1099511628211ull;
    }
    return h;
}

// Contrast spreads light and dark around the base but leaves the outline alone. Grey 100 at
// contrast 1 gives light (134, 133, 130) and dark (66, 66, 70).
Material MakeMaterial(Color base, float contrast) {
    // Highlights drift warm and shadows cool: reads richer than plain brightness steps at this size.
    Material m;
    m.mid = base;
    m.light = Mix(Scale(base, 1.0f + 0.24f * contrast), Rgb(255, 240, 200), 0.08f);
    m.dark = Mix(Scale(base, 1.0f - 0.3f * contrast), Rgb(40, 40, 70), 0.12f);
    m.outline = Mix(Scale(base, 0.3f), Rgb(18, 15, 14), 0.65f);
    return m;
}

Material Darker(const Material& m, float f) {
    return Material{Scale(m.light, f), Scale(m.mid, f), Scale(m.dark, f), m.outline};
}

bool Mask::Empty() const {
    // Reads the bits, not the box, because Subtract and KeepSlab clear pixels without shrinking
    // the box.
    return std::none_of(bits.begin(), bits.end(), [](uint8_t b) { return b != 0; });
}

namespace {
// The box a pass must visit: the mask's bounds grown by `grow`, clipped to the canvas.
struct Box {
    int x0, y0, x1, y1;
};
Box Bounds(const Mask& m, int grow) {
    // A box with maxX below minX means an empty mask; the reversed result makes the callers' loops
    // run zero times.
    if (m.maxX < m.minX) return {0, 0, -1, -1};
    return {std::max(0, m.minX - grow), std::max(0, m.minY - grow), std::min(m.w - 1, m.maxX + grow),
            std::min(m.h - 1, m.maxY + grow)};
}
}  // namespace

void Mask::Capsule(V2 a, V2 b, float r) {
    int x0 = std::max(0, int(std::floor(std::min(a.x, b.x) - r - 1)));
    int x1 = std::min(w - 1, int(std::ceil(std::max(a.x, b.x) + r + 1)));
    int y0 = std::max(0, int(std::floor(std::min(a.y, b.y) - r - 1)));
    int y1 = std::min(h - 1, int(std::ceil(std::max(a.y, b.y) + r + 1)));
    V2 ab = b - a;
    float len2 = Dot(ab, ab);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            V2 p{x + 0.5f, y + 0.5f};
            // Nearest point on the segment to the pixel's centre, as a fraction from a to b. The
            // clamp rounds the ends; when a and b coincide, t stays 0 and the capsule becomes a
            // circle without a division by zero.
            float t = len2 > 1e-6f ? std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
            V2 d = p - (a + ab * t);
            if (Dot(d, d) <= r * r) bits[size_t(y) * w + x] = 1;
        }
    }
    if (x1 >= x0 && y1 >= y0) Touch(x0, y0, x1, y1);
}

void Mask::Ellipse(V2 c, float rx, float ry) {
    int x0 = std::max(0, int(std::floor(c.x - rx - 1))), x1 = std::min(w - 1, int(std::ceil(c.x + rx + 1)));
    int y0 = std::max(0, int(std::floor(c.y - ry - 1))), y1 = std::min(h - 1, int(std::ceil(c.y + ry + 1)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            float dx = (x + 0.5f - c.x) / rx, dy = (y + 0.5f - c.y) / ry;
            if (dx * dx + dy * dy <= 1.0f) bits[size_t(y) * w + x] = 1;
        }
    }
    if (x1 >= x0 && y1 >= y0) Touch(x0, y0, x1, y1);
}

// Scanline fill by the even-odd rule: crossings of each row's centre line are sorted and filled in
// pairs, so areas that overlap themselves twice become holes. The outline closes itself from the
// last point to the first.
void Mask::Polygon(const std::vector<V2>& pts) {
    if (pts.size() < 3) return;
    float miny = pts[0].y, maxy = pts[0].y;
    for (V2 p : pts) miny = std::min(miny, p.y), maxy = std::max(maxy, p.y);
    int y0 = std::max(0, int(std::floor(miny))), y1 = std::min(h - 1, int(std::ceil(maxy)));
    std::vector<float> xs;
    for (int y = y0; y <= y1; ++y) {
        float sy = y + 0.5f;
        xs.clear();
        for (size_t i = 0; i < pts.size(); ++i) {
            V2 a = pts[i], b = pts[(i + 1) % pts.size()];
            // One end is inclusive and the other exclusive, so a vertex shared by two edges is not
            // counted twice where the outline passes through it. Horizontal edges never match,
            // which also keeps the division below from hitting zero.
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) {
                xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Takes pixels whose centres lie within the span: crossings at 2 and 5 fill pixels 2,
            // 3 and 4, and a neighbour starting at 5 begins with pixel 5.
            int xa = std::max(0, int(std::ceil(xs[i] - 0.5f)));
            int xb = std::min(w - 1, int(std::floor(xs[i + 1] - 0.5f)));
            for (int x = xa; x <= xb; ++x) bits[size_t(y) * w + x] = 1;
            if (xb >= xa) Touch(xa, y, xb, y);
        }
    }
}

void Mask::Rect(float x0, float y0, float x1, float y1) {
    Polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

void Mask::Add(const Mask& o) {
    // Both masks must have the same dimensions, as bytes are paired by index; Subtract and
    // Intersect need this too.
    for (size_t i = 0; i < bits.size(); ++i) bits[i] |= o.bits[i];
    if (o.maxX >= o.minX) Touch(o.minX, o.minY, o.maxX, o.maxY);
}
void Mask::Subtract(const Mask& o) {
    for (size_t i = 0; i < bits.size(); ++i) bits[i] &= uint8_t(!o.bits[i]);
}
void Mask::Intersect(const Mask& o) {
    for (size_t i = 0; i < bits.size(); ++i) bits[i] &= o.bits[i];
    if (o.maxX < o.minX) {
        maxX = minX - 1;
    } else if (maxX >= minX) {
        minX = std::max(minX, o.minX), minY = std::max(minY, o.minY);
        maxX = std::min(maxX, o.maxX), maxY = std::min(maxY, o.maxY);
        // Bounds tests only x for emptiness, so boxes that miss each other vertically must be
        // marked empty through x. A horizontal miss already leaves maxX below minX.
        if (maxY < minY) maxX = minX - 1;
    }
}

void Mask::KeepSlab(V2 origin, V2 dir, float t0, float t1) {
    Box b = Bounds(*this, 0);
    for (int y = b.y0; y <= b.y1; ++y) {
        for (int x = b.x0; x <= b.x1; ++x) {
            // Distance along dir from origin, in pixels only if dir has unit length. Both limits
            // are kept.
            float t = Dot(V2{x + 0.5f, y + 0.5f} - origin, dir);
            if (t < t0 || t > t1) bits[size_t(y) * w + x] = 0;
        }
    }
}

void Canvas::Blend(int x, int y, Color c) {
    if (!In(x, y) || c.a == 0) return;
    Color& d = px[size_t(y) * w + x];
    float sa = c.a / 255.0f, da = d.a / 255.0f;
    float oa = sa + da * (1 - sa);
    if (oa <= 0) return;
    // Source-over for colours not premultiplied by alpha, hence the division by the resulting
    // alpha. A channel of 200 at alpha 128 over an opaque 100 gives 150.
    auto ch = [&](uint8_t s, uint8_t t) { return Clamp8((s * sa + t * da * (1 - sa)) / oa); };
    d = Color{ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), Clamp8(oa * 255)};
}

void Canvas::Ring(const Mask& shape, Color c, bool onlyOverEmpty) {
    Box b = Bounds(shape, 1);
    for (int y = b.y0; y <= b.y1; ++y) {
        for (int x = b.x0; x <= b.x1; ++x) {
            if (shape.At(x, y)) continue;
            // Only the four direct neighbours count, so the ring lies just outside the shape and
            // leaves diagonal corners open.
            if (shape.At(x - 1, y) || shape.At(x + 1, y) || shape.At(x, y - 1) || shape.At(x, y + 1)) {
                if (!onlyOverEmpty || !Opaque(x, y)) Put(x, y, c);
            }
        }
    }
}

void Canvas::Fill(const Mask& region, const Mask& shape, const Material& m, int shadow) {
    Box b = Bounds(region, 0);
    for (int y = b.y0; y <= b.y1; ++y) {
        for (int x = b.x0; x <= b.x1; ++x) {
            if (!region.At(x, y)) continue;
            Color c = m.mid;
            // Light comes from the upper left and wins over shadow. Edges are judged on shape, not
            // region, so a part painted separately keeps the shading of the whole. A 4 by 4 square
            // with shadow 1 gets a light top row and left column, dark on the rest of its right
            // column and bottom row, and mid in the inner 2 by 2.
            if (!shape.At(x - 1, y - 1) || !shape.At(x, y - 1)) {
                c = m.light;
            } else {
                for (int k = 1; k <= shadow; ++k) {
                    if (!shape.At(x + k, y + k) || !shape.At(x + k, y)) c = m.dark;
                }
            }
            Put(x, y, c);
        }
    }
}

void Canvas::Paint(const Mask& shape, const Material& m, Edge edge, int shadow) {
    // Edge::Outer leaves pixels that are already opaque untouched; other edges draw over them.
    if (edge != Edge::None) Ring(shape, m.outline, edge == Edge::Outer);
    Fill(shape, shape, m, shadow);
}

void Canvas::Flat(const Mask& region, Color c) {
    Box b = Bounds(region, 0);
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x)
            if (region.At(x, y)) Put(x, y, c);
}

void Canvas::Rect(int x, int y, int rw, int rh, Color c) {
    for (int j = y; j < y + rh; ++j)
        for (int i = x; i < x + rw; ++i) Put(i, j, c);
}

void Canvas::OutlineAll(Color c) {
    // A snapshot taken before drawing, so ring pixels do not spawn further rings.
    Mask m = Coverage();
    Ring(m, c, true);
}

void Canvas::Tint(Color c, float amount) {
    for (Color& p : px) {
        if (p.a == 0) continue;
        // Multiplies channels, so white changes nothing and other colours only darken: 200 tinted
        // by 128 gives 100, and amount 0.5 settles at 150. Alpha is kept.
        Color t{uint8_t(p.r * c.r / 255), uint8_t(p.g * c.g / 255), uint8_t(p.b * c.b / 255), p.a};
        p = Mix(p, t, amount);
    }
}

Mask Canvas::Coverage() const {
    Mask m(w, h);
    for (size_t i = 0; i < px.size(); ++i) m.bits[i] = px[i].a > 0;
    // Claims the whole canvas rather than finding the true extent; later passes visit more pixels
    // but miss none.
    m.Touch(0, 0, w - 1, h - 1);
    return m;
}

Image Canvas::ToImage() const {
    Image img;
    img.w = w;
    img.h = h;
    img.rgba.resize(px.size() * 4);
    for (size_t i = 0; i < px.size(); ++i) {
        img.rgba[i * 4 + 0] = px[i].r;
        img.rgba[i * 4 + 1] = px[i].g;
        img.rgba[i * 4 + 2] = px[i].b;
        img.rgba[i * 4 + 3] = px[i].a;
    }
    return img;
}

}  // namespace art
