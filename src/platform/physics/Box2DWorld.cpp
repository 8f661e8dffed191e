// The reference collision world on Box2D 2.4: one body and one sensor fixture per shape.
#include "platform/physics/Box2DWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cfloat>

#include "platform/physics/BoxMath.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/ShapeIds.h"

namespace phys {

namespace {
constexpr float kMaxRay = 1e6f;
// Box2D wants a polygon with some size; the fixture only has to cover the box, the exact test decides.
constexpr float kMinHalfExtent = 0.5f * b2_linearSlop;
}  // namespace

struct Box2DWorld::Impl {
    struct Shape {
        Aabb box;
        uint64_t user = 0;
        int layer = 0;
        bool trigger = false, hasBody = false, enabled = false;
        b2Body* body = nullptr;
        b2Fixture* fixture = nullptr;
        float hx = 0, hy = 0;  // of the fixture, which has some size even when the box has none
        bool moving = false;   // listed in movers; box kept as the body's position and half
        Motion motion;         // ground and gravity scale; the velocity lives in the body
        Vec2 half;
    };

    // Box2D only builds contacts that can matter to us: a trigger on one side and a body on one side
    // (it already skips pairs with no dynamic body, which are exactly our pairs without hasBody).
    struct Filter final : b2ContactFilter {
        const Impl* self = nullptr;
        bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
            const Shape& sa = self->ShapeOf(a);
            const Shape& sb = self->ShapeOf(b);
            return (sa.trigger || sb.trigger) && (sa.hasBody || sb.hasBody);
        }
    };

    b2World world{b2Vec2(0, 0)};
    Filter filter;
    IdPool ids;
    std::vector<Shape> shapes;
    ContactTracker tracker;
    std::vector<uint64_t> pairs;
    std::vector<ShapeId> movers;

    Impl() {
        filter.self = this;
        world.SetContactFilter(&filter);
        world.SetAllowSleeping(false);
    }

    static ShapeId IdOf(b2Fixture* f) { return static_cast<ShapeId>(f->GetUserData().pointer); }
    const Shape& ShapeOf(b2Fixture* f) const { return shapes[IdPool::SlotOf(IdOf(f))]; }
    Shape* Find(ShapeId id) { return ids.Live(id) ? &shapes[IdPool::SlotOf(id)] : nullptr; }
    const Shape* Find(ShapeId id) const { return ids.Live(id) ? &shapes[IdPool::SlotOf(id)] : nullptr; }

    static b2Vec2 Centre(const Aabb& b) { return {(b.minX + b.maxX) * 0.5f, (b.minY + b.maxY) * 0.5f}; }

    void MakeFixture(ShapeId id, Shape& s) {
        s.hx = std::max((s.box.maxX - s.box.minX) * 0.5f, kMinHalfExtent);
        s.hy = std::max((s.box.maxY - s.box.minY) * 0.5f, kMinHalfExtent);
        b2PolygonShape poly;
        poly.SetAsBox(s.hx, s.hy);
        b2FixtureDef def;
        def.shape = &poly;
        def.isSensor = true;  // never pushed apart: positions are ours
        def.density = 0;
        def.userData.pointer = id;
        s.fixture = s.body->CreateFixture(&def);
        // A fixture without density leaves a dynamic body with no mass, which gravity and impulses would
        // not move; every world's bodies weigh 1 (and destroying a fixture resets the mass, so again).
        if (s.body->GetType() == b2_dynamicBody) {
            b2MassData mass;
            mass.mass = 1;
            mass.center = b2Vec2(0, 0);
            mass.I = 0;
            s.body->SetMassData(&mass);
        }
    }
};

Box2DWorld::Box2DWorld() : impl_(std::make_unique<Impl>()) {}
Box2DWorld::~Box2DWorld() = default;

ShapeId Box2DWorld::Add(const ShapeDesc& desc) {
    Impl& m = *impl_;
    const ShapeId id = m.ids.Acquire();
    if (id == kNoShape) return kNoShape;
    const uint32_t slot = IdPool::SlotOf(id);
    if (slot >= m.shapes.size()) m.shapes.resize(slot + 1);
    Impl::Shape& s = m.shapes[slot];
    s = {};
    s.box = Normalised(desc.box);
    s.user = desc.user;
    s.layer = ClampLayer(desc.layer);
    s.trigger = desc.trigger;
    s.hasBody = desc.hasBody;
    s.enabled = true;
    b2BodyDef def;
    def.type = desc.hasBody ? b2_dynamicBody : b2_staticBody;
    def.position = Impl::Centre(s.box);
    def.allowSleep = false;
    def.fixedRotation = true;
    def.gravityScale = 0;
    s.body = m.world.CreateBody(&def);
    m.MakeFixture(id, s);
    return id;
}

