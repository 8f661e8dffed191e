// Random battles run through both worlds at once: every event, ray hit and overlap answer must match.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/physics/AabbWorld.h"
#include "platform/physics/Box2DWorld.h"

namespace {

using namespace phys;

// A small, fully specified generator so a failing seed replays the same on every standard library.
class Rng {
public:
    // A state of zero would stay zero through every shift and xor in Next, so the + 1 keeps seed 0
    // from starting there.
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    // The shifts advance the state; the multiplication scrambles only the returned value and is
    // not stored back.
    uint64_t Next() {
        s_ ^= s_ >> 12, s_ ^= s_ << 25, s_ ^= s_ >> 27;
        return s_ * 0x2545F4914F6CDD1Dull;
    }
    // The shift leaves 24 bits, which a float holds exactly. Uniform(0, 1) therefore peaks at
    // 16777215/16777216 and stays below 1, so Chance(1) would always hold and Chance(0) never.
    float Uniform(float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(Next() >> 40) / 16777216.0f;
    }
    int Int(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
    bool Chance(float p) { return Uniform(0, 1) < p; }
    // Mostly on a quarter grid, so that edges touch and distances tie exactly.
    float Coord(float lo, float hi) {
        const float v = Uniform(lo, hi);
        // A draw of 1.37 becomes round(5.48) / 4 = 1.25. Rounding can reach the upper bound, as
        // 0.9 gives 1.0, and quarters are exact in binary, so two edges on the grid are equal bit
        // for bit.
        return Chance(0.8f) ? std::round(v * 4) / 4 : v;
    }

private:
    uint64_t s_;
};

std::string Describe(const ContactEvent& e) {
    std::ostringstream s;
    s << static_cast<int>(e.kind) << " " << e.a << "/" << e.b << " users " << e.userA << "/" << e.userB;
    return s.str();
}
// Nine significant digits tell any two different float values apart, so equal texts mean equal
// distances and points. On a miss the hit is ignored, whatever it holds.
std::string Describe(bool found, const RayHit& h) {
    if (!found) return "miss";
    std::ostringstream s;
    s.precision(9);
    s << h.shape << " user " << h.user << " at " << h.distance << " (" << h.point.x << "," << h.point.y
      << ")";
    return s.str();
}

// The test's own record of a shape held by both worlds. The box is the base for the next move and
// the flag for the next toggle, so both must follow what the worlds were told.
struct Live {
    ShapeId id;
    bool body;
    Aabb box;
    bool enabled = true;
};

// Each random value is drawn once and then handed to both worlds; drawing separately for each
// would feed them different battles.
class Battle {
public:
    explicit Battle(uint64_t seed) : rng_(seed) {}

    ShapeDesc RandomShape() {
        ShapeDesc d;
        const int kind = rng_.Int(10);
        // 0-2 static zones, 3 static solids, 4 solids on bodies, 5-9 triggers on bodies.
        d.trigger = kind < 3 || kind >= 5;
        d.hasBody = kind >= 4;
        const float x =
            rng_.Chance(0.03f) ? rng_.Coord(-70, -40) + (rng_.Chance(0.5f) ? 300 : 0) : rng_.Coord(-20, 200);
        // A few far outside the usual field, to reach the grid's edge cells.
        const float y =
            rng_.Chance(0.03f) ? rng_.Coord(8, 14) * (rng_.Chance(0.5f) ? 1 : -1) : rng_.Coord(-5, 5);
        // Bodies may have no width or height: a quarter-grid draw under 0.125 rounds to 0. Shapes
        // without a body are at least 0.25 each way.
        const float w = d.hasBody ? rng_.Coord(0, 1) : rng_.Coord(0.25f, 8);
        const float h = d.hasBody ? rng_.Coord(0, 1.5f) : rng_.Coord(0.25f, 5);
        d.box = {x, y, x + w, y + h};
        // Layers 0 and 31 are the two ends of the 32-bit mask; 8, 9 and 10 take part in the pairs
        // the test switches off.
        const int layers[] = {0, 8, 9, 10, 31};
        d.layer = layers[rng_.Int(5)];
        d.user = rng_.Next();
        return d;
    }

