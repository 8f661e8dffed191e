// Assault troops: the melee distance bands, the war cry, the blow; grenade throws, flights and fuses.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "SoldierFixture.h"
#include "platform/Audio.h"
#include "platform/Layers.h"
#include "platform/Render.h"
#include "scenes/AssaultTemplates.h"
#include "scenes/LevelDesc.h"
#include "units/Grenade.h"
#include "units/GrenadeThrow.h"
#include "units/MeleeAttack.h"

namespace {

// Puts single fighters together from bare components, so the speeds, damage and distances in a
// melee test are the ones written here and not those of the unit data.
class AssaultTest : public SoldierFixture {
protected:
    // A still target on the enemy layer, standing with its feet at (x, y).
    Health* Target(float x, float y, float health = 1000) {
        GameObject* g = Make("Target", {x, y, 0});
        g->tag = Tags::Enemy;
        g->layer = Layers::Enemy;
        g->AddComponent<Rigidbody2D>();
        auto* box = g->AddComponent<BoxCollider2D>();
        box->size = {0.5f, 4};  // tall enough for a ray at any height of the test to meet it
        Health* h = g->AddComponent<Health>();
        h->health = health;
        return h;
    }
    // A bare melee soldier at the origin, looking right, moving one unit per second.
    MeleeAttack* Melee(AudioClip cry = nullptr) {
        GameObject* g = Make("Melee", {0, 0, 0});
        g->tag = Tags::Player;
        g->layer = Layers::Player;
        g->AddComponent<Animator>();
        auto* src = g->AddComponent<AudioSource>();
        src->clip = cry;
        auto* m = g->AddComponent<MeleeAttack>();
        // The two speeds differ so that a test can tell a charge from a walk by moveSpeed or by
        // the distance covered in a frame.
        m->moveSpeed = 1;
        m->chargeSpeed = 2;
        m->damage = 30;
        return m;
    }
    // Makes a silent clip whose sample count is the length times the clip's own sample rate, so
    // only its duration matters to the test.
    static AudioClipData ClipOfSeconds(float seconds) {
        AudioClipData c;
        c.name = "cry";
        c.samples.assign(size_t(seconds * float(c.sampleRate)), 0);
        return c;
    }
};

// The offsets are from the soldier at the origin to the target's feet.
struct BandCase {
    const char* what;
    float dx, dy;
    enum { Charge, LineUp, Strike, BackOff } expect;
};

TEST_F(AssaultTest, MeleeDistanceBandsAndTheEqualHeightRule) {
    // Both edges are pinned: 0.9 and beyond charges, 0.7 and nearer backs off. Strictly between
    // them the soldier strikes, but only at equal height; at (0.75, 0.3) he must first line up.
    const BandCase cases[] = {
        {"exactly 0.9 away charges on", 0.9f, 0, BandCase::Charge},
        {"far away charges", 5, 0, BandCase::Charge},
        {"between the bands at equal height strikes", 0.8f, 0, BandCase::Strike},
        {"just inside 0.9 strikes", 0.89f, 0, BandCase::Strike},
        {"exactly 0.7 away backs off", 0.7f, 0, BandCase::BackOff},
        {"closer still backs off", 0.3f, 0, BandCase::BackOff},
        {"between the bands at another height lines up", 0.75f, 0.3f, BandCase::LineUp},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a new scene, or the targets of earlier cases would still stand in it.
        // GoogleTest also calls SetUp before the body and TearDown after it, so both must bear
        // being called again.
        SetUp();
        Target(c.dx, c.dy);
        MeleeAttack* m = Melee();
        auto* anim = m->GetComponent<Animator>();
        Step(1);  // starts, builds its mask
        // The first step may already have moved him. Putting him back makes the second step start
        // from exactly the distance in the table, which the cases on an edge depend on.
        m->transform()->SetPosition({0, 0, 0});
        Step(1);
        const Vector3 p = m->transform()->position();
        switch (c.expect) {
            case BandCase::Charge:
                EXPECT_GT(p.x, 0);
                EXPECT_TRUE(anim->GetBool(AnimParams::isRunning));
                EXPECT_FALSE(anim->GetBool(AnimParams::Attack));
                break;
            case BandCase::Strike:
                // Exact comparison is right here, since a striking soldier must not move at all.
                EXPECT_EQ(p.x, 0);
                EXPECT_EQ(p.y, 0);
                EXPECT_TRUE(anim->GetBool(AnimParams::Attack));
                EXPECT_FALSE(anim->GetBool(AnimParams::isRunning));
                break;
            case BandCase::BackOff:
                EXPECT_LT(p.x, 0);
                EXPECT_EQ(p.y, 0);
                EXPECT_FALSE(anim->GetBool(AnimParams::Attack));
                break;
            case BandCase::LineUp:
                EXPECT_EQ(p.x, 0) << "lines up vertically, no nearer";
                EXPECT_GT(p.y, 0);
                EXPECT_FALSE(anim->GetBool(AnimParams::Attack));
                break;
        }
        TearDown();
    }
}

TEST_F(AssaultTest, ALinedUpSoldierStrikesAndTheBlowSkipsTheShield) {
    Health* t = Target(0.8f, 0.05f);
    // The shield is far larger than the blow of 30, so it would absorb all of it if the damage
    // went through the shield.
    t->currentShield = 500;
    MeleeAttack* m = Melee();
    auto* anim = m->GetComponent<Animator>();
    // Closing a height of 0.05 takes only a few frames; the limit of 60 just keeps a soldier who
    // never strikes from hanging the test.
    for (int i = 0; i < 60 && !anim->GetBool(AnimParams::Attack); ++i) Step(1);
    ASSERT_TRUE(anim->GetBool(AnimParams::Attack)) << "reaches the target's height exactly, then strikes";
    // Equality without tolerance: the last step has to stop on the target's height. A soldier who
    // stepped past it would swing around the line and never be at equal height.
    EXPECT_EQ(m->transform()->position().y, 0.05f);
    m->GiveDamage();
    // 1000 health less the 30 damage set in Melee.
    EXPECT_FLOAT_EQ(t->health, 970);
    EXPECT_FLOAT_EQ(t->currentShield, 500) << "a blow goes straight to health";
}

TEST_F(AssaultTest, ATargetGoneRestoresTheSpeedAndStopsTheCry) {
    AudioClipData cry = ClipOfSeconds(5);
    Health* t = Target(4, 0);
    MeleeAttack* m = Melee(&cry);
    auto* src = m->GetComponent<AudioSource>();
    Step(2);
    // The charge overwrites moveSpeed itself, 1 becoming 2, so the walking speed has to be put
    // back once the target is gone.
    EXPECT_EQ(m->moveSpeed, 2) << "charging";
    EXPECT_TRUE(src->isPlaying());
    scene->Destroy(t->gameObject());
    Step(1);  // removed at the end of this frame
    // Taken after the frame that removes the target, so the next step is measured alone.
    const float x = m->transform()->position().x;
    Step(1);
    EXPECT_EQ(m->moveSpeed, 1);
    EXPECT_FALSE(src->isPlaying());
    // One frame at speed 1 covers exactly the frame time. Had the charge speed stayed, it would be
    // twice that, far outside the tolerance.
    EXPECT_NEAR(m->transform()->position().x - x, Time::deltaTime(), 1e-5f) << "walks on at its own speed";
    EXPECT_EQ(m->transform()->position().y, 0);
    // There is nothing to assert: the call only has to return with no target left.
    m->GiveDamage();  // a late blow of the animation hits nothing
}

TEST_F(AssaultTest, TheWarCryStartsAgainEveryClipLengthWhileATargetIsInSight) {
    AudioClipData cry = ClipOfSeconds(2);
    Target(9.5f, 0, 1e9f);
    MeleeAttack* m = Melee(&cry);
    m->chargeSpeed = 0;  // keeps the target in sight without reaching it
    std::vector<float> starts;
    bool was = false;
    // 340 frames are about 5.7 seconds at 60 per second: long enough for the cry at 4 seconds, too
    // short for one at 6.
    for (int f = 0; f < 340; ++f) {
        Step(1);
        // Counts a cry where the flag turns from false to true, so the flag has to be seen down
        // for at least one frame between two cries.
        if (m->screamStarted && !was) starts.push_back(Time::time());
        was = m->screamStarted;
    }
    ASSERT_EQ(starts.size(), 3u) << "at 0, 2 and 4 seconds";
    for (size_t i = 1; i < starts.size(); ++i) {
        // A cry may come up to two frames late, because it can only start on a frame, but not
        // early, which would cut off the one before.
        EXPECT_GE(starts[i] - starts[i - 1], 2.0f - 1e-4f);
        EXPECT_LE(starts[i] - starts[i - 1], 2.0f + 2 * Engine::kHeadlessFrameTime);
    }
}

class GrenadeTest : public AssaultTest {
protected:
    // Takes the grenade from a real grenadier's template, so these tests run on the values of the
    // unit data and may need new numbers when those change.
    GameObject* GrenadeTemplate() {
        GameObject* thrower = Lib().Assault(Side::Player, "british", AssaultStyle::Grenades);
        return thrower->GetComponent<GrenadeThrow>()->grenade.get();
    }
    // Throws one grenade to the right and up from (0, 0.8), the thrower's feet at 0.
    GameObject* Throw(float angle = 35) { return scene->Instantiate(GrenadeTemplate(), {0, 0.8f, 0}, angle); }
};

TEST_F(GrenadeTest, WithNothingInItsWayAGrenadeGoesOffBetween1Point75And2Point5SecondsAfterTheThrow) {
    // A Ref tests false once its object has been destroyed, which is how the loop below sees that
    // a grenade has gone off.
    std::vector<Ref<GameObject>> grenades;
    for (int i = 0; i < 24; ++i) grenades.push_back(Throw());
    // -1 marks a grenade still in play; its time is recorded on the first frame it is gone and not
    // overwritten later.
    std::vector<float> fuses(grenades.size(), -1);
    const float thrown = Time::time();
    // 2.67 s: every fuse has burnt, and no blast has yet gone (they stay 1.5 s).
    for (int f = 0; f < 160; ++f) {
        Step(1);
        for (size_t i = 0; i < grenades.size(); ++i)
            if (fuses[i] < 0 && !grenades[i]) fuses[i] = Time::time() - thrown;
    }
    float lo = 10, hi = 0;
    for (float t : fuses) {
        EXPECT_GE(t, 1.75f - 1e-4f);
        EXPECT_LE(t, 2.5f + 2 * Engine::kHeadlessFrameTime);
        lo = std::min(lo, t);
        hi = std::max(hi, t);
    }
    // No fixed fuse could pass both checks, since the shortest must be below 1.95 and the longest
    // above 2.3.
    EXPECT_LT(lo, 1.95f) << "the flight time is drawn for each grenade";
    EXPECT_GT(hi, 2.3f);
    // The earliest blast, at 1.75 s, stays until 3.25 s, and the loop ends at 2.67 s, so all 24
    // are still there to be counted.
    EXPECT_EQ(CountNamed("GrenadeExplosion(Clone)"), 24);
}

TEST_F(GrenadeTest, AGrenadeLandsOnTheBandItWasThrownFromAndLiesStill) {
    Ref<GameObject> g = Throw();
    float highest = 0;
    for (int f = 0; f < 84; ++f) {  // 1.4 s: past every flight, short of every fuse
        Step(1);
        highest = std::max(highest, g->transform()->position().y);
    }
    ASSERT_TRUE(g);
    EXPECT_GT(highest, 1.0f) << "it arcs";
    // Thrown from a height of 0.8, it must come down to 0, the ground line of its thrower, and not
    // stop at the height it left the hand.
    EXPECT_NEAR(g->transform()->position().y, 0.0f, 0.1f) << "back at the thrower's feet";
    EXPECT_GT(g->transform()->position().x, 2.5f);
    const float x = g->transform()->position().x;
    Step(5);
    // Equal to the bit after five more frames: a grenade at rest must not creep.
    EXPECT_EQ(g->transform()->position().x, x);
}

TEST_F(GrenadeTest, ABlastThatCaughtNobodySparesWhoeverWalksIntoItsSmoke) {
    GameObject* blast = GrenadeTemplate()->GetComponent<Grenade>()->grenadeExplosion.get();
    // Places the blast directly, without a grenade, so its moment is known to the frame.
    scene->Instantiate(blast, {0, 0, 0}, 0);
    GameObject* late = Soldier(Side::Enemy, kRifleman, {6, 0, 0});
    Health* h = late->GetComponent<Health>();
    const float before = h->health;
    Step(6);  // a tenth of a second: the blast has gone off, its smoke is still there
    // Moves him from 6 units away into the middle of a blast that is already spent.
    late->transform()->SetPosition({0, 0, 0});
    Step(6);
    EXPECT_EQ(h->health, before);
    // The counterpart: the same blast must hurt a soldier who stands in it from the start. Without
    // this, a blast that harms nobody would pass the test.
    Ref<GameObject> early = Soldier(Side::Enemy, kRifleman, {0.2f, 0, 0});
    scene->Instantiate(blast, {0, 0, 0}, 0);
    Step(2);
    // A soldier killed and removed counts as hit too, so the reference is tested before his health
    // is read. The other rifleman's starting health serves as the measure.
    EXPECT_TRUE(!early || early->GetComponent<Health>()->health < before) << "one standing in it is hit";
}

TEST_F(GrenadeTest, AStopLineInItsFlightSetsItOffAtOnce) {
    // Thin but 4 units tall, so that the grenade's arc meets it rather than passing over.
    GameObject* line = Make("StopLine", {1.5f, 0.5f, 0});
    line->tag = Tags::GrenadeStopCollider;
    line->AddComponent<BoxCollider2D>()->size = {0.1f, 4};
    Ref<GameObject> g = Throw();
    const float thrown = Time::time();
    float at = -1;
    for (int f = 0; f < 60 && at < 0; ++f) {
        Step(1);
        if (CountNamed("GrenadeExplosion(Clone)") > 0) at = Time::time() - thrown;
    }
    ASSERT_GT(at, 0);
    // An undisturbed grenade takes at least 1.75 s, so a blast within the first second can only
    // come from the line.
    EXPECT_LT(at, 1.0f) << "without waiting for its flight time or the half-second rest";
    EXPECT_FALSE(g);
    // One more frame gives a second contact the chance to set off a second blast.
    Step(1);
    EXPECT_EQ(CountNamed("GrenadeExplosion(Clone)"), 1) << "one blast, however many contacts";
}

TEST_F(GrenadeTest, AGrenadierThrowsAtOneIntervalDrawnOnceWhetherOrNotAnythingIsThere) {
    Ref<GameObject> thrower =
        scene->Instantiate(Lib().Assault(Side::Player, "british", AssaultStyle::Grenades), {-20, 0, 0}, 0);
    auto* gt = thrower->GetComponent<GrenadeThrow>();
    thrower->GetComponent<Health>()->health = 1e9f;  // whatever his own grenades do to him
    std::vector<float> throws;
    int before = 0;
    // 1500 frames are 25 seconds at 60 per second, which has to hold at least three throws for two
    // intervals to compare.
    for (int f = 0; f < 1500; ++f) {
        Step(1);
        // A rise in the number of grenades in the scene is taken as a throw; a fall is just one
        // going off.
        const int n = CountNamed("Grenade(Clone)");
        if (n > before) throws.push_back(Time::time());
        before = n;
    }
    ASSERT_GE(throws.size(), 3u);
    const float interval = throws[1] - throws[0];
    EXPECT_GE(interval, gt->grenadeThrowMinSec - 0.05f);
    EXPECT_LE(interval, gt->grenadeThrowMaxSec + 0.05f);
    // Every later gap must match the first within 0.05 s, about three frames. An interval drawn
    // anew for each throw would spread over the whole range from grenadeThrowMinSec to
    // grenadeThrowMaxSec.
    for (size_t i = 2; i < throws.size(); ++i) EXPECT_NEAR(throws[i] - throws[i - 1], interval, 0.05f);
}

TEST(AssaultWeaponsTest, TheShippedValuesReadAndTyposAreRefusedByName) {
    std::ifstream f(DataDirectory() + "/units.json");
    std::stringstream text;
    text << f.rdbuf();
    AssaultWeaponValues v;
    std::string error;
    ASSERT_TRUE(ParseAssaultWeapons(text.str(), v, error)) << error;
    // The text parsed here must agree with the values the game itself has loaded.
    EXPECT_FLOAT_EQ(v.chargeSpeed, AssaultWeapons().chargeSpeed);
    EXPECT_LE(v.throwMinSec, v.throwMaxSec);

    struct Case {
        const char* json;
        bool ok;
        const char* field;
    };
    // A minimum above the maximum, 5 against 2, is reported under the maximum's name. 1e40 is a
    // valid JSON number but lies beyond the largest float, about 3.4e38, and must be refused
    // rather than become infinity.
    const Case cases[] = {
        {R"({})", true, ""},
        {R"({"assaultWeapons": {"grenade": {"throwAngle": 50}}})", true, ""},
        {R"({"assaultWeapons": {"grenade": {"throwMinSec": 5, "throwMaxSec": 2}}})", false,
         "grenade.throwMaxSec"},
        {R"({"assaultWeapons": {"grenade": {"throwMinSec": 0}}})", false, "grenade.throwMinSec"},
        {R"({"assaultWeapons": {"melee": {"strikesPerSecond": 0}}})", false, "melee.strikesPerSecond"},
        {R"({"assaultWeapons": {"mortar": {"markerLife": -1}}})", false, "mortar.markerLife"},
        {R"({"assaultWeapons": {"grenade": {"throwAngle": 90}}})", false, "grenade.throwAngle"},
        {R"({"assaultWeapons": {"mortar": {"shellDelayMax": 1e40}}})", false, "mortar.shellDelayMax"},
        {R"([1, 2])", false, "not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        error.clear();
        EXPECT_EQ(ParseAssaultWeapons(c.json, v, error), c.ok);
        // For accepted rows the field is an empty string, which is found in any text, so this line
        // tests only the refusals.
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
        if (!c.ok) {
            // v is reused from case to case, so a refusal has to reset it to the defaults and not
            // merely leave it alone.
            EXPECT_FLOAT_EQ(v.chargeSpeed, AssaultWeaponValues().chargeSpeed) << "defaults on a refusal";
        }
    }
    // Parsed once more because the refused rows above have reset v; it shows that an accepted
    // override really reaches the field.
    ParseAssaultWeapons(R"({"assaultWeapons": {"grenade": {"throwAngle": 50}}})", v, error);
    EXPECT_EQ(v.throwAngle, 50);
}

}  // namespace