void Box2DWorld::Remove(ShapeId id) {
    Impl& m = *impl_;
    Impl::Shape* s = m.Find(id);
    if (!s) return;
    m.world.DestroyBody(s->body);
    m.tracker.Removed(id, s->user);
    *s = {};
    m.ids.Release(id);
}

void Box2DWorld::SetBox(ShapeId id, const Aabb& box) {
    Impl& m = *impl_;
    Impl::Shape* s = m.Find(id);
    if (!s) return;
    s->box = Normalised(box);
    const float hx = std::max((s->box.maxX - s->box.minX) * 0.5f, kMinHalfExtent);
    const float hy = std::max((s->box.maxY - s->box.minY) * 0.5f, kMinHalfExtent);
    if (hx != s->hx || hy != s->hy) {
        s->body->DestroyFixture(s->fixture);
        m.MakeFixture(id, *s);
    }
    s->body->SetTransform(Impl::Centre(s->box), 0);
    s->half = HalfSizeOf(s->box);
}

Aabb Box2DWorld::BoxOf(ShapeId id) const {
    const Impl::Shape* s = impl_->Find(id);
    return s ? s->box : Aabb{};
}

void Box2DWorld::SetMotion(ShapeId id, const Motion& motion) {
    Impl& m = *impl_;
    Impl::Shape* s = m.Find(id);
    if (!s || !s->hasBody) return;
    if (!s->moving) {
        s->moving = true;
        s->half = HalfSizeOf(s->box);
        m.movers.push_back(id);
    }
    s->motion = motion;
    s->body->SetLinearVelocity(b2Vec2(motion.velocity.x, motion.velocity.y));
    s->body->SetGravityScale(motion.gravityScale);
}

Motion Box2DWorld::MotionOf(ShapeId id) const {
    const Impl::Shape* s = impl_->Find(id);
    if (!s || !s->moving) return {};
    Motion out = s->motion;
    const b2Vec2 v = s->body->GetLinearVelocity();
    out.velocity = {v.x, v.y};
    return out;
}

void Box2DWorld::AddImpulse(ShapeId id, Vec2 impulse) {
    Impl::Shape* s = impl_->Find(id);
    if (!s || !s->hasBody) return;
    if (!s->moving) SetMotion(id, Motion{});
    s->body->ApplyLinearImpulseToCenter(b2Vec2(impulse.x, impulse.y), true);
}

void Box2DWorld::SetLayer(ShapeId id, int layer) {
    if (Impl::Shape* s = impl_->Find(id)) s->layer = ClampLayer(layer);
}

void Box2DWorld::SetEnabled(ShapeId id, bool enabled) {
    Impl::Shape* s = impl_->Find(id);
    if (!s || s->enabled == enabled) return;
    s->enabled = enabled;
    s->body->SetEnabled(enabled);  // drops or rebuilds its proxies and contacts
}

uint64_t Box2DWorld::UserOf(ShapeId id) const {
    const Impl::Shape* s = impl_->Find(id);
    return s ? s->user : 0;
}

// Box2D's own touching flag uses the polygon skin, so it is not our closed-interval overlap. Its contact
// list, though, holds every pair whose enlarged boxes overlap, a superset of ours: we walk it after the
// step (outside any callback, where the world is locked) and decide each pair exactly.
void Box2DWorld::Step(std::vector<ContactEvent>& out) {
    Impl& m = *impl_;
    m.world.SetGravity(b2Vec2(gravity_.x, gravity_.y));
    m.world.Step(timeStep_, 8, 3);
    bool landed = false;
    size_t kept = 0;
    for (ShapeId id : m.movers) {
        Impl::Shape* s = m.Find(id);
        if (!s || !s->moving) continue;
        m.movers[kept++] = id;
        if (!s->enabled) continue;
        const b2Vec2 p = s->body->GetPosition();
        const b2Vec2 v = s->body->GetLinearVelocity();
        Vec2 c{p.x, p.y};
        s->motion.velocity = {v.x, v.y};
        if (Land(c, s->half, s->motion)) {
            s->body->SetTransform(b2Vec2(c.x, c.y), 0);
            s->body->SetLinearVelocity(b2Vec2(0, 0));
            landed = true;
        }
        s->box = BoxAround(c, s->half);
    }
    m.movers.resize(kept);
    // A body lifted onto its ground may now touch what its fall had not reached; a step of no time
    // finds those contacts without moving anything.
    if (landed) m.world.Step(0, 8, 3);
    m.pairs.clear();
    for (b2Contact* c = m.world.GetContactList(); c; c = c->GetNext()) {
        const Impl::Shape& a = m.ShapeOf(c->GetFixtureA());
        const Impl::Shape& b = m.ShapeOf(c->GetFixtureB());
        if (Overlaps(a.box, b.box) && LayersCollide(a.layer, b.layer)) {
            m.pairs.push_back(PairKey(Impl::IdOf(c->GetFixtureA()), Impl::IdOf(c->GetFixtureB())));
        }
    }
    m.tracker.Update(
        m.pairs, m.ids.Capacity(), [&m](ShapeId id) { return m.shapes[IdPool::SlotOf(id)].user; }, out);
}

