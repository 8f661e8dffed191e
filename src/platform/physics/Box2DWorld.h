// The same collision world built on Box2D, kept as the reference the game's own world is checked against.
#pragma once
#include <memory>

#include "platform/physics/PhysicsWorld.h"

namespace phys {

// Box2D finds the candidates (its broadphase tree of enlarged boxes, its contact list); every decision is
// then made by the exact box tests every world shares, so the answers match AabbWorld event for event and
// hit for hit. Bodies never sleep: ours are moved by setting positions, which does not wake a Box2D body,
// and a sleeping body's contacts stop being updated. Rays longer than 1e6 are cut to that length. A body
// with a motion is moved by Box2D's own integration (velocity, gravity scale, impulses); only the ground,
// which Box2D has no notion of, is the shared rule applied to where Box2D put the body.
class Box2DWorld final : public World {
public:
    Box2DWorld();
    ~Box2DWorld() override;
    Box2DWorld(const Box2DWorld&) = delete;
    Box2DWorld& operator=(const Box2DWorld&) = delete;

    ShapeId Add(const ShapeDesc& desc) override;
    void Remove(ShapeId id) override;
    void SetBox(ShapeId id, const Aabb& box) override;
    void SetLayer(ShapeId id, int layer) override;
    void SetEnabled(ShapeId id, bool enabled) override;
    void Step(std::vector<ContactEvent>& out) override;
    bool Raycast(Vec2 origin, Vec2 dir, float maxDistance, uint32_t mask, RayHit& hit) const override;
    ShapeId OverlapPoint(Vec2 p, uint32_t mask) const override;
    void OverlapBox(const Aabb& box, uint32_t mask, std::vector<ShapeId>& out) const override;
    uint64_t UserOf(ShapeId id) const override;
    Aabb BoxOf(ShapeId id) const override;
    void SetMotion(ShapeId id, const Motion& motion) override;
    Motion MotionOf(ShapeId id) const override;
    void AddImpulse(ShapeId id, Vec2 impulse) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace phys