    void Add(World& a, World& b) {
        const ShapeDesc d = RandomShape();
        const ShapeId id = a.Add(d);
        // Events and hits are compared by id, so the worlds must number their shapes alike. A
        // mismatch returns before the shape is recorded.
        ASSERT_EQ(b.Add(d), id);
        live_.push_back({id, d.hasBody, d.box});
    }

    // One frame of changes, applied identically to both worlds.
    void Mutate(World& a, World& b) {
        for (Live& s : live_) {
            if (!s.body || !rng_.Chance(0.8f)) continue;
            const float dx = rng_.Coord(-0.75f, 0.75f), dy = rng_.Coord(-0.25f, 0.25f);
            Aabb& box = s.box;
            box = {box.minX + dx, box.minY + dy, box.maxX + dx, box.maxY + dy};
            if (rng_.Chance(0.05f)) box.maxX = box.minX + rng_.Coord(0, 2);  // resized, maybe to nothing
            a.SetBox(s.id, box);
            b.SetBox(s.id, box);
        }
        for (int k = 0; k < 3 && !live_.empty(); ++k) {
            const size_t i = static_cast<size_t>(rng_.Int(static_cast<int>(live_.size())));
            a.Remove(live_[i].id);
            b.Remove(live_[i].id);
            // The last entry fills the gap, which is cheap as the order here means nothing. Both
            // removals come first, since this overwrites the id they need.
            live_[i] = live_.back();
            live_.pop_back();
        }
        // Adding after the removals makes the worlds agree on ids given out once others are freed.
        // Three out and three in hold the count at the starting 200.
        for (int k = 0; k < 3; ++k) Add(a, b);
        // The same shape can be drawn twice and end as it began, and one added just above can be
        // switched off before its first step.
        for (int k = 0; k < 3 && !live_.empty(); ++k) {
            Live& s = live_[static_cast<size_t>(rng_.Int(static_cast<int>(live_.size())))];
            s.enabled = !s.enabled;
            a.SetEnabled(s.id, s.enabled);
            b.SetEnabled(s.id, s.enabled);
        }
        if (!live_.empty()) {
            const Live& s = live_[static_cast<size_t>(rng_.Int(static_cast<int>(live_.size())))];
            const int layer = rng_.Int(32);
            a.SetLayer(s.id, layer);
            b.SetLayer(s.id, layer);
        }
    }

    void Ray(Vec2& o, Vec2& d, float& maxDistance, uint32_t& mask) {
        o = {rng_.Coord(-75, 265), rng_.Chance(0.05f) ? rng_.Coord(-15, 15) : rng_.Coord(-6, 6)};
        // Seven in ten rays run level, 0-3 to the right and 4-6 to the left; 7 is vertical and 8-9
        // take any angle.
        const int kind = rng_.Int(10);
        if (kind < 7) {
            d = {kind < 4 ? 1.0f : -1.0f, 0};
        } else if (kind < 8) {
            d = {0, rng_.Chance(0.5f) ? 1.0f : -1.0f};
        } else {
            const float a = rng_.Uniform(0, 6.2831853f);
            d = {std::cos(a), std::sin(a)};
        }
        // Length 0 asks only about the origin itself, infinity removes the limit, and 5 stands
        // twice so that it comes up in a quarter of the rays.
        const float lengths[] = {0, 1, 3, 5, 5, 20, 300, std::numeric_limits<float>::infinity()};
        maxDistance = lengths[rng_.Int(8)];
        const uint32_t masks[] = {1u << 8,
                                  1u << 9,
                                  (1u << 8) | (1u << 9),
                                  ~0u,
                                  1u << 10,
                                  1u << 31,
                                  static_cast<uint32_t>(rng_.Next())};
        mask = masks[rng_.Int(7)];
    }

