// Animation events are bound by name, so the check of a built object finds every clip event that
// nothing on the object would receive, and reports it as a content error.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "platform/ContentErrors.h"
#include "platform/Render.h"

namespace {

// Counts its calls, so a test can see that a sent event really arrived.
class Rifle : public Behaviour<Rifle> {
public:
    int shots = 0;
    void Fire() { ++shots; }
};
// Gives the table a name that is bound to a component type which the checked Soldier never
// carries, a different problem from a name that nothing binds.
class Grenade : public Behaviour<Grenade> {
public:
    void Throw() {}
};
// The binding runs while the program's globals are initialised, before any test starts. The bool
// exists to give that call a place at namespace scope.
[[maybe_unused]] const bool kFireBound = AnimationEvents::Bind("CheckedFire", &Rifle::Fire);
[[maybe_unused]] const bool kThrowBound = AnimationEvents::Bind("CheckedThrow", &Grenade::Throw);

// The clip gets no frames, because these checks read just its name and its events.
std::shared_ptr<const AnimationClip> Clip(const std::string& name, std::vector<AnimationEvent> events) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->events = std::move(events);
    return c;
}

class AnimationEventCheckTest : public SceneFixture {};

TEST_F(AnimationEventCheckTest, EveryEventNeedsAReceiverOnItsObject) {
    struct Case {
        const char* label;
        std::vector<AnimationEvent> events;
        bool withRifle;
        std::vector<std::string> problems;
    } cases[] = {
        {"bound and received", {{0, "CheckedFire"}}, true, {}},
        {"a typo",
         {{2, "CheckedFir"}},
         true,
         {"Soldier: clip 'shoot' frame 2: no component type binds 'CheckedFir'"}},
        {"bound by a type the object lacks",
         {{0, "CheckedThrow"}},
         true,
         {"Soldier: clip 'shoot' frame 0: no component here receives 'CheckedThrow'"}},
        {"the receiver is missing",
         {{0, "CheckedFire"}},
         false,
         {"Soldier: clip 'shoot' frame 0: no component here receives 'CheckedFire'"}},
        {"no events at all", {}, false, {}},
    };
    for (const Case& c : cases) {
        GameObject* g = Make("Soldier");
        auto* anim = g->AddComponent<Animator>();
        // The clip with the events comes second, behind one without any, so the check has to look
        // past the first clip.
        anim->clips = {Clip("idle", {}), Clip("shoot", c.events)};
        if (c.withRifle) g->AddComponent<Rifle>();
        EXPECT_EQ(AnimationEvents::Unreceived(*g), c.problems) << c.label;
        // Unreceived hands back its list, while CheckEvents also files the problems in
        // ContentErrors. Clearing between the two makes the count below belong to CheckEvents
        // alone.
        ContentErrors::Clear();
        EXPECT_EQ(AnimationEvents::CheckEvents(*g), c.problems.empty()) << c.label;
        EXPECT_EQ(ContentErrors::All().size(), c.problems.size()) << c.label;
        scene->Destroy(g);
        Step();
    }
}

TEST_F(AnimationEventCheckTest, ACheckedEventStillCallsOnlyItsReceivers) {
    GameObject* g = Make("Soldier");
    auto* rifle = g->AddComponent<Rifle>();
    g->AddComponent<Grenade>();
    // Send returns how many components it called: 1 here, since the Grenade beside the Rifle binds
    // another name. A name nobody binds calls nothing and returns 0.
    EXPECT_EQ(AnimationEvents::Send(g, "CheckedFire"), 1);
    EXPECT_EQ(rifle->shots, 1);
    EXPECT_EQ(AnimationEvents::Send(g, "CheckedFir"), 0);
}

}  // namespace
