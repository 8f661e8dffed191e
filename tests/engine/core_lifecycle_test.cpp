// Lifecycle order, cloning with inside and outside references, weak references and removal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "platform/Physics2D.h"

namespace {

// Follows components from creation to removal by having them write each callback into this shared
// list, which the fixture empties before each case. The cases add components, advance frames with
// Step and compare the order or the number of entries. Others check what a clone does with its
// references, how look-ups treat inactive objects and base classes, and what outlives a change of
// scene. Since callbacks run both inside calls such as AddComponent and during Step, the place
// where a case clears the list decides what it measures.
std::vector<std::string> gLog;

// Writes its id before the name of each callback. The id is an ordinary field and is cloned with
// the component, so entries from a clone carry the same prefix as those of its template.
class Probe : public Behaviour<Probe> {
public:
    explicit Probe(std::string i = "") : id(std::move(i)) {}
    std::string id;
    void Awake() override { gLog.push_back(id + ":Awake"); }
    void OnEnable() override { gLog.push_back(id + ":OnEnable"); }
    void Start() override { gLog.push_back(id + ":Start"); }
    void Update() override { gLog.push_back(id + ":Update"); }
    void LateUpdate() override { gLog.push_back(id + ":LateUpdate"); }
    void OnDisable() override { gLog.push_back(id + ":OnDisable"); }
    void OnDestroy() override { gLog.push_back(id + ":OnDestroy"); }
};

// A component with references of every kind that cloning must sort out.
class Gun : public Behaviour<Gun> {
public:
    Ref<Transform> muzzle;   // a child of the template
    Ref<GameObject> flash;   // a child effect object
    Ref<Probe> sibling;      // a component on the same object
    Ref<GameObject> target;  // an object outside the template
    Ref<GameObject> otherTemplate;
    RefList<GameObject> parts;  // mixed list
    int rounds = 0;
};

class LifecycleTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        gLog.clear();
    }
};

TEST_F(LifecycleTest, CreatedEnabledStartedBeforeFirstUpdateThenLateUpdate) {
    GameObject* g = Make("A");
    g->AddComponent<Probe>("a");
    // Awake and OnEnable run inside AddComponent; Start waits for the first frame and comes just
    // before Update.
    EXPECT_EQ(gLog, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    Step();
    EXPECT_EQ(gLog,
              (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, RemovalHappensAtEndOfFrameExactlyOnce) {
    GameObject* g = Make("A");
    g->AddComponent<Probe>("a");
    Step();
    // Drops the entries of the start-up, so what follows holds only this frame and the removal.
    gLog.clear();
    Ref<GameObject> ref = g;
    scene->Destroy(g);
    scene->Destroy(g);  // a second request is ignored
    EXPECT_TRUE(ref);   // still there until the frame ends
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "a:OnDestroy"), 1);
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "a:OnDisable"), 1);
    // OnDisable comes before OnDestroy, and the removed object gets no later updates.
    auto dis = std::find(gLog.begin(), gLog.end(), "a:OnDisable");
    auto des = std::find(gLog.begin(), gLog.end(), "a:OnDestroy");
    EXPECT_LT(dis, des);
    gLog.clear();
    // One more frame shows that nothing is called on the removed object any longer.
    Step();
    EXPECT_TRUE(gLog.empty());
}

TEST_F(LifecycleTest, DelayedRemovalRunsOnGameTime) {
    GameObject* g = Make("A");
    Ref<GameObject> ref = g;
    // The delay counts scaled time: 0.9 s pass, then 2 s at scale 0 add nothing, and the last 0.2
    // s bring it to 1.1 s, past the limit of 1.
    scene->Destroy(g, 1.0f);
    StepSeconds(0.9f);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(0);
    StepSeconds(2.0f);
    EXPECT_TRUE(ref) << "a frozen battle removes nothing on a timer";
    Time::SetTimeScale(1);
    StepSeconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DeactivationDisablesChildrenAndReactivationEnablesThem) {
    GameObject* parent = Make("P");
    GameObject* child = scene->CreateObject("C", parent->transform());
    child->AddComponent<Probe>("c");
    Step();
    gLog.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // The child keeps its own switch on; it is inactive only through its parent, and so wakes
    // again with it.
    EXPECT_TRUE(child->activeSelf());
    Step();
    parent->SetActive(true);
    Step();
    // Start is missing because it ran before the list was cleared and is not repeated on enabling.
    // The frame spent switched off adds no Update, so the single Update comes from the last step.
    EXPECT_EQ(gLog, (std::vector<std::string>{"c:OnDisable", "c:OnEnable", "c:Update", "c:LateUpdate"}));
}