    Rng& rng() { return rng_; }

private:
    Rng rng_;
    std::vector<Live> live_;
};

class DifferentialTest : public ::testing::TestWithParam<uint64_t> {};

TEST_P(DifferentialTest, BothWorldsAgreeOnEverything) {
    AabbWorld ours;
    Box2DWorld reference;
    // The game switches some layer pairs off; both worlds must agree on that too.
    for (World* w : {static_cast<World*>(&ours), static_cast<World*>(&reference)}) {
        w->SetLayerCollision(9, 9, false);
        w->SetLayerCollision(8, 10, false);
    }
    Battle battle(GetParam());
    for (int i = 0; i < 200; ++i) battle.Add(ours, reference);

    size_t counts[3] = {}, hits = 0, zeroHits = 0;
    std::vector<ContactEvent> eo, er;
    std::vector<ShapeId> bo, br;
    for (int step = 0; step < 200; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        battle.Mutate(ours, reference);
        ours.Step(eo);
        reference.Step(er);
        // The sizes are checked first because the loop reads er by eo's index. Events are matched
        // position by position, so their order has to agree as well.
        ASSERT_EQ(eo.size(), er.size());
        for (size_t i = 0; i < eo.size(); ++i) {
            ASSERT_EQ(Describe(eo[i]), Describe(er[i])) << "event " << i;
            ++counts[static_cast<int>(eo[i].kind)];
        }
        for (int r = 0; r < 60; ++r) {
            Vec2 o, d;
            float maxDistance;
            uint32_t mask;
            battle.Ray(o, d, maxDistance, mask);
            RayHit ho, hr;
            const bool fo = ours.Raycast(o, d, maxDistance, mask, ho);
            const bool fr = reference.Raycast(o, d, maxDistance, mask, hr);
            ASSERT_EQ(Describe(fo, ho), Describe(fr, hr))
                << "ray from " << o.x << "," << o.y << " dir " << d.x << "," << d.y << " len " << maxDistance
                << " mask " << mask;
            hits += fo;
            // A ray that starts in or on a box reports distance 0, the case in which several boxes
            // can tie.
            zeroHits += fo && ho.distance == 0;

            ASSERT_EQ(ours.OverlapPoint(o, mask), reference.OverlapPoint(o, mask));
            // Sizes start at 0, so some queries are a line or a single point.
            const Aabb q{o.x, o.y, o.x + battle.rng().Coord(0, 6), o.y + battle.rng().Coord(0, 2)};
            ours.OverlapBox(q, mask, bo);
            reference.OverlapBox(q, mask, br);
            ASSERT_EQ(bo, br);
        }
    }
    // The scenes must actually exercise what is compared.
    EXPECT_GT(counts[0], 100u);
    EXPECT_GT(counts[1], 1000u);
    EXPECT_GT(counts[2], 100u);
    // With 60 rays in each of 200 steps, 12000 in all, this floor asks for about one hit in
    // twelve.
    EXPECT_GT(hits, 1000u);
    EXPECT_GT(zeroHits, 50u);
}

std::string Describe(const Aabb& b, const Motion& m) {
    std::ostringstream s;
    s.precision(9);
    s << "box " << b.minX << "," << b.minY << " " << b.maxX << "," << b.maxY << " v " << m.velocity.x << ","
      << m.velocity.y;
    return s.str();
}

// Thrown things: bodies with a velocity, gravity scale and ground, nudged by impulses, sometimes set
// somewhere else or switched off, among standing triggers. Box2D integrates them its own way; ours must
// land every body on the same bit and report the same contacts on the way.
TEST_P(DifferentialTest, BodiesFlyAndLandAlikeInBothWorlds) {
    AabbWorld ours;
    Box2DWorld reference;
    // Seeds 1 to 5 become 101 to 105, so this test does not replay the other one's draws.
    Rng rng(GetParam() + 100);
    // No box or velocity is kept here: after the start each world moves its own bodies, and their
    // answers are compared.
    struct Body {
        ShapeId id;
        bool enabled = true;
    };
    std::vector<Body> bodies;
    auto add = [&](World& w, const ShapeDesc& d) { return w.Add(d); };
    for (int i = 0; i < 60; ++i) {  // zones the bodies fly through
        ShapeDesc d;
        const float x = rng.Coord(-10, 30), y = rng.Coord(-4, 4);
        d.box = {x, y, x + rng.Coord(0.25f, 3), y + rng.Coord(0.25f, 2)};
        d.layer = rng.Chance(0.5f) ? 8 : 9;
        d.user = rng.Next();
        ASSERT_EQ(add(ours, d), add(reference, d));
    }
    for (int i = 0; i < 80; ++i) {
        ShapeDesc d;
        const float x = rng.Coord(-10, 30), y = rng.Coord(-4, 4);
        d.box = {x, y, x + rng.Coord(0, 0.5f), y + rng.Coord(0, 0.5f)};
        d.layer = 10;
        d.hasBody = true;
        d.trigger = rng.Chance(0.7f);
        d.user = rng.Next();
        const ShapeId id = add(ours, d);
        ASSERT_EQ(add(reference, d), id);
        Motion m;
        m.velocity = {rng.Uniform(-4, 4), rng.Uniform(-1, 4)};
        m.gravityScale = rng.Chance(0.8f) ? 1 : rng.Uniform(0, 2);
        // The ground lies up to 1 below the body's bottom, and may be level with it; minus
        // infinity means there is none to land on.
        m.groundY = rng.Chance(0.8f) ? y - rng.Coord(0, 1) : -std::numeric_limits<float>::infinity();
        if (rng.Chance(0.1f)) m.velocity = {300, 0};  // past the cap of a step's travel
        ours.SetMotion(id, m);
        reference.SetMotion(id, m);
        bodies.push_back({id});
    }
    size_t landed = 0, events = 0;
    std::vector<ContactEvent> eo, er;
    for (int step = 0; step < 150; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        for (Body& b : bodies) {
            if (rng.Chance(0.02f)) {
                const Vec2 impulse{rng.Uniform(-3, 3), rng.Uniform(0, 3.5f)};
                ours.AddImpulse(b.id, impulse);
                reference.AddImpulse(b.id, impulse);
            }
            if (rng.Chance(0.01f)) {
                const float x = rng.Coord(-10, 30), y = rng.Coord(-4, 4);
                const Aabb box{x, y, x + 0.25f, y + 0.5f};
                ours.SetBox(b.id, box);
                reference.SetBox(b.id, box);
            }
            if (rng.Chance(0.01f)) {
                b.enabled = !b.enabled;
                ours.SetEnabled(b.id, b.enabled);
                reference.SetEnabled(b.id, b.enabled);
            }
        }
        ours.Step(eo);
        reference.Step(er);
        ASSERT_EQ(eo.size(), er.size());
        for (size_t i = 0; i < eo.size(); ++i) ASSERT_EQ(Describe(eo[i]), Describe(er[i])) << "event " << i;
        events += eo.size();
        for (const Body& b : bodies) {
            const Motion mo = ours.MotionOf(b.id);
            ASSERT_EQ(Describe(ours.BoxOf(b.id), mo),
                      Describe(reference.BoxOf(b.id), reference.MotionOf(b.id)))
                << "body " << b.id;
            // Counts body-steps, not bodies: one lying still for 100 steps adds 100. The exact
            // comparison needs landing to put the bottom on the ground's very value, and a body
            // without ground never counts.
            landed += mo.velocity.x == 0 && mo.velocity.y == 0 && ours.BoxOf(b.id).minY == mo.groundY;
        }
    }
    EXPECT_GT(landed, 1000u) << "bodies must come to rest on their ground";
    EXPECT_GT(events, 200u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, DifferentialTest, ::testing::Values(1u, 2u, 3u, 4u, 5u));

}  // namespace
