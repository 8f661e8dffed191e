// Behaviour of the collision worlds, each test run on both the game's own world and the Box2D reference.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/physics/AabbWorld.h"
#include "platform/physics/Box2DWorld.h"

namespace {

using namespace phys;

// One bit per layer, so masks join with |: L(8) | L(9) is 256 + 512 = 768. The shift is defined
// for layers 0 to 31.
constexpr uint32_t L(int layer) {
    return 1u << layer;
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty world. The
// tests reach members through this-> because the base class depends on the template parameter.
template <class W>
class WorldTest : public ::testing::Test {
protected:
    // The defaults make a trigger without a body, so two shapes added with them never come into
    // contact with each other; a test that wants events passes body for at least one.
    ShapeId Add(Aabb box, int layer = 0, bool trigger = true, bool body = false, uint64_t user = 0) {
        ShapeDesc d;
        d.box = box;
        d.layer = layer;
        d.trigger = trigger;
        d.hasBody = body;
        d.user = user;
        return world.Add(d);
    }
    std::vector<ContactEvent> Step() {
        std::vector<ContactEvent> out;
        world.Step(out);
        return out;
    }
    W world;
};

using Worlds = ::testing::Types<AabbWorld, Box2DWorld>;
TYPED_TEST_SUITE(WorldTest, Worlds);

struct RayCase {
    const char* what;
    Vec2 origin, dir;
    float maxDistance;
    uint32_t mask;
    int shape;  // index into the scene, -1 for a miss
    float distance;
};

TYPED_TEST(WorldTest, RaycastFindsTheNearestBoxOnTheMask) {
    const std::vector<std::pair<Aabb, int>> scene = {
        {{2, 0, 3, 1}, 8},                 // 0
        {{2, 0.5f, 4, 2}, 8},              // 1: starts where 0 does, so rays through both tie
        {{5, 0, 6, 1}, 9},                 // 2
        {{-1, -1, 1, 1}, 10},              // 3: both contain the origin
        {{-0.5f, -0.5f, 0.5f, 0.5f}, 10},  // 4
        {{0, 3, 1, 4}, 8},                 // 5: above
        {{8, 0, 9, 1}, 8},                 // 6: far right
    };
    std::vector<ShapeId> ids;
    for (size_t i = 0; i < scene.size(); ++i) {
        // Shape i gets the user value 100 + i, so the one index in a case checks both the id and
        // the user.
        ids.push_back(this->Add(scene[i].first, scene[i].second, true, false, 100 + i));
    }
    const Vec2 right{1, 0}, left{-1, 0}, up{0, 1};
    // In the diagonal case the ray is at (2, 1.5) after 2.5 units, which is on the left edge of
    // box 1 but above box 0, whose top is 1. The ray from (3.5, 0.25) passes under box 1 and runs
    // on from x = 3.5 to 8, hence 4.5.
    const RayCase cases[] = {
        {"nearest on its layer", {0, 0.25f}, right, 20, L(8), 0, 2},
        {"equal distance: lower id", {0, 0.75f}, right, 20, L(8), 0, 2},
        {"only the upper box", {0, 1.5f}, right, 20, L(8), 1, 2},
        {"along a top edge touches", {0, 1}, right, 20, L(8), 0, 2},
        {"other layer", {0, 0.25f}, right, 20, L(9), 2, 5},
        {"two layers: nearest of both", {0, 0.25f}, right, 20, L(8) | L(9), 0, 2},
        {"box at the very end counts", {0, 0.25f}, right, 5, L(9), 2, 5},
        {"just short", {0, 0.25f}, right, 4.99f, L(9), -1, 0},
        {"above everything", {0, 2.5f}, right, 20, L(8), -1, 0},
        {"behind the origin is ignored", {3.5f, 0.25f}, right, 20, L(8), 6, 4.5f},
        {"leftwards, nearest maxX", {7, 0.25f}, left, 20, L(8) | L(9), 2, 1},
        {"leftwards, one layer", {7, 0.25f}, left, 20, L(8), 0, 4},
        {"leftwards, nothing there", {1.5f, 0.25f}, left, 20, L(8) | L(9), -1, 0},
        {"inside a box: distance 0", {2.5f, 0.25f}, right, 20, L(8), 0, 0},
        {"inside two: lower id", {0.25f, 0}, right, 20, L(10), 3, 0},
        {"inside, any direction", {0, 0}, {0.6f, -0.8f}, 20, L(10), 3, 0},
        {"zero length on an edge", {2, 0.25f}, right, 0, L(8), 0, 0},
        {"straight up", {0.5f, 0}, up, 20, L(8), 5, 3},
        {"diagonal", {0, 0}, {0.8f, 0.6f}, 20, L(8), 1, 2.5f},
        {"empty mask", {0, 0.25f}, right, 20, 0, -1, 0},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.what);
        RayHit hit;
        const bool found = this->world.Raycast(c.origin, c.dir, c.maxDistance, c.mask, hit);
        ASSERT_EQ(found, c.shape >= 0);
        if (!found) continue;
        EXPECT_EQ(hit.shape, ids[c.shape]);
        EXPECT_EQ(hit.user, 100u + c.shape);
        EXPECT_NEAR(hit.distance, c.distance, 1e-5f);
        EXPECT_NEAR(hit.point.x, c.origin.x + c.dir.x * c.distance, 1e-5f);
        EXPECT_NEAR(hit.point.y, c.origin.y + c.dir.y * c.distance, 1e-5f);
    }
}

TYPED_TEST(WorldTest, OverlapQueriesAreExactClosedIntervals) {
    const ShapeId a = this->Add({1, 1, 3, 2}, 8);
    const ShapeId b = this->Add({2, 1, 4, 2}, 8);  // shares [2, 3] with a
    // These are the closest floats outside a's edges, so even the smallest tolerance in a query
    // would be caught.
    const float below1 = std::nextafter(1.0f, 0.0f), above3 = std::nextafter(3.0f, 4.0f);
    struct PointCase {
        Vec2 p;
        ShapeId expected;
    } points[] = {
        {{1, 1}, a},           {{3, 2}, a},         {{2, 1.5f}, a},
        {{4, 2}, b},           {{above3, 1.5f}, b}, {{below1, 1.5f}, kNoShape},
        {{2, 2.5f}, kNoShape},
    };
    // OverlapPoint returns a single id, and where both boxes hold the point, as at (2, 1.5) and
    // (3, 2), it has to be the lower one.
    for (const auto& c : points) {
        EXPECT_EQ(this->world.OverlapPoint(c.p, L(8)), c.expected) << c.p.x << "," << c.p.y;
    }
    EXPECT_EQ(this->world.OverlapPoint({2, 1.5f}, L(9)), kNoShape);

    struct BoxCase {
        Aabb box;
        std::vector<ShapeId> expected;
    } boxes[] = {
        {{0, 0, 1, 1}, {a}},  // corner to corner
        {{4, 2, 5, 3}, {b}},
        {{0, 0, below1, 5}, {}},             // one float short
        {{0, 2, 5, 3}, {a, b}},              // along the top edges
        {{2.5f, 1.2f, 2.6f, 1.3f}, {a, b}},  // inside both
        {{-10, -10, 10, 10}, {a, b}},        // around both
        {{3, 5, 1, 1}, {a, b}},              // given upside down
        {{above3, 0, 5, 0.9f}, {}},
    };
    // The junk entry shows that OverlapBox replaces the list's contents; it also has to vanish
    // when nothing is found.
    std::vector<ShapeId> out{12345};
    for (const auto& c : boxes) {
        this->world.OverlapBox(c.box, L(8), out);
        EXPECT_EQ(out, c.expected) << c.box.minX << "," << c.box.minY << "," << c.box.maxX << ","
                                   << c.box.maxY;
    }
}

TYPED_TEST(WorldTest, TriggerEntersStaysWhileTouchingAndExits) {
    // Added first in a new world, the zone gets the lower id, and events name the lower id as a.
    const ShapeId zone = this->Add({0, 0, 4, 2}, 3, true, false, 1);
    const ShapeId soldier = this->Add({-3, 0, -2, 1}, 8, true, true, 2);
    // An empty list means the step reports nothing: pairs that stay apart give no event, and Exit
    // comes once.
    struct Move {
        float x;
        std::vector<ContactKind> expected;
    } moves[] = {
        {-3, {}},
        {-1, {ContactKind::Enter}},  // maxX touches the zone's minX
        {1, {ContactKind::Stay}},
        {4, {ContactKind::Stay}},  // minX touches the zone's maxX
        {std::nextafter(4.0f, 5.0f), {ContactKind::Exit}},
        {5, {}},
    };
    for (const Move& m : moves) {
        // The shape is moved, not removed and added again, so the pair keeps its ids and history
        // from step to step. Each row depends on the one before.
        this->world.SetBox(soldier, {m.x, 0, m.x + 1, 1});
        const auto events = this->Step();
        ASSERT_EQ(events.size(), m.expected.size()) << "x=" << m.x;
        for (size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].kind, m.expected[i]);
            EXPECT_EQ(events[i].a, zone);
            EXPECT_EQ(events[i].b, soldier);
            EXPECT_EQ(events[i].userA, 1u);
            EXPECT_EQ(events[i].userB, 2u);
        }
    }
}

