// Particle effects: bursts and looping emission, world-space motion, mirroring, fading and repeatability.
#include <gtest/gtest.h>

#include <vector>

#include "SceneFixture.h"
#include "platform/Render.h"

namespace {

class ParticleTest : public SceneFixture {
protected:
    // A negative scaleX mirrors the emitter. The preset is applied before the effect is returned,
    // so a test can override single fields of it before calling Play.
    ParticleSystem* MakeEffect(ParticleSystem::Preset p, Vector3 pos = {}, float scaleX = 1) {
        GameObject* g = Make("Effect", pos);
        g->transform()->SetLocalScale({scaleX, 1, 1});
        auto* ps = g->AddComponent<ParticleSystem>();
        ParticleSystem::ApplyPreset(*ps, p);
        return ps;
    }
};

TEST_F(ParticleTest, ABurstStartsAtTheEmitterFollowsTheMirroredDirectionAndFadesAway) {
    for (float scaleX : {1.0f, -1.0f}) {
        SCOPED_TRACE(scaleX);
        ParticleSystem* ps = MakeEffect(ParticleSystem::Preset::MuzzleFlash, {3, 2, 0}, scaleX);
        // Without spread the particles fly straight along the emitter's x axis, which is what lets
        // the test demand an unchanged y of 2.
        ps->spread = 0;
        ps->Play();
        // The whole burst exists as soon as Play returns, before any frame has run.
        ASSERT_EQ(ps->particleCount(), ps->burst);
        for (auto& q : ps->particles()) EXPECT_EQ(q.pos, (Vector2{3, 2}));
        // The emitter moving afterwards does not drag its particles along: they live in world space.
        ps->transform()->SetPosition({50, 50, 0});
        Step(2, 0.02f);
        std::vector<float> alpha;
        for (auto& q : ps->particles()) {
            // Multiplying both sides by scaleX turns the comparison round for the mirrored run:
            // with -1, -x > -3 means x < 3, so the particle went left.
            EXPECT_GT(q.pos.x * scaleX, 3 * scaleX);
            EXPECT_NEAR(q.pos.y, 2, 1e-4f);
            alpha.push_back(q.color.a);
        }
        Step(2, 0.02f);
        // Alpha is compared by index, which needs the same particles in the same order as two
        // frames earlier.
        for (size_t i = 0; i < ps->particles().size(); ++i) EXPECT_LT(ps->particles()[i].color.a, alpha[i]);
        StepSeconds(ps->lifetime + 0.1f, 0.02f);
        EXPECT_EQ(ps->particleCount(), 0);
        // A burst ends by itself once its particles are gone; nobody called Stop.
        EXPECT_FALSE(ps->isPlaying());
    }
}

TEST_F(ParticleTest, LoopsEmitUntilStoppedAndTimeScaleZeroFreezesThem) {
    ParticleSystem* ps = MakeEffect(ParticleSystem::Preset::Fire);
    ps->playOnAwake = true;
    // The component was added before playOnAwake was set, so the object is switched off and on to
    // make the flag count.
    ps->gameObject()->SetActive(false);
    ps->gameObject()->SetActive(true);  // plays on enable
    StepSeconds(3);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 0);

    // This is a copy, so the comparison below is against the earlier state and not the live
    // particles.
    auto before = ps->particles();
    Time::SetTimeScale(0);
    Step(10);
    ASSERT_EQ(ps->particles().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(ps->particles()[i].pos, before[i].pos);
    Time::SetTimeScale(1);

    ps->Stop();
    // Stop ends the emission but leaves the living particles to run out, which takes some time.
    StepSeconds(ps->lifetime * 1.2f);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    // Clear removes the particles at once, with no frame in between.
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticles) {
    // Each run seeds the shared generator anew. It copies its particles out before destroying the
    // effect, and the Step after that lets the first effect go before the second run begins.
    auto run = [&] {
        Random::InitState(7);
        ParticleSystem* ps = MakeEffect(ParticleSystem::Preset::Confetti);
        ps->startColor = {1, 0.5f, 0.5f, 1};
        ps->Play();
        Step(30);
        std::vector<ParticleSystem::Particle> out = ps->particles();
        Destroy(ps->gameObject());
        Step();
        return out;
    };
    auto a = run(), b = run();
    ASSERT_EQ(a.size(), b.size());
    // Two empty lists would be equal too, and the loop below would then check nothing.
    ASSERT_FALSE(a.empty());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].pos, b[i].pos);
        EXPECT_EQ(a[i].color, b[i].color);
        EXPECT_LE(a[i].color.g, 0.5f);  // tinted by startColor
    }
}

}  // namespace
