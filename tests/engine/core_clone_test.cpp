// What a clone copies, redirects and leaves empty: runtime fields, references that move while the copy is
// made, and a component that names the wrong class as its Behaviour.
#include <gtest/gtest.h>

#include <vector>

#include "SceneFixture.h"
#include "platform/Physics2D.h"

namespace {

struct Tally {
    int shots = 3;  // a struct's empty value keeps its initialisers
    std::vector<int> seen;
};

// Runtime fields beside copied ones.
class Counter : public Behaviour<Counter> {
public:
    int rounds = 0;
    Runtime<int> handle;
    Runtime<int, -1> slot;
    Runtime<Tally> tally;
    Runtime<GameObject*> lastSeen;
};

// Keeps its references in a list that grows while it is copied, so every copied Ref moves (and the one it
// was copied into dies) before the clone is finished.
struct Roster {
    RefList<GameObject> members;
    Roster() = default;
    Roster(const Roster& o) : members(o.members) { members.reserve(members.capacity() * 2 + 8); }
};

class Sergeant : public Behaviour<Sergeant> {
public:
    Roster roster;
    Ref<Counter> counter;
};

class CloneTest : public SceneFixture {
protected:
    // A sleeping template "Squad" with a child "Corporal".
    GameObject* Squad() {
        GameObject* t = Make("Squad");
        t->MarkTemplate();
        t->SetActive(false);
        scene->CreateObject("Corporal", t->transform());
        return t;
    }
};

TEST_F(CloneTest, RuntimeFieldsStartEmptyOnTheCopyAndStayOnTheOriginal) {
    GameObject* tmpl = Squad();
    auto* c = tmpl->AddComponent<Counter>();
    c->rounds = 7;
    c->handle = 42;
    c->slot = 5;
    c->tally->shots = 9;
    c->tally->seen = {1, 2};
    c->lastSeen = tmpl;

    auto* copy = scene->Instantiate(tmpl)->GetComponent<Counter>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->rounds, 7) << "a plain field is copied";
    EXPECT_EQ(*copy->handle, 0);
    EXPECT_EQ(*copy->slot, -1);
    EXPECT_EQ(copy->tally->shots, 3);
    EXPECT_TRUE(copy->tally->seen.empty());
    EXPECT_EQ(*copy->lastSeen, nullptr);
    EXPECT_EQ(*c->handle, 42);
    EXPECT_EQ(*c->slot, 5);
    EXPECT_EQ(c->tally->seen.size(), 2u);
    EXPECT_EQ(*c->lastSeen, tmpl);
}

TEST_F(CloneTest, EngineComponentsCloneTheirSettingsButNotTheirPlaceInTheWorld) {
    GameObject* live = Make("Crate", {2, 0, 0});
    auto* box = live->AddComponent<BoxCollider2D>();
    box->size = {3, 1};
    box->isTrigger = false;
    live->AddComponent<Rigidbody2D>();
    scene->CreateObject("Lid", live->transform());
    Step();  // the collider now has a shape in the physics world

    GameObject* copy = scene->Instantiate(live, {10, 0, 0}, 0);
    Step();
    auto* box2 = copy->GetComponent<BoxCollider2D>();
    EXPECT_EQ(box2->size.x, 3.0f);
    EXPECT_FALSE(box2->isTrigger);
    EXPECT_EQ(copy->transform()->parent(), nullptr);
    ASSERT_EQ(copy->transform()->childCount(), 1);
    EXPECT_EQ(live->transform()->childCount(), 1) << "the original keeps its one child";
    EXPECT_NE(copy->transform()->GetChild(0), live->transform()->GetChild(0));
    // Each collider is its own shape: the copy's box is found where the copy stands, and not at the original.
    EXPECT_EQ(Physics2D::OverlapPoint({10, 0}), box2);
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), box);
}

TEST_F(CloneTest, ReferencesThatMoveDuringTheCopyAreStillRedirected) {
    GameObject* elsewhere = Squad();  // another hierarchy, itself a template
    GameObject* tmpl = Squad();
    GameObject* corporal = tmpl->transform()->GetChild(0)->gameObject();
    auto* s = tmpl->AddComponent<Sergeant>();
    s->counter = corporal->AddComponent<Counter>();
    GameObject* outsider = elsewhere->transform()->GetChild(0)->gameObject();
    s->roster.members = {corporal, outsider, tmpl, nullptr};

    GameObject* clone = scene->Instantiate(tmpl);
    auto* s2 = clone->GetComponent<Sergeant>();
    GameObject* corporal2 = clone->transform()->GetChild(0)->gameObject();
    ASSERT_EQ(s2->roster.members.size(), 4u);
    EXPECT_EQ(s2->roster.members[0].get(), corporal2) << "into its own hierarchy: the copy's child";
    EXPECT_EQ(s2->roster.members[1].get(), outsider) << "into another hierarchy: unchanged";
    EXPECT_EQ(s2->roster.members[2].get(), clone);
    EXPECT_EQ(s2->roster.members[3].get(), nullptr);
    EXPECT_EQ(s2->counter.get(), corporal2->GetComponent<Counter>());
    // The template's own references are untouched.
    EXPECT_EQ(s->roster.members[0].get(), corporal);
    EXPECT_EQ(s->counter.get(), corporal->GetComponent<Counter>());
}

// Names Counter where it means itself: it would be cloned, and get frame hooks, as a Counter.
class Mistyped : public Behaviour<Counter> {
public:
    int extra = 0;
};

using CloneDeathTest = CloneTest;

TEST_F(CloneDeathTest, ComponentNamingAnotherClassAsItsBehaviourStopsTheProgram) {
#ifdef NDEBUG
    GTEST_SKIP() << "checked in debug builds only";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GameObject* g = Make("Odd");
    EXPECT_DEATH(g->AddComponent<Mistyped>(), "Mistyped derives from Behaviour<.*Counter>");
#endif
}

}  // namespace