// Walks the broadphase tree along the ray. The tree hands out proxies in no useful order, so every one
// is tested and the nearest kept; returning the best fraction so far clips the rest of the walk.
bool Box2DWorld::Raycast(Vec2 origin, Vec2 dir, float maxDistance, uint32_t mask, RayHit& hit) const {
    const Impl& m = *impl_;
    if (!(maxDistance >= 0)) return false;
    const float length = std::min(maxDistance, kMaxRay);
    NearestHit best{maxDistance};
    const b2Vec2 p1(origin.x, origin.y);
    const b2Vec2 p2(origin.x + dir.x * length, origin.y + dir.y * length);
    auto offer = [&](b2Fixture* f) {
        const Impl::Shape& s = m.ShapeOf(f);
        float t;
        if (OnMask(s.layer, mask) && RayBox(origin, dir, maxDistance, s.box, t)) best.Offer(t, Impl::IdOf(f));
    };
    const b2BroadPhase& broadPhase = m.world.GetContactManager().m_broadPhase;
    if (p1 == p2) {
        // A ray with no length is a point query (the tree cannot walk a zero segment).
        struct Query {
            decltype(offer)& visit;
            const b2BroadPhase& bp;
            bool QueryCallback(int32 proxy) {
                visit(static_cast<b2FixtureProxy*>(bp.GetUserData(proxy))->fixture);
                return true;
            }
        } query{offer, broadPhase};
        b2AABB box;
        box.lowerBound = box.upperBound = p1;
        broadPhase.Query(&query, box);
    } else {
        struct Walk {
            decltype(offer)& visit;
            const b2BroadPhase& bp;
            const NearestHit& best;
            float length;
            float RayCastCallback(const b2RayCastInput& in, int32 proxy) {
                visit(static_cast<b2FixtureProxy*>(bp.GetUserData(proxy))->fixture);
                if (!best.Found()) return in.maxFraction;
                // Clip to the best so far. Never return 0: that would stop the walk before an equally
                // near box with a lower id is seen. The enlarged boxes keep ties inside the clipped ray.
                return std::clamp(best.t / length, FLT_MIN, in.maxFraction);
            }
        } walk{offer, broadPhase, best, length};
        b2RayCastInput input;
        input.p1 = p1;
        input.p2 = p2;
        input.maxFraction = 1;
        broadPhase.RayCast(&walk, input);
    }
    if (!best.Found()) return false;
    hit.shape = best.id;
    hit.user = m.shapes[IdPool::SlotOf(best.id)].user;
    hit.distance = best.t;
    hit.point = RayPoint(origin, dir, best.t);
    return true;
}

namespace {
// Box2D's queries report every fixture whose enlarged box overlaps; the callback re-tests exactly.
template <class Visit>
struct FixtureQuery final : b2QueryCallback {
    explicit FixtureQuery(Visit& v) : visit(v) {}
    Visit& visit;
    bool ReportFixture(b2Fixture* f) override {
        visit(f);
        return true;
    }
};
}  // namespace

ShapeId Box2DWorld::OverlapPoint(Vec2 p, uint32_t mask) const {
    const Impl& m = *impl_;
    ShapeId found = kNoShape;
    auto visit = [&](b2Fixture* f) {
        const Impl::Shape& s = m.ShapeOf(f);
        const ShapeId id = Impl::IdOf(f);
        if (OnMask(s.layer, mask) && Contains(s.box, p) && (found == kNoShape || id < found)) found = id;
    };
    FixtureQuery query(visit);
    b2AABB box;
    box.lowerBound = box.upperBound = b2Vec2(p.x, p.y);
    m.world.QueryAABB(&query, box);
    return found;
}

void Box2DWorld::OverlapBox(const Aabb& box, uint32_t mask, std::vector<ShapeId>& out) const {
    const Impl& m = *impl_;
    out.clear();
    const Aabb q = Normalised(box);
    auto visit = [&](b2Fixture* f) {
        const Impl::Shape& s = m.ShapeOf(f);
        if (OnMask(s.layer, mask) && Overlaps(s.box, q)) out.push_back(Impl::IdOf(f));
    };
    FixtureQuery query(visit);
    b2AABB aabb;
    aabb.lowerBound = b2Vec2(q.minX, q.minY);
    aabb.upperBound = b2Vec2(q.maxX, q.maxY);
    m.world.QueryAABB(&query, aabb);
    std::sort(out.begin(), out.end());
}

}  // namespace phys