TYPED_TEST(WorldTest, OnlyPairsWithATriggerAndABodyAreInContact) {
    struct Side {
        bool trigger, body;
    };
    // The trigger and the body may sit on the same shape, as in the row where a solid without a
    // body meets a trigger with one. Two solids or two bodiless shapes give nothing.
    struct Case {
        Side a, b;
        bool contact;
    } cases[] = {
        {{true, true}, {true, true}, true},     {{true, true}, {true, false}, true},
        {{true, false}, {false, true}, true},   {{false, false}, {true, true}, true},
        {{false, true}, {false, true}, false},  {{true, false}, {true, false}, false},
        {{true, false}, {false, false}, false},
    };
    for (const Case& c : cases) {
        const ShapeId a = this->Add({0, 0, 2, 2}, 0, c.a.trigger, c.a.body);
        const ShapeId b = this->Add({1, 1, 3, 3}, 0, c.b.trigger, c.b.body);
        EXPECT_EQ(this->Step().size(), c.contact ? 1u : 0u)
            << c.a.trigger << c.a.body << " with " << c.b.trigger << c.b.body;
        this->world.Remove(a);
        this->world.Remove(b);
        // This step uses up the Exit events of the removed pair, which would otherwise be counted
        // in the next case.
        this->Step();
    }
}

