// The collision world behind the engine's colliders: axis-aligned boxes, trigger pairs and queries.
#pragma once
#include <cstdint>
#include <vector>

namespace phys {

struct Vec2 {
    float x = 0, y = 0;
};

struct Aabb {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
};

using ShapeId = uint32_t;
constexpr ShapeId kNoShape = 0;

struct ShapeDesc {
    Aabb box;
    int layer = 0;         // 0..31
    bool trigger = true;   // trigger shapes report overlaps, solid ones are only hit by queries
    bool hasBody = false;  // a pair reports events only when at least one side is on a body
    uint64_t user = 0;     // opaque value handed back in events and hits
};

enum class ContactKind : uint8_t { Enter, Stay, Exit };

// One overlap event between two shapes; a < b always (by id), and the order of events inside one step is
// sorted by (kind, a, b) so that two implementations can be compared event for event.
struct ContactEvent {
    ContactKind kind;
    ShapeId a, b;
    uint64_t userA, userB;
};

struct RayHit {
    ShapeId shape = kNoShape;
    uint64_t user = 0;
    Vec2 point;
    float distance = 0;
};

// Pairs where at least one shape is a trigger (and at least one side hasBody), whose layers collide, and
// whose boxes overlap
// (closed intervals: touching counts) are "in contact". Step() compares with the last step and reports
// Enter for new pairs, Stay for continuing ones and Exit for ended ones. A shape that is removed or
// disabled while in contact reports Exit for each of its pairs at the next Step() (its user value is kept
// for that report).
class World {
public:
    virtual ~World() = default;
    virtual ShapeId Add(const ShapeDesc& desc) = 0;
    virtual void Remove(ShapeId id) = 0;
    virtual void SetBox(ShapeId id, const Aabb& box) = 0;
    virtual void SetLayer(ShapeId id, int layer) = 0;
    virtual void SetEnabled(ShapeId id, bool enabled) = 0;  // disabled shapes are invisible to everything
    virtual void Step(std::vector<ContactEvent>& out) = 0;  // out is replaced with this step's events
    // Nearest shape (trigger or solid) whose layer is in mask and whose box the segment
    // origin + t*dir, 0 <= t <= maxDistance, touches; dir must be normalised. A shape that contains the
    // origin is hit at distance 0. Ties are broken by the lower shape id.
    virtual bool Raycast(Vec2 origin, Vec2 dir, float maxDistance, uint32_t mask, RayHit& hit) const = 0;
    // Shape with the lowest id whose box contains the point, on the mask.
    virtual ShapeId OverlapPoint(Vec2 p, uint32_t mask) const = 0;
    // Every shape whose box overlaps the given box exactly (closed intervals), on the mask, in id order;
    // out is replaced.
    virtual void OverlapBox(const Aabb& box, uint32_t mask, std::vector<ShapeId>& out) const = 0;
    virtual uint64_t UserOf(ShapeId id) const = 0;
    // Whether shapes on layers a and b can be in contact (both ways); every pair of layers can by default.
    // Queries are not affected: they filter by their own mask.
    void SetLayerCollision(int a, int b, bool collide) {
        if (a < 0 || a > 31 || b < 0 || b > 31) return;
        if (collide) {
            collides_[a] |= 1u << b;
            collides_[b] |= 1u << a;
        } else {
            collides_[a] &= ~(1u << b);
            collides_[b] &= ~(1u << a);
        }
    }
    bool LayersCollide(int a, int b) const { return (collides_[a & 31] >> (b & 31)) & 1u; }

protected:
    uint32_t collides_[32] = {~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
                              ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u};
};

}  // namespace phys
