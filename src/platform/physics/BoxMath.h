// Exact box tests shared by every world, so that two worlds given the same boxes agree to the bit.
#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/BitCast.h"
#include "platform/physics/PhysicsWorld.h"

namespace phys {

// Boxes are stored with min <= max on both axes; a box given upside down is turned the right way up
// rather than treated as empty, which keeps every later test a plain pair of comparisons.
inline Aabb Normalised(const Aabb& b) {
    return {std::min(b.minX, b.maxX), std::min(b.minY, b.maxY), std::max(b.minX, b.maxX),
            std::max(b.minY, b.maxY)};
}

inline bool Overlaps(const Aabb& a, const Aabb& b) {
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

inline bool Contains(const Aabb& b, Vec2 p) {
    return b.minX <= p.x && p.x <= b.maxX && b.minY <= p.y && p.y <= b.maxY;
}

// Clips [tNear, tFar] to the ray parameters inside [lo, hi] on one axis. A ray parallel to the axis is
// inside only when its origin is. Exactly this arithmetic must be used by any fast path that wants to
// agree with the general test, since a different order of operations rounds differently.
inline bool Slab(float o, float d, float lo, float hi, float& tNear, float& tFar) {
    if (d == 0) return lo <= o && o <= hi;
    float t1 = (lo - o) / d;
    float t2 = (hi - o) / d;
    if (d < 0) std::swap(t1, t2);
    if (t1 > tNear) tNear = t1;
    if (t2 < tFar) tFar = t2;
    return tNear <= tFar;
}

// Distance along origin + t*dir (0 <= t <= maxT) at which the segment first touches the box; an origin
// inside the box gives 0.
inline bool RayBox(Vec2 o, Vec2 d, float maxT, const Aabb& b, float& t) {
    float tNear = 0, tFar = maxT;
    if (!Slab(o.x, d.x, b.minX, b.maxX, tNear, tFar)) return false;
    if (!Slab(o.y, d.y, b.minY, b.maxY, tNear, tFar)) return false;
    t = tNear;
    return true;
}

inline Vec2 RayPoint(Vec2 o, Vec2 d, float t) {
    return {o.x + d.x * t, o.y + d.y * t};
}

// The closest float above / below x. Used to turn rounded bounds into safe ones.
inline float NextUp(float x) {
    if (x != x || x == std::numeric_limits<float>::infinity()) return x;
    if (x == 0) return std::numeric_limits<float>::denorm_min();
    uint32_t bits = BitCast<uint32_t>(x);
    bits = x > 0 ? bits + 1 : bits - 1;
    return BitCast<float>(bits);
}
inline float NextDown(float x) {
    return -NextUp(-x);
}

inline int ClampLayer(int layer) {
    return std::clamp(layer, 0, 31);
}
inline bool OnMask(int layer, uint32_t mask) {
    return (mask >> layer) & 1u;
}

// A moving box is kept as its centre and half sizes, worked out the same way in every world.
inline Vec2 CentreOf(const Aabb& b) {
    return {(b.minX + b.maxX) * 0.5f, (b.minY + b.maxY) * 0.5f};
}
inline Vec2 HalfSizeOf(const Aabb& b) {
    return {(b.maxX - b.minX) * 0.5f, (b.maxY - b.minY) * 0.5f};
}
inline Aabb BoxAround(Vec2 c, Vec2 half) {
    return {c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y};
}

// The ground rule of Motion, applied after a step has moved the box: true when it landed.
inline bool Land(Vec2& centre, Vec2 half, Motion& m) {
    if (m.velocity.y > 0 || !(centre.y - half.y < m.groundY)) return false;
    centre.y = m.groundY + half.y;
    m.velocity = {0, 0};
    return true;
}

// The best ray hit so far: nearer wins, and at equal distance the lower id.
struct NearestHit {
    float t;
    ShapeId id = ~ShapeId{0};
    bool Offer(float tHit, ShapeId shape) {
        if (tHit < t || (tHit == t && shape < id)) {
            t = tHit;
            id = shape;
            return true;
        }
        return false;
    }
    bool Found() const { return id != ~ShapeId{0}; }
};

}  // namespace phys