TYPED_TEST(WorldTest, LayersThatDoNotCollideNeverPair) {
    this->world.SetLayerCollision(9, 9, false);
    // Only (8, 14) is set, yet the cases try it both ways round, since the setting must not depend
    // on the order of the layers.
    this->world.SetLayerCollision(8, 14, false);
    struct Case {
        int la, lb;
        bool contact;
    } cases[] = {{9, 9, false}, {8, 9, true}, {14, 8, false}, {8, 14, false}, {0, 9, true}, {8, 8, true}};
    for (const Case& c : cases) {
        const ShapeId a = this->Add({0, 0, 2, 2}, c.la, true, true);
        const ShapeId b = this->Add({1, 1, 3, 3}, c.lb, true, true);
        EXPECT_EQ(this->Step().size(), c.contact ? 1u : 0u) << c.la << " with " << c.lb;
        this->world.Remove(a);
        this->world.Remove(b);
        this->Step();
    }
    // Both shapes are added after the switch, so this covers new pairs only.
    this->world.SetLayerCollision(9, 9, true);
    const ShapeId a = this->Add({0, 0, 2, 2}, 9, true, true);
    const ShapeId b = this->Add({1, 1, 3, 3}, 9, true, true);
    EXPECT_EQ(this->Step().size(), 1u) << "switched back on";
    (void)a;
    (void)b;
}

TYPED_TEST(WorldTest, EventsComeSortedByKindThenIds) {
    const ShapeId zone = this->Add({0, 0, 10, 2}, 3, true, false, 10);
    const ShapeId s1 = this->Add({1, 0, 2, 1}, 8, true, true, 11);
    const ShapeId s2 = this->Add({20, 0, 21, 1}, 8, true, true, 12);
    const ShapeId s3 = this->Add({1.5f, 0.5f, 2.5f, 1.5f}, 8, true, true, 13);  // also overlaps s1
    // This step leaves three contacts: zone with s1, zone with s3, and s1 with s3. Its events are
    // dropped; they are the past that Stay and Exit in the next step refer to.
    this->Step();
    this->world.SetBox(s2, {5, 0, 6, 1});                              // enters the zone
    this->world.SetBox(s3, {30, 0, 31, 1});                            // leaves the zone and s1
    const ShapeId s4 = this->Add({1.5f, 0, 2, 1}, 8, true, true, 14);  // joins zone and s1
    // Kinds come as Enter, Stay, Exit; within a kind the pairs are ordered by a, then b, so the
    // zone's pairs precede those of s1.
    struct Expected {
        ContactKind kind;
        ShapeId a, b;
    } expected[] = {
        {ContactKind::Enter, zone, s2}, {ContactKind::Enter, zone, s4}, {ContactKind::Enter, s1, s4},
        {ContactKind::Stay, zone, s1},  {ContactKind::Exit, zone, s3},  {ContactKind::Exit, s1, s3},
    };
    const auto events = this->Step();
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].kind, expected[i].kind) << i;
        EXPECT_EQ(events[i].a, expected[i].a) << i;
        EXPECT_EQ(events[i].b, expected[i].b) << i;
        EXPECT_EQ(events[i].userA, this->world.UserOf(expected[i].a)) << i;
        EXPECT_EQ(events[i].userB, this->world.UserOf(expected[i].b)) << i;
    }
}