TEST_F(LifecycleTest, CloneRedirectsInsideReferencesAndKeepsOutsideOnes) {
    // Neither this object nor the next lies below the template, so references to them must come
    // through cloning unchanged. One is active and the other is not, which must make no
    // difference.
    GameObject* outside = Make("Enemy");
    GameObject* other = Make("OtherTemplate");
    other->SetActive(false);

    GameObject* tmpl = Make("Rifleman");
    tmpl->MarkTemplate();
    tmpl->SetActive(false);  // templates sleep: only their clones wake
    tmpl->tag = "Player";
    tmpl->layer = 9;
    GameObject* muzzle = scene->CreateObject("Muzzle", tmpl->transform());
    muzzle->transform()->SetLocalPosition({0.5f, 0.8f, 0});
    GameObject* flash = scene->CreateObject("Flash", muzzle->transform());
    // Added while the template is inactive, so it logs no Awake. The count at the end relies on
    // this.
    auto* probe = tmpl->AddComponent<Probe>("t");
    auto* gun = tmpl->AddComponent<Gun>();
    gun->muzzle = muzzle->transform();
    gun->flash = flash;
    gun->sibling = probe;
    gun->target = outside;
    gun->otherTemplate = other;
    // One entry of each kind: a descendant, an outsider and the template's own root.
    gun->parts = {flash, outside, tmpl};
    gun->rounds = 7;

    // The muzzle sits at (0.5, 0.8) from the root, so a clone placed at (3, 1) has its muzzle at
    // (3.5, 1.8).
    GameObject* clone = scene->Instantiate(tmpl, {3, 1, 0}, 0);
    ASSERT_NE(clone, tmpl);
    EXPECT_EQ(clone->name, "Rifleman(Clone)");
    EXPECT_TRUE(clone->activeSelf()) << "clones of a template are live";
    EXPECT_EQ(clone->tag, "Player");
    EXPECT_EQ(clone->layer, 9);
    auto* g2 = clone->GetComponent<Gun>();
    ASSERT_NE(g2, nullptr);
    EXPECT_EQ(g2->rounds, 7);
    Transform* cloneMuzzle = clone->transform()->Find("Muzzle");
    ASSERT_NE(cloneMuzzle, nullptr);
    EXPECT_EQ(g2->muzzle.get(), cloneMuzzle);
    // The expected object is reached by walking the clone's own children, so a reference still
    // leading into the template would fail here.
    EXPECT_EQ(g2->flash.get(), cloneMuzzle->Find("Flash")->gameObject());
    EXPECT_EQ(g2->sibling.get(), clone->GetComponent<Probe>());
    EXPECT_EQ(g2->target.get(), outside);
    EXPECT_EQ(g2->otherTemplate.get(), other);
    ASSERT_EQ(g2->parts.size(), 3u);
    EXPECT_EQ(g2->parts[0].get(), g2->flash.get());
    EXPECT_EQ(g2->parts[1].get(), outside);
    EXPECT_EQ(g2->parts[2].get(), clone);
    // World placement of the copy and its children follows the requested position.
    EXPECT_FLOAT_EQ(cloneMuzzle->position().x, 3.5f);
    EXPECT_FLOAT_EQ(cloneMuzzle->position().y, 1.8f);
    // The template itself is untouched and stays asleep.
    EXPECT_EQ(gun->muzzle.get(), muzzle->transform());
    EXPECT_FALSE(tmpl->activeSelf());
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "t:Awake"), 1) << "only the clone woke";
}

