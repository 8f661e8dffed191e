// Pointer routing: which graphic is on top, clicks on release over the pressed button, blocking,
// pointer-over-UI.
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "platform/UI.h"

namespace {

class UIPointerTest : public UIFixture {
protected:
    Button* MakeButton(const std::string& name, Vector2 centre, int* clicks, Transform* parent = nullptr) {
        GameObject* g = Box(name, centre, {200, 100}, parent);
        g->AddComponent<Image>();
        auto* b = g->AddComponent<Button>();
        b->AddListener([clicks] { ++*clicks; });
        return b;
    }
};

TEST_F(UIPointerTest, AClickNeedsThePressAndTheReleaseOverTheSameButton) {
    const Vector2 kA{300, 300}, kB{900, 300}, kNothing{640, 650};
    struct Case {
        Vector2 press, release;
        int a, b;
    };
    const Case cases[] = {
        {kA, kA, 1, 0}, {kB, kB, 0, 1},       {kA, kB, 0, 0},
        {kB, kA, 0, 0}, {kA, kNothing, 0, 0}, {kNothing, kA, 0, 0},
    };
    int a = 0, b = 0;
    Button* ba = MakeButton("A", kA, &a);
    MakeButton("B", kB, &b);
    for (const Case& c : cases) {
        a = b = 0;
        Press(c.press);
        EXPECT_EQ(a + b, 0) << "nothing fires on the press";
        EXPECT_EQ(ba->pressed(), c.press == kA);
        Release(c.release);
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(b, c.b);
        EXPECT_FALSE(ba->pressed());
        Step();
        EXPECT_EQ(a, c.a) << "and nothing more on later frames";
    }
    // Press and release fed before a single frame still make one click.
    a = 0;
    Input::PointerPressed(kA);
    Input::PointerReleased(kA);
    Step(3);
    EXPECT_EQ(a, 1);
}

TEST_F(UIPointerTest, ANonInteractableButtonSwallowsThePressAndNeverFires) {
    int under = 0, over = 0;
    MakeButton("Under", {640, 360}, &under);
    Button* top = MakeButton("Over", {640, 360}, &over);  // a later sibling draws on top
    top->interactable = false;
    Press({640, 360});
    Release({640, 360});
    EXPECT_EQ(under, 0);
    EXPECT_EQ(over, 0);
    EXPECT_TRUE(Input::IsPointerOverUI());
    top->Click();  // not even when clicked by a script
    EXPECT_EQ(over, 0);

    top->interactable = true;
    Press({640, 360});
    top->interactable = false;  // switched off while held
    Release({640, 360});
    EXPECT_EQ(over, 0);
    EXPECT_EQ(under, 0);
}

// A locked control may say why it is locked: a full tap on it while it is not interactable is refused,
// and only that.
TEST_F(UIPointerTest, ATapOnANonInteractableButtonIsRefusedAndOnlyThat) {
    int clicks = 0, refusals = 0, other = 0;
    Button* b = MakeButton("Locked", {300, 300}, &clicks);
    MakeButton("Other", {900, 300}, &other);
    b->onRefused.push_back([&refusals] { ++refusals; });
    struct Case {
        bool interactable;
        Vector2 press, release;
        int clicks, refusals;
    };
    const Case cases[] = {
        {false, {300, 300}, {300, 300}, 0, 1},
        {false, {300, 300}, {900, 300}, 0, 0},  // released elsewhere
        {false, {900, 300}, {300, 300}, 0, 0},  // pressed elsewhere
        {true, {300, 300}, {300, 300}, 1, 0},
    };
    for (const Case& c : cases) {
        clicks = refusals = 0;
        b->interactable = c.interactable;
        Press(c.press);
        Release(c.release);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(refusals, c.refusals);
    }
    b->interactable = true;
    b->Refuse();  // an open button refuses nothing
    EXPECT_EQ(refusals, 0);
    b->interactable = false;
    b->Refuse();
    EXPECT_EQ(refusals, 1);
}

TEST_F(UIPointerTest, TheTopMostRaycastTargetIsHit) {
    int unused = 0;
    // A lower canvas sortingOrder draws beneath even when created later.
    GameObject* back = scene->CreateUIObject("Back");
    auto* backCanvas = back->AddComponent<Canvas>();
    backCanvas->sortingOrder = -5;
    Button* behind = MakeButton("Behind", {300, 300}, &unused, back->transform());
    Button* front = MakeButton("Front", {300, 300}, &unused);
    // A child draws over its parent; a later sibling over an earlier one and its children.
    Button* parent = MakeButton("Parent", {900, 300}, &unused);
    Button* child = MakeButton("Child", {950, 300}, &unused, parent->transform());
    Button* sibling = MakeButton("Sibling", {1000, 300}, &unused);

    struct Case {
        Vector2 p;
        const Button* expected;
    };
    const Case cases[] = {
        {{300, 300}, front},   {{820, 300}, parent},   {{880, 300}, child},
        {{960, 300}, sibling}, {{1090, 300}, sibling}, {{640, 700}, nullptr},
    };
    for (const Case& c : cases) {
        Graphic* hit = EventSystem::Hit(c.p);
        EXPECT_EQ(hit ? hit->GetComponent<Button>() : nullptr, c.expected) << c.p.x << "," << c.p.y;
    }
    backCanvas->sortingOrder = 1;
    EXPECT_EQ(EventSystem::Hit({300, 300})->GetComponent<Button>(), behind);
}

TEST_F(UIPointerTest, PointerOverUIFollowsRaycastTargetsOnly) {
    Box("Panel", {300, 300}, {200, 200})->AddComponent<Image>();
    Box("Label", {900, 300}, {200, 200})->AddComponent<Text>()->text = "not a target";
    Box("Decor", {640, 600}, {200, 100})->AddComponent<Image>()->raycastTarget = false;
    GameObject* hidden = Box("Hidden", {640, 100}, {200, 100});
    hidden->AddComponent<Image>();
    hidden->SetActive(false);
    GameObject* off = Box("Off", {1100, 600}, {100, 100});
    off->AddComponent<Image>()->SetEnabled(false);

    struct Case {
        Vector2 p;
        bool over;
    };
    for (Case c : {Case{{300, 300}, true}, Case{{900, 300}, false}, Case{{640, 600}, false},
                   Case{{640, 100}, false}, Case{{1100, 600}, false}, Case{{20, 700}, false}}) {
        Input::PointerMoved(c.p);
        Step();
        EXPECT_EQ(Input::IsPointerOverUI(), c.over) << c.p.x << "," << c.p.y;
    }
}

}  // namespace