enum class Leave { Remove, Disable, DisableAndEnable };

TYPED_TEST(WorldTest, RemovedOrDisabledShapesExitWithTheirUsers) {
    for (Leave how : {Leave::Remove, Leave::Disable, Leave::DisableAndEnable}) {
        SCOPED_TRACE(static_cast<int>(how));
        const ShapeId zone = this->Add({0, 0, 4, 2}, 3, true, false, 7);
        const ShapeId soldier = this->Add({1, 0, 2, 1}, 8, true, true, 8);
        ASSERT_EQ(this->Step().size(), 1u);
        if (how == Leave::Remove) this->world.Remove(soldier);
        if (how != Leave::Remove) this->world.SetEnabled(soldier, false);
        if (how == Leave::DisableAndEnable) this->world.SetEnabled(soldier, true);
        // Disabling and enabling between two steps leaves no trace: the shape is present at the
        // next step, so the contact continues as Stay.
        const bool gone = how != Leave::DisableAndEnable;

        RayHit hit;
        // These queries run before the step: they see the removal or disabling at once, while the
        // contact's end is only reported by Step.
        EXPECT_EQ(this->world.Raycast({0, 0.5f}, {1, 0}, 10, L(8), hit), !gone);
        EXPECT_EQ(this->world.OverlapPoint({1.5f, 0.5f}, L(8)), gone ? kNoShape : soldier);

        const auto events = this->Step();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, gone ? ContactKind::Exit : ContactKind::Stay);
        // Slots freed by earlier rounds are reused, so either shape may have the lower id.
        const bool zoneFirst = zone < soldier;
        EXPECT_EQ(events[0].a, zoneFirst ? zone : soldier);
        EXPECT_EQ(events[0].b, zoneFirst ? soldier : zone);
        // The Exit still carries the soldier's user value though the shape may already be removed,
        // so the world has to keep it until the event is out.
        EXPECT_EQ(events[0].userA, zoneFirst ? 7u : 8u);
        EXPECT_EQ(events[0].userB, zoneFirst ? 8u : 7u);
        EXPECT_EQ(this->Step().size(), gone ? 0u : 1u);

        if (how == Leave::Disable) {
            this->world.SetEnabled(soldier, true);
            const auto again = this->Step();
            ASSERT_EQ(again.size(), 1u);
            EXPECT_EQ(again[0].kind, ContactKind::Enter);
        }
        this->world.Remove(zone);
        // In the Remove round the soldier has already gone, so this passes a stale id, which has
        // to do nothing.
        this->world.Remove(soldier);
        this->Step();
    }
}

TYPED_TEST(WorldTest, StaleIdsDoNotReachTheShapeThatReusedTheirSlot) {
    const ShapeId old = this->Add({0, 0, 1, 1}, 8, true, false, 1);
    this->world.Remove(old);
    const ShapeId fresh = this->Add({0, 0, 1, 1}, 8, true, false, 2);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(this->world.UserOf(old), 0u);
    this->world.Remove(old);
    // If this reached the new shape it would move to 50, and the point query at 0.5 below would
    // find nothing; switched off, it would be missed too.
    this->world.SetBox(old, {50, 50, 51, 51});
    this->world.SetEnabled(old, false);
    EXPECT_EQ(this->world.OverlapPoint({0.5f, 0.5f}, L(8)), fresh);
    EXPECT_EQ(this->world.UserOf(fresh), 2u);
}

