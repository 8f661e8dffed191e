// Trigger callbacks through the engine (entry, stay, exit on leaving, deactivation and removal) and ray
// casts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "platform/Layers.h"
#include "platform/Physics2D.h"

namespace {

// Checks collision callbacks, ray casts, shape queries and body movement through real frames.
// Units carry a rigid body and areas do not, and this component counts the trigger callbacks on
// whichever side it is added to. A case places objects, steps so that the physics world takes them
// in, moves or removes some and compares the counts. Frames and physics steps differ in length, so
// the number of stays is tested only as a lower bound, while entries and exits are exact.
class Counter : public Behaviour<Counter> {
public:
    int enters = 0, stays = 0, exits = 0;
    std::string lastExitTag;
    void OnTriggerEnter2D(Collider2D*) override { ++enters; }
    void OnTriggerStay2D(Collider2D*) override { ++stays; }
    void OnTriggerExit2D(Collider2D* other) override {
        ++exits;
        // The tag is copied as text, so it can still be read after the other object is gone. A
        // null collider leaves it empty.
        lastExitTag = other ? other->gameObject()->tag : "";
    }
};

class PhysicsTest : public SceneFixture {
protected:
    GameObject* Unit(const std::string& name, Vector3 pos, int layer = Layers::Player) {
        GameObject* g = Make(name, pos);
        g->layer = layer;
        g->tag = name;
        g->AddComponent<Rigidbody2D>();
        // Reaches 0.25 to each side and 0.5 up and down; the distances in the ray and overlap
        // cases are worked out from this.
        g->AddComponent<BoxCollider2D>()->size = {0.5f, 1};
        return g;
    }
    // Has a collider but no rigid body, which makes it static: it reports units but not other
    // areas.
    GameObject* Area(const std::string& name, Vector3 pos, Vector2 size) {
        GameObject* g = Make(name, pos);
        g->tag = name;
        g->AddComponent<BoxCollider2D>()->size = size;
        return g;
    }
};

TEST_F(PhysicsTest, EnterStayExitWhenMovedBySettingPosition) {
    GameObject* area = Area("Trench", {0, 0, 0}, {2, 2});
    auto* ac = area->AddComponent<Counter>();
    // The area ends at x = -1, so the unit starts well outside and no entry may be counted yet.
    GameObject* unit = Unit("Soldier", {-5, 0, 0});
    auto* uc = unit->AddComponent<Counter>();
    Step(3);
    EXPECT_EQ(ac->enters, 0);
    // The unit jumps without passing the space between, so the entry must come from its new place
    // alone.
    unit->transform()->SetPosition({0, 0, 0});
    Step(3);  // 3 frames of 1/60 s hold about 2.5 steps of 0.02 s
    EXPECT_EQ(ac->enters, 1);
    EXPECT_EQ(uc->enters, 1) << "both objects hear the contact";
    EXPECT_GE(ac->stays, 1);
    unit->transform()->SetPosition({5, 0, 0});
    Step(3);
    EXPECT_EQ(ac->exits, 1);
    EXPECT_EQ(uc->exits, 1);
}

// Removed colliders leave the others in step with their objects, and a component that hears every
// step of a contact hears it however late it joins a scene that had none.
TEST_F(PhysicsTest, ContactsGoOnAfterRemovalsAndALateListenerHearsStays) {
    GameObject* area = Area("Trench", {0, 0, 0}, {2, 2});
    std::vector<GameObject*> units;
    // They stand one unit apart at -5 to -8 and are 0.5 wide, so they touch neither each other nor
    // the area.
    for (int i = 0; i < 4; ++i) units.push_back(Unit("Soldier", {-5.0f - float(i), 0, 0}));
    Step(3);
    // The first and the third go, so the survivors are found on both sides of a gap.
    scene->Destroy(units[0]);
    scene->Destroy(units[2]);
    Step(3);
    auto* ac = area->AddComponent<Counter>();
    units[3]->transform()->SetPosition({0, 0, 0});
    Step(3);
    EXPECT_EQ(ac->enters, 1);
    EXPECT_GE(ac->stays, 1);
    // One unit enters at 0.5 while the other leaves for 5, which makes two entries and one exit in
    // all.
    units[1]->transform()->SetPosition({0.5f, 0, 0});
    units[3]->transform()->SetPosition({5, 0, 0});
    Step(3);
    EXPECT_EQ(ac->enters, 2);
    EXPECT_EQ(ac->exits, 1);
    // Switched off and on again, it hears the contact go on.
    ac->SetEnabled(false);
    Step(3);
    // Read after the frames spent disabled, so the rise checked below can come only from being
    // enabled again.
    const int stays = ac->stays;
    ac->SetEnabled(true);
    Step(3);
    EXPECT_GT(ac->stays, stays);
}

TEST_F(PhysicsTest, TwoStaticAreasNeverReportEachOther) {
    auto* c = Area("A", {0, 0, 0}, {2, 2})->AddComponent<Counter>();
    // The areas overlap from -0.5 to 1, so only the lack of a rigid body keeps the count at zero.
    Area("B", {0.5f, 0, 0}, {2, 2});
    Step(5);
    EXPECT_EQ(c->enters, 0);
}

TEST_F(PhysicsTest, ExitIsDeliveredWhenTheOtherSideIsDeactivatedOrRemoved) {
    auto* ac = Area("Fire", {0, 0, 0}, {3, 3})->AddComponent<Counter>();
    GameObject* a = Unit("Enemy", {0, 0, 0});
    GameObject* b = Unit("Player", {0.2f, 0, 0});
    Step(3);
    ASSERT_EQ(ac->enters, 2);
    // The exit is delivered inside this call, which is why it is checked without a step in
    // between.
    a->SetActive(false);
    EXPECT_EQ(ac->exits, 1) << "at once, while the leaving collider can still be read";
    EXPECT_EQ(ac->lastExitTag, "Enemy");
    // Here the exit is awaited over the next frames. The tag must still be readable when it
    // arrives.
    scene->Destroy(b);
    Step(3);
    EXPECT_EQ(ac->exits, 2);
    EXPECT_EQ(ac->lastExitTag, "Player");
    a->SetActive(true);
    Step(3);
    EXPECT_EQ(ac->enters, 3) << "reactivated inside: a fresh entry";
}

TEST_F(PhysicsTest, AreaDeactivatedTellsTheUnitsInside) {
    GameObject* fire = Area("Fire", {0, 0, 0}, {3, 3});
    // The listener is now on the unit, so the exit must reach the side that stays active.
    auto* uc = Unit("Enemy", {0, 0, 0})->AddComponent<Counter>();
    Step(3);
    fire->SetActive(false);
    EXPECT_EQ(uc->exits, 1);
    Step(3);
    EXPECT_EQ(uc->exits, 1) << "no second exit from the world's own report";
}

TEST_F(PhysicsTest, RaycastFindsTheNearestHitOnTheMaskIncludingTriggers) {
    // Created before the nearer one, so taking the first match in order of creation would give the
    // wrong answer.
    Unit("Far", {6, 0, 0}, Layers::Enemy);
    Unit("Near", {3, 0, 0}, Layers::Enemy);
    Unit("Friend", {1.5f, 0, 0}, Layers::Player);
    // Stands in front of "Near" at x = 2 but on a layer outside the masks used, so the rays must
    // pass through it.
    GameObject* hitBox = Unit("HitBox", {2, 0, 0}, Layers::SoldierHitBox);
    (void)hitBox;
    Step(2);
    int enemy = LayerMask::GetMask({"Enemy"});
    struct Case {
        Vector2 origin, dir;
        float dist;
        int mask;
        const char* expected;  // nullptr: no hit
    };
    // The boxes span 1.25 to 1.75 for "Friend", 2.75 to 3.25 for "Near" and 5.75 to 6.25 for
    // "Far". A ray of 2.5 therefore ends 0.25 short of "Near", and one starting at 4.5 is already
    // past it.
    const Case cases[] = {
        {{0, 0}, {1, 0}, 10, enemy, "Near"},
        {{0, 0}, {1, 0}, 2.5f, enemy, nullptr},  // too short
        {{0, 0}, {1, 0}, 2.75f, enemy, "Near"},  // reaches the near edge exactly
        {{0, 0}, {-1, 0}, 10, enemy, nullptr},   // wrong way
        {{0, 0}, {1, 0}, 10, LayerMask::GetMask({"Player"}), "Friend"},
        {{0, 0}, {1, 0}, 10, enemy | LayerMask::GetMask({"Player"}), "Friend"},
        {{4.5f, 0}, {1, 0}, 10, enemy, "Far"},
        {{3, 0}, {1, 0}, 10, enemy, "Near"},   // starts inside: hit at distance 0
        {{0, 3}, {1, 0}, 10, enemy, nullptr},  // above everything
    };
    for (const Case& c : cases) {
        RaycastHit2D h = Physics2D::Raycast(c.origin, c.dir, c.dist, c.mask);
        SCOPED_TRACE(c.expected ? c.expected : "none");
        if (!c.expected) {
            EXPECT_FALSE(h);
        } else {
            ASSERT_TRUE(h);
            EXPECT_EQ(h.collider->gameObject()->name, c.expected);
            EXPECT_EQ(h.transform, h.collider->transform());
        }
    }
    RaycastHit2D h = Physics2D::Raycast({0, 0}, {1, 0}, 10, enemy);
    // The near edge is at 3 - 0.25 = 2.75. Point and distance agree because the ray starts at zero
    // with a direction of length one.
    EXPECT_NEAR(h.point.x, 2.75f, 1e-4);
    EXPECT_NEAR(h.distance, 2.75f, 1e-4);
}

TEST_F(PhysicsTest, PointAndBoxQueriesAreExact) {
    Unit("A", {0, 0, 0}, Layers::Enemy);
    Step(2);
    int mask = LayerMask::GetMask({"Enemy"});
    EXPECT_NE(Physics2D::OverlapPoint({0.25f, 0.5f}, mask), nullptr) << "the edge belongs to the box";
    EXPECT_EQ(Physics2D::OverlapPoint({0.26f, 0}, mask), nullptr);
    // The query box starts at 0.8 - 0.5 = 0.3, a gap of 0.05 from the edge at 0.25. At 0.74 it
    // starts at 0.24 and overlaps by 0.01.
    EXPECT_EQ(Physics2D::OverlapBoxAll({0.8f, 0}, {1.0f, 1}, 0, mask).size(), 0u) << "no enlarged boxes";
    EXPECT_EQ(Physics2D::OverlapBoxAll({0.74f, 0}, {1.0f, 1}, 0, mask).size(), 1u);
    // The nearest corner (0.25, 0.5) is about 0.36 away, beyond the radius of 0.3. From (0.4, 0.4)
    // the side is only 0.15 away.
    EXPECT_EQ(Physics2D::OverlapCircleAll({0.6f, 0.6f}, 0.3f, mask).size(), 0u);
    EXPECT_EQ(Physics2D::OverlapCircleAll({0.4f, 0.4f}, 0.3f, mask).size(), 1u);
}

TEST_F(PhysicsTest, DynamicBodiesFallAndTakeImpulses) {
    GameObject* g = Unit("Grenade", {0, 0, 0});
    auto* rb = g->GetComponent<Rigidbody2D>();
    rb->bodyType = RigidbodyType2D::Dynamic;
    // An impulse of 2 has to give a speed of 2, so one second carries the body to about x = 2
    // while it falls.
    rb->AddForce({2, 0}, ForceMode2D::Impulse);
    StepSeconds(1);
    EXPECT_NEAR(g->transform()->position().x, 2.0f, 0.1f);
    EXPECT_LT(g->transform()->position().y, -4.0f);
}

TEST_F(PhysicsTest, AThrownBodyLandsOnItsGroundAndTouchesWhatItFliesThrough) {
    // Thin but tall: it covers x from 0.95 to 1.05 and y from -1.2 to 1.8, so the body has to
    // cross it on its way.
    GameObject* zone = Area("Stop", {1, 0.3f, 0}, {0.1f, 3});
    auto* zc = zone->AddComponent<Counter>();
    GameObject* g = Unit("Grenade", {0, 0.4f, 0});
    // At 2.3 units per second a physics step of 0.02 s moves the body 0.046, while the two boxes
    // overlap along 0.2 of its path, so no step can jump over the zone.
    g->GetComponent<BoxCollider2D>()->size = {0.1f, 0.1f};
    auto* rb = g->GetComponent<Rigidbody2D>();
    rb->bodyType = RigidbodyType2D::Dynamic;
    // The height at which the body comes to rest; there is no floor collider. It applies to the
    // object's position, not to the lower edge of its box.
    rb->groundY = 0;
    rb->AddForce({2.3f, 2.3f}, ForceMode2D::Impulse);
    StepSeconds(2);
    EXPECT_EQ(zc->enters, 1) << "the flight crosses the line";
    EXPECT_NEAR(g->transform()->position().y, 0.0f, 1e-5f) << "it rests on its ground";
    EXPECT_GT(g->transform()->position().x, 1.2f);
    EXPECT_EQ(rb->velocity.x, 0.0f);
    EXPECT_EQ(rb->velocity.y, 0.0f);
    // Compared for exact equality after another second, so even a slight slide along the ground
    // would show.
    const float x = g->transform()->position().x;
    StepSeconds(1);
    EXPECT_EQ(g->transform()->position().x, x) << "and stays there";
}

}  // namespace
