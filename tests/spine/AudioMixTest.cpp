// The mix bus: a recorded battle never passes the ceiling, a volley of one clip does not add in phase, the
// music ducks under fire, and the limiter leaves what is already under the ceiling alone.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/MixBus.h"
#include "platform/TruePeakLimiter.h"
#include "sound/Loudness.h"
#include "sound/Sounds.h"

namespace {

constexpr float kCeilingDbtp = -1.0f;

// Renders the bus for seconds, mono.
std::vector<float> Render(MixBus& bus, float seconds) {
    std::vector<float> out(size_t(seconds * kClipSampleRate));
    bus.Render(out.data(), out.size(), 1);
    return out;
}

float PeakDb(const std::vector<float>& x) {
    float p = 0;
    for (float v : x) p = std::max(p, std::fabs(v));
    return float(sfx::loudness::Db(p));
}

enum class Voices { All, Effects, Music };

// Replays a battle's voice starts, as the game handed them to the mixer, through the real bus.
std::vector<float> ReplayBattle(uint64_t seed, float loudness, long long& clamped,
                                Voices only = Voices::All) {
    std::ifstream f(FIRESTEP_SOURCE_DIR "/tests/spine/data/fight-voices.txt");
    std::string line;
    MixBus bus(seed);
    std::vector<float> out;
    while (std::getline(f, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        long long frame;
        std::string clip;
        float volume;
        int loop;
        in >> frame >> clip >> volume >> loop;
        if (frame > bus.framesRendered()) {
            std::vector<float> block(size_t(frame - bus.framesRendered()));
            bus.Render(block.data(), block.size(), 1);
            out.insert(out.end(), block.begin(), block.end());
        }
        if ((only == Voices::Effects && loop) || (only == Voices::Music && !loop)) continue;
        EXPECT_GT(bus.Play(sfx::Get(clip), std::min(1.f, volume * loudness), loop != 0), 0) << clip;
    }
    std::vector<float> tail = Render(bus, 3);
    out.insert(out.end(), tail.begin(), tail.end());
    clamped = bus.clampedSamples();
    return out;
}

TEST(AudioMix, ARecordedBattleNeverPassesTheCeiling) {
    // As recorded, and with every voice pushed up as a much louder battle would be.
    for (float loudness : {1.f, 4.f}) {
        for (uint64_t seed : {7ull}) {
            long long clamped = -1;
            const std::vector<float> mix = ReplayBattle(seed, loudness, clamped);
            ASSERT_GT(mix.size(), size_t(kClipSampleRate) * 10);
            EXPECT_LE(PeakDb(mix), kCeilingDbtp) << loudness;
            EXPECT_LE(sfx::loudness::TruePeak(mix), kCeilingDbtp + 0.05) << loudness;
            EXPECT_EQ(clamped, 0) << "the limiter, not its last-resort clamp, holds the ceiling";
            if (loudness != 1.f) continue;
            // The device plays the mix on both channels: 3 LU over the one channel measured here.
            const double integrated = sfx::loudness::Analyse(mix, kClipSampleRate).integrated + 3.01;
            EXPECT_GE(integrated, -18.0) << "seed " << seed;
            EXPECT_LE(integrated, -16.0) << "seed " << seed;
        }
    }
}

TEST(AudioMix, TheMusicSitsAtLeastEightLoudnessUnitsUnderTheBattle) {
    long long clamped = 0;
    const double effects =
        sfx::loudness::Analyse(ReplayBattle(7, 1, clamped, Voices::Effects), kClipSampleRate).integrated;
    const double music =
        sfx::loudness::Analyse(ReplayBattle(7, 1, clamped, Voices::Music), kClipSampleRate).integrated;
    EXPECT_GE(effects - music, 8.0) << "effects " << effects << " LUFS, music " << music << " LUFS";
}

TEST(AudioMix, FourRiflesAtOnceAreAtMostSixDecibelsAboveOne) {
    // One shot is the loudest of the rifle's takes played alone: any of them may be the one heard.
    float single = -200;
    for (const char* take : {"rifle", "rifle_1", "rifle_2", "rifle_3"}) {
        MixBus one(1);
        one.Play(sfx::Get(take), 0.5f, false);
        single = std::max(single, PeakDb(Render(one, 1.5f)));
    }
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        MixBus four(seed);
        for (int k = 0; k < 4; ++k) four.Play(sfx::Get("rifle"), 0.5f, false);
        const float volley = PeakDb(Render(four, 1.5f));
        // Four in phase would be 12 dB up.
        EXPECT_LE(volley - single, 6.f) << "seed " << seed;
        EXPECT_GT(volley - single, 0.f) << "seed " << seed;
    }
}

TEST(AudioMix, StartsApartFromOneAnotherPlayUntouched) {
    // Starts of one clip far enough apart are not spread: each is the clip itself at its volume.
    AudioClipData click;
    click.samples.assign(200, 16000);
    MixBus bus(3);
    bus.Play(&click, 0.5f, false);
    std::vector<float> first = Render(bus, 0.1f);
    bus.Play(&click, 0.5f, false);
    std::vector<float> second = Render(bus, 0.1f);
    EXPECT_NEAR(first[100], 0.5f * 16000.f / 32768.f, 1e-3f);
    for (size_t i = 0; i < 200; ++i) ASSERT_FLOAT_EQ(first[i], second[i]) << i;
}

TEST(AudioMix, MusicDucksUnderHeavyFireOnly) {
    const AudioClip march = sfx::Get("march");
    const AudioClip mg = sfx::Get("machinegun");
    MixBus calm(1), fire(1);
    calm.Play(march, 0.3f, true);
    fire.Play(march, 0.3f, true);
    Render(calm, 2);
    for (int burst = 0; burst < 20; ++burst) {
        fire.Play(mg, 1.f, false);
        fire.Play(mg, 1.f, false);
        Render(fire, 0.1f);
    }
    EXPECT_LT(calm.duckDb(), 0.5f);
    EXPECT_GE(fire.duckDb(), 3.f);
    EXPECT_LE(fire.duckDb(), 6.f);
    // And it comes back once the firing stops.
    Render(fire, 6);
    EXPECT_LT(fire.duckDb(), 0.5f);
}

TEST(AudioMix, LimiterHoldsTheTruePeakAndLeavesQuietSoundAlone) {
    struct Case {
        const char* what;
        std::function<float(size_t)> signal;
        bool quiet;
    };
    const Case cases[] = {
        {"square at full scale", [](size_t i) { return (i / 50) % 2 ? 1.f : -1.f; }, false},
        {"sine with crests between samples, 6 dB over",
         [](size_t i) { return 2.f * std::sin(3.14159265f * 0.5f * float(i) + 0.785398f); }, false},
        {"clicks over silence", [](size_t i) { return i % 4410 < 3 ? 1.5f : 0.f; }, false},
        {"a quiet tone", [](size_t i) { return 0.3f * std::sin(0.05f * float(i)); }, true},
    };
    for (const Case& c : cases) {
        TruePeakLimiter lim(kClipSampleRate);
        std::vector<float> in(kClipSampleRate), out(in.size());
        for (size_t i = 0; i < in.size(); ++i) in[i] = out[i] = c.signal(i);
        lim.Process(out.data(), out.size());
        EXPECT_LE(sfx::loudness::TruePeak(out), kCeilingDbtp + 0.05) << c.what;
        EXPECT_EQ(lim.clampedSamples(), 0) << c.what;
        if (!c.quiet) continue;
        for (size_t i = lim.latency(); i < out.size(); ++i)
            ASSERT_FLOAT_EQ(out[i], in[i - lim.latency()]) << c.what << " at " << i;
    }
}

}  // namespace