TEST_F(LifecycleTest, ReferencesAndListsReadEmptyAfterTheirTargetIsRemoved) {
    GameObject* a = Make("A");
    auto* probe = a->AddComponent<Probe>();
    Ref<GameObject> ro = a;
    Ref<Probe> rc = probe;
    // The same object stands in the list twice, so that compacting has to drop more than one
    // entry.
    RefList<GameObject> list{a, Make("B"), a};
    scene->Destroy(a);
    Step();
    EXPECT_FALSE(ro);
    EXPECT_EQ(rc.get(), nullptr);
    // Removal empties the entry but leaves its place, so the other indices do not shift.
    EXPECT_EQ(list[0].get(), nullptr);
    EXPECT_NE(list[1].get(), nullptr);
    // Takes out the empty entries: both places of A go and only B is left.
    CompactRefs(list);
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(LifecycleTest, FindLooksOnlyAtActiveObjects) {
    GameObject* a = Make("A");
    a->tag = "Enemy";
    a->AddComponent<Probe>();
    GameObject* b = Make("B");
    b->tag = "Enemy";
    b->SetActive(false);
    // Two objects carry the tag, but B is switched off and is left out.
    EXPECT_EQ(scene->FindGameObjectsWithTag("Enemy").size(), 1u);
    EXPECT_EQ(scene->FindObjectOfType<Probe>(), a->GetComponent<Probe>());
    a->SetActive(false);
    EXPECT_EQ(scene->FindObjectOfType<Probe>(), nullptr);
    // The argument true lets inactive objects in. Only A has a Probe, so the answer is one.
    EXPECT_EQ(scene->FindObjectsOfType<Probe>(true).size(), 1u);
}

// A probe of a class below Probe, and one beside it: look-ups by a base class find every class below it and
// nothing beside it, however often and in whatever order they are asked.
class LoudProbe : public Behaviour<LoudProbe, Probe> {};
class Bystander : public Behaviour<Bystander> {};

TEST_F(LifecycleTest, LookUpsByABaseClassFindTheClassesBelowItOnly) {
    GameObject* g = Make("G");
    auto* bystander = g->AddComponent<Bystander>();
    auto* loud = g->AddComponent<LoudProbe>();
    auto* plain = g->AddComponent<Probe>();
    // The second round asks the same questions once each class has already been looked up, and
    // must get the same answers.
    for (int round = 0; round < 2; ++round) {
        // With several matches, the component added first is returned, here the derived one.
        EXPECT_EQ(g->GetComponent<Probe>(), loud);
        EXPECT_EQ(g->GetComponents<Probe>(), (std::vector<Probe*>{loud, plain}));
        EXPECT_EQ(g->GetComponent<LoudProbe>(), loud);
        EXPECT_EQ(g->GetComponent<Bystander>(), bystander);
        EXPECT_EQ(plain->GetComponent<Gun>(), nullptr);
        EXPECT_EQ(scene->FindObjectsOfType<Probe>().size(), 2u);
        EXPECT_EQ(scene->FindObjectsOfType<LoudProbe>(), std::vector<LoudProbe*>{loud});
        EXPECT_EQ(scene->FindObjectsOfType<Component>().size(), 4u);  // with the transform
    }
}

TEST_F(LifecycleTest, KeptObjectSurvivesSceneChangeAndListenersHearIt) {
    SceneManager::Register(1001, "Other", [](Scene& s) { s.CreateObject("Fresh"); });
    GameObject* music = Make("Music");
    music->AddComponent<Probe>("m");
    SceneManager::DontDestroyOnLoad(music);
    Make("Gone");
    std::vector<int> changes;
    // Replaces the list on each call, so it ends up holding the scenes of the latest change.
    SceneManager::SubscribeActiveSceneChanged([&](int from, int to) { changes = {from, to}; });
    Ref<GameObject> keep = music;
    SceneManager::LoadScene(1001);
    Step();
    // The second frame is needed because more than one Update is expected below.
    Step();
    ASSERT_TRUE(keep);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1001);
    EXPECT_EQ(keep->scene(), SceneManager::GetActiveScene());
    // The fixture's scene pointer serves after the change too: it finds the new object and no
    // longer the old one.
    EXPECT_NE(scene->Find("Fresh"), nullptr);
    EXPECT_EQ(scene->Find("Gone"), nullptr);
    EXPECT_EQ(changes, (std::vector<int>{kTestSceneIndex, 1001}));
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "m:OnDestroy"), 0);
    EXPECT_GT(std::count(gLog.begin(), gLog.end(), "m:Update"), 1) << "it keeps running in the new scene";
}

}  // namespace

namespace {
TEST_F(LifecycleTest, BackgroundLoadHoldsActivationAndReportsProgress) {
    SceneManager::Register(1002, "Loaded", [](Scene& s) { s.CreateObject("Arrived"); });
    auto op = SceneManager::LoadSceneAsync(1002);
    // Set before the first frame, so the load cannot switch scenes by itself.
    op->allowSceneActivation = false;
    // Lies below any progress, so the first comparison passes.
    float last = -1;
    // Enough frames for the load to reach the point where it is held. Progress may stand still on
    // the way but must not fall.
    for (int i = 0; i < 10; ++i) {
        Step();
        EXPECT_GE(op->progress, last);
        last = op->progress;
    }
    EXPECT_FLOAT_EQ(op->progress, 0.9f) << "held at 0.9 until activation is allowed";
    EXPECT_EQ(SceneManager::activeSceneIndex(), kTestSceneIndex);
    op->allowSceneActivation = true;
    // The switch happens within one frame of being allowed.
    Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1002);
    EXPECT_NE(scene->Find("Arrived"), nullptr);
}
}  // namespace
