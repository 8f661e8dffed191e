// Mortar teams: the firing cycle with its reload, where shells fall, what each side aims at, the enemy
// team's walk.
#include <gtest/gtest.h>

#include <cmath>

#include "SoldierFixture.h"
#include "platform/Layers.h"
#include "platform/Render.h"
#include "units/MortarMovement.h"
#include "units/MortarShooting.h"
#include "units/MortarShootingPlayer.h"

namespace {

// Fixture for mortar teams that face targets without scripts of their own. A test places a Dummy
// and a Team, steps frames until the named marker shows up, then reads the flags on the gun and
// the team's position. Player and enemy teams carry different gun components, MortarShootingPlayer
// and MortarShooting, so a test has to ask for the one that fits its side.
class MortarTest : public SoldierFixture {
protected:
    // The health of 1e9 keeps a target alive under repeated shells. The box is 6 high, so one
    // placed at y 0 reaches from -3 to 3 and a team need not stand level with it.
    GameObject* Dummy(const std::string& tag, int layer, float x, float y = 0) {
        GameObject* g = Make("Dummy" + tag, {x, y, 0});
        g->tag = tag;
        g->layer = layer;
        g->AddComponent<Rigidbody2D>();
        auto* box = g->AddComponent<BoxCollider2D>();
        box->size = {0.5f, 6};
        Health* h = g->AddComponent<Health>();
        h->health = 1e9f;
        return g;
    }
    // Takes the template from the library bound to the current scene, so the scene must be open
    // before this is called.
    GameObject* Team(Side side, float x) {
        return scene->Instantiate(Lib().Mortar(side, side == Side::Player ? "british" : "german"), {x, 0, 0},
                                  0);
    }
    // Steps until an object of that name shows up; the game time then, or -1.
    float Until(const std::string& name, float seconds) {
        // Counts 60 frames to the second, so 3 seconds are 180 steps. The check follows the step:
        // an object that is already there is reported after one frame, which is why an old marker
        // has to be destroyed before waiting for the next.
        for (int f = 0; f < int(seconds * 60); ++f) {
            Step(1);
            if (CountNamed(name) > 0) return Time::time();
        }
        return -1;
    }
    GameObject* Find(const std::string& name) {
        // Names must match exactly, with "(Clone)" for instantiated objects. The first active,
        // living match is returned, or null.
        for (auto& o : scene->objects())
            if (o->activeInHierarchy() && o->IsAlive() && o->name == name) return o.get();
        return nullptr;
    }
};

// Measures from marker to marker. The second may come no sooner than 3 s after the first and no
// later than 3.55 s: the reload, half a second of clip and three frames of slack.
TEST_F(MortarTest, ReloadingKeepsTheTeamStandingAndTheNextShellFollowsThreeSecondsAfterTheShot) {
    GameObject* target = Dummy(Tags::Enemy, Layers::Enemy, 5);
    GameObject* team = Team(Side::Player, 0);
    auto* gun = team->GetComponent<MortarShootingPlayer>();
    auto* anim = team->GetComponent<Animator>();
    const float shot = Until("MortarStrike(Clone)", 3);
    ASSERT_GT(shot, 0);
    const Vector3 at = Find("MortarStrike(Clone)")->transform()->position();
    EXPECT_LE(std::abs(at.x - 5), 1.5f);
    EXPECT_LE(std::abs(at.y), 1.0f);
    // Taken at the moment of the shot and compared again after the next one, so any step made
    // during the reload would show.
    const float x = team->transform()->position().x;

    Step(66);  // 1.1 s: the firing clip has handed over to reloading, the shell has landed
    EXPECT_TRUE(gun->idleBool);
    EXPECT_TRUE(gun->isShooting) << "a reloading team still counts as shooting, so it stands";
    EXPECT_TRUE(anim->GetBool(AnimParams::isIdle));
    EXPECT_FALSE(anim->GetBool(AnimParams::isShooting));
    EXPECT_EQ(CountNamed("MortarExplosion(Clone)"), 1) << "the shell landed on its marker";
    // Until searches by name and would stop at once on the first shell's marker if it were left in
    // the scene.
    scene->Destroy(Find("MortarStrike(Clone)"));
    const float next = Until("MortarStrike(Clone)", 5);
    EXPECT_EQ(team->transform()->position().x, x);
    EXPECT_GE(next - shot, 3.0f) << "no shot while reloading, though the target stays in range";
    EXPECT_LE(next - shot, 3.0f + 0.5f + 3.0f / 60);  // the clip's half-second up to the shot
    (void)target;
}

// Follows a team that loses its target in mid-reload: it walks, is set to shoot for a moment when
// the reload ends, and walks again once the search finds nothing.
TEST_F(MortarTest, ATeamWhoseTargetIsGoneIsSetToShootAfterItsReloadAndWalksOnTheNextFrame) {
    GameObject* target = Dummy(Tags::Enemy, Layers::Enemy, 5);
    GameObject* team = Team(Side::Player, 0);
    auto* gun = team->GetComponent<MortarShootingPlayer>();
    const float shot = Until("MortarStrike(Clone)", 3);
    ASSERT_GT(shot, 0);
    // Half a second after the shot the reload is under way, so the target disappears while
    // idleBool is set.
    Step(30);
    ASSERT_TRUE(gun->idleBool);
    scene->Destroy(target);
    Step(2);
    EXPECT_FALSE(gun->isShooting) << "with nothing in sight the team walks on while it reloads";
    while (Time::time() < shot + 2.9f) Step(1);
    bool setAgain = false;
    // The shooting state may last a single frame, so each frame between 2.9 and 3.1 s after the
    // shot is looked at and the loop stops on the first hit.
    while (!setAgain && Time::time() < shot + 3.1f) {
        Step(1);
        setAgain = gun->isShooting && !gun->idleBool;
    }
    EXPECT_TRUE(setAgain) << "the reload ends in shooting, target or not";
    const float x = team->transform()->position().x;
    Step(2);
    EXPECT_FALSE(gun->isShooting);
    EXPECT_GT(team->transform()->position().x, x) << "and the next frame's search sends it on";
}

// The target stands at y 0.25 and not at 0, so the offsets prove that shells are spread around the
// target and not around the team's own height.
TEST_F(MortarTest, ShellsFallWithinOneAndAHalfAcrossAndOneUpOrDownOfTheTarget) {
    Dummy(Tags::Enemy, Layers::Enemy, 5, 0.25f);
    GameObject* team = Team(Side::Player, 0);
    auto* gun = team->GetComponent<MortarShootingPlayer>();
    Step(1);
    // Calling the shot directly skips clip and reload. No frame passes between the 200 calls, so
    // all the markers are still there to be counted.
    for (int i = 0; i < 200; ++i) gun->MortarBulletPS();
    float maxX = 0, maxY = 0;
    int markers = 0;
    for (auto& o : scene->objects()) {
        if (o->name != "MortarStrike(Clone)") continue;
        ++markers;
        const Vector3 p = o->transform()->position();
        EXPECT_LE(std::abs(p.x - 5), 1.5f);
        EXPECT_LE(std::abs(p.y - 0.25f), 1.0f);
        maxX = std::max(maxX, std::abs(p.x - 5));
        maxY = std::max(maxY, std::abs(p.y - 0.25f));
    }
    EXPECT_EQ(markers, 200);
    // The lower bounds catch a spread that has become too narrow. If the draws are even across the
    // range, 200 of them practically never all stay below 1.3 of 1.5 or 0.85 of 1.0.
    EXPECT_GT(maxX, 1.3f) << "the spread is used";
    EXPECT_GT(maxY, 0.85f);
}

// No target exists, so the two steps of a shot are called by hand, in the order wait and then
// fire. The 3.1 s that follow are just longer than the reload.
TEST_F(MortarTest, AShotWhoseAimFindsNothingPlacesNoMarkerButStillReloads) {
    GameObject* team = Team(Side::Player, 0);
    auto* gun = team->GetComponent<MortarShootingPlayer>();
    Step(1);
    gun->WaitBeforeFiringMortar();
    gun->MortarBulletPS();
    Step(1);
    EXPECT_EQ(CountNamed("MortarStrike(Clone)"), 0);
    StepSeconds(3.1f);
    EXPECT_FALSE(gun->idleBool) << "the reload timer ran";
}

// The tag is a pointer to one of the Tags constants, so the row holds no copy. The expected value
// serves twice: a team that shoots must also stand still, and one that does not must move.
struct AimCase {
    const char* what;
    Side side;
    const std::string* tag;
    bool shoots;
};

TEST_F(MortarTest, EachSideAimsOnlyAtItsTargets) {
    const AimCase cases[] = {
        {"player at enemy infantry", Side::Player, &Tags::Enemy, true},
        {"player at an enemy bunker", Side::Player, &Tags::EnemyBunker, true},
        {"player at an enemy mortar", Side::Player, &Tags::EnemyMortar, true},
        {"player ignores enemy flamethrowers", Side::Player, &Tags::EnemyFlamethrower, false},
        {"enemy at player infantry", Side::Enemy, &Tags::Player, true},
        {"enemy at a player tank", Side::Enemy, &Tags::PlayerTank, true},
        {"enemy ignores player flamethrowers", Side::Enemy, &Tags::PlayerFlamethrower, false},
        {"enemy ignores player bunkers", Side::Enemy, &Tags::PlayerBunker, false},
    };
    for (const AimCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row gets a fresh scene. googletest has already run SetUp before the body and runs
        // TearDown once more after it, so both must bear being called twice in a row.
        SetUp();
        const bool enemy = c.side == Side::Enemy;
        // Enemy teams look left and player teams right, so the target stands at -5 or 5, on the
        // layer of the opposing side.
        Dummy(*c.tag, enemy ? Layers::Player : Layers::Enemy, enemy ? -5.0f : 5.0f);
        GameObject* team = Team(c.side, 0);
        // Five frames let the team find its target and stop; the next five show whether it still
        // moves.
        Step(5);
        const float x = team->transform()->position().x;
        Step(5);
        const bool shooting = enemy ? team->GetComponent<MortarShooting>()->isShooting
                                    : team->GetComponent<MortarShootingPlayer>()->isShooting;
        EXPECT_EQ(shooting, c.shoots);
        EXPECT_EQ(team->transform()->position().x == x, c.shoots) << "a team stands only to fire";
        TearDown();
    }
}

// The team is put together by hand so that range and speed are fixed numbers and not drawn between
// a minimum and a maximum.
TEST_F(MortarTest, AnEnemyTeamOnItsOwnWalksLeftStandsToFireAndWaitsInItsTrench) {
    GameObject* g = Make("EnemyMortarTeam", {0, 0, 0});
    g->tag = Tags::EnemyMortar;
    g->layer = Layers::Enemy;
    g->AddComponent<Rigidbody2D>();
    g->AddComponent<BoxCollider2D>();
    auto* anim = g->AddComponent<Animator>();
    auto* gun = g->AddComponent<MortarShooting>();
    gun->minShootDist = gun->maxShootDist = 3;
    auto* mv = g->AddComponent<MortarMovement>();
    mv->minMoveSpeed = mv->maxMoveSpeed = 1;
    // Half a second at speed 1 brings the team to about -0.5; the limit of -0.4 leaves room for
    // the first frames.
    Step(30);
    EXPECT_LT(g->transform()->position().x, -0.4f);
    EXPECT_TRUE(anim->GetBool(AnimParams::isRunning));

    // From about -0.5 the target at -3 is some 2.5 away, inside the range of 3, so the team stops
    // here.
    Dummy(Tags::Player, Layers::Player, -3);
    Step(2);
    const float x = g->transform()->position().x;
    Step(10);
    EXPECT_TRUE(gun->isShooting);
    EXPECT_EQ(g->transform()->position().x, x);

    // The flags are set by hand to part two reasons for standing: with isShooting cleared, it is
    // the trench that holds the team in place.
    gun->isShooting = false;
    mv->insideTrench = true;
    gun->idleBool = true;  // reloading: the target in sight starts nothing
    Step(1);
    EXPECT_TRUE(anim->GetBool(AnimParams::isIdle));
    EXPECT_EQ(g->transform()->position().x, x);
}

}  // namespace
