// The collision world behind the engine's colliders: axis-aligned boxes, trigger pairs and queries.
#pragma once
#include <cstdint>
#include <limits>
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

// How a shape on a body moves by itself at every step; shapes without one move only by SetBox. Velocity is
// in units per second, gravity is the world's times gravityScale, and the mass is 1, so an impulse adds
// itself to the velocity. The ground is a height the bottom of the box cannot fall through: a box that
// ends a step below it while moving down is lifted onto it and comes to rest there (velocity zero). In a
// side view the ground of a thrown thing is not one line for the whole field but the band it was thrown
// from, so each shape carries its own.
struct Motion {
    Vec2 velocity;
    float gravityScale = 0;
    float groundY = -std::numeric_limits<float>::infinity();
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
    // The box as it stands now (after the motion of the last step); an empty box for an unknown id.
    virtual Aabb BoxOf(ShapeId id) const = 0;
    // Bodies only (shapes added with hasBody); ignored for the others. From the first SetMotion on, the
    // shape's box is kept as a centre and half sizes, moved by the motion at every Step() before the
    // contacts are worked out, so the events of a step see where the bodies went in it. A disabled shape
    // keeps its motion but does not move.
    virtual void SetMotion(ShapeId id, const Motion& motion) = 0;
    // The motion after the last step (velocity changed by gravity, stopped on the ground).
    virtual Motion MotionOf(ShapeId id) const = 0;
    virtual void AddImpulse(ShapeId id, Vec2 impulse) = 0;
    void SetGravity(Vec2 g) { gravity_ = g; }
    Vec2 Gravity() const { return gravity_; }
    // Seconds that one Step() moves the bodies by.
    void SetTimeStep(float seconds) { timeStep_ = seconds > 0 ? seconds : timeStep_; }
    float TimeStep() const { return timeStep_; }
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
    Vec2 gravity_{0, -9.81f};
    float timeStep_ = 0.02f;
    uint32_t collides_[32] = {~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
                              ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u};
};

}  // namespace phys