TYPED_TEST(WorldTest, SetLayerMovesAShapeBetweenMasksButKeepsItsContacts) {
    this->Add({0, 0, 4, 2}, 3, true, false);
    const ShapeId soldier = this->Add({1, 0, 2, 1}, 8, true, true);
    ASSERT_EQ(this->Step().size(), 1u);
    // The query masks follow the new layer at once, but layers 3 and 9 still collide, so the
    // contact goes on as Stay.
    this->world.SetLayer(soldier, 9);
    RayHit hit;
    EXPECT_FALSE(this->world.Raycast({0, 0.5f}, {1, 0}, 10, L(8), hit));
    EXPECT_TRUE(this->world.Raycast({0, 0.5f}, {1, 0}, 10, L(9), hit));
    EXPECT_EQ(hit.shape, soldier);
    EXPECT_EQ(this->world.OverlapPoint({1.5f, 0.5f}, L(9)), soldier);
    std::vector<ShapeId> out;
    this->world.OverlapBox({0, 0, 10, 10}, L(8), out);
    EXPECT_TRUE(out.empty());
    const auto events = this->Step();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, ContactKind::Stay);
}

TYPED_TEST(WorldTest, AThrownBodyArcsAndComesToRestOnItsGround) {
    auto& w = this->world;
    const ShapeId grenade = this->Add({0, 1, 0.2f, 1.2f}, 10, true, true);
    const ShapeId zone = this->Add({0, 0, 0.1f, 0.1f}, 8);  // a standing box is never moved by motion
    // The zone has no body, so its velocity of (5, 5) must have no effect; its left edge is
    // checked to be at 0 after the flight.
    w.SetMotion(zone, Motion{{5, 5}, 1, -10});
    Motion m;
    m.velocity = {2, 2};
    m.gravityScale = 1;
    // The ground is compared with the box's bottom edge, not its centre.
    m.groundY = 0.5f;  // half a unit below the hand it left
    w.SetMotion(grenade, m);
    float highest = 1;
    int steps = 0;
    // The sideways speed drops to 0 on landing, so it marks the end of the flight; 200 stops the
    // loop if that does not come.
    for (; steps < 200 && w.MotionOf(grenade).velocity.x != 0; ++steps) {
        this->Step();
        highest = std::max(highest, w.BoxOf(grenade).minY);
    }
    EXPECT_GT(highest, 1.15f) << "it rose before it fell";
    EXPECT_FLOAT_EQ(w.BoxOf(grenade).minY, 0.5f) << "it lies on its ground";
    // At 2 units per second a step covers 0.04, so passing 1.0 takes more than 25 steps, while the
    // next check allows fewer than 60.
    EXPECT_GT(w.BoxOf(grenade).minX, 1.0f);
    EXPECT_LT(steps, 60);
    const Aabb rest = w.BoxOf(grenade);
    for (int i = 0; i < 10; ++i) this->Step();
    EXPECT_EQ(w.BoxOf(grenade).minY, rest.minY) << "gravity does not sink a body at rest";
    EXPECT_EQ(w.BoxOf(grenade).minX, rest.minX);
    EXPECT_EQ(w.BoxOf(zone).minX, 0.0f);

    // Stopped by hand with gravity off, it stays put in the air; an impulse sets it going again.
    w.SetBox(grenade, {0, 2, 0.2f, 2.2f});
    // With the ground at 0.5 and the box at 2, only the gravity scale of 0 holds it up.
    w.SetMotion(grenade, Motion{{0, 0}, 0, 0.5f});
    for (int i = 0; i < 10; ++i) this->Step();
    EXPECT_FLOAT_EQ(w.BoxOf(grenade).minY, 2.0f);
    w.AddImpulse(grenade, {1, 0});
    this->Step();
    EXPECT_FLOAT_EQ(w.MotionOf(grenade).velocity.x, 1.0f);
    EXPECT_NEAR(w.BoxOf(grenade).minX, 0.02f, 1e-6f) << "one step of 0.02 s at 1 unit per second";
}

TYPED_TEST(WorldTest, AFallingBodyMeetsWhatLiesInItsPathInTheStepItGetsThere) {
    auto& w = this->world;
    const ShapeId zone = this->Add({-1, -0.05f, 1, 0.05f}, 8);  // a stop line across its path
    const ShapeId body = this->Add({0, 1, 0.2f, 1.2f}, 10, true, true);
    // Gravity is off, so the bottom passes 0.8, 0.6, 0.4 and 0.2 in the first four steps, all
    // above the zone's top at 0.05.
    w.SetMotion(body, Motion{{0, -10}, 0});
    int firstContact = -1;
    for (int step = 0; step < 10 && firstContact < 0; ++step) {
        for (const ContactEvent& e : this->Step()) {
            if (e.kind == ContactKind::Enter && (e.a == zone || e.b == zone)) firstContact = step;
        }
    }
    // 0.2 units a step: the bottom passes 0.05 in the fifth step (from 1.0 to 0.0).
    EXPECT_EQ(firstContact, 4);
}

}  // namespace
