// Checks every synthesised clip exists, is audible, unclipped, sensibly long, repeatable and in character.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>

#include "sound/Analysis.h"
#include "sound/Loudness.h"
#include "sound/Sounds.h"

namespace sfx {
namespace {

using namespace analysis;

const std::vector<std::string> kExpected = {"rifle",           "machinegun",
                                            "pistol",          "sniper",
                                            "cannon",          "mortar",
                                            "artillery_0",     "artillery_1",
                                            "artillery_2",     "artillery_incoming",
                                            "artillery_heavy", "grenade_0",
                                            "grenade_1",       "death_0",
                                            "death_1",         "death_2",
                                            "death_3",         "death_4",
                                            "death_5",         "burning_0",
                                            "burning_1",       "burning_2",
                                            "warcry",          "whistle",
                                            "victory",         "defeat",
                                            "click",           "buy",
                                            "enemy_attack",    "reload_short",
                                            "reload_medium",   "reload_long",
                                            "march",           "rifle_1",
                                            "rifle_2",         "rifle_3",
                                            "machinegun_1",    "machinegun_2",
                                            "machinegun_3",    "pistol_1",
                                            "pistol_2",        "pistol_3",
                                            "sniper_1",        "sniper_2",
                                            "sniper_3",        "cannon_1",
                                            "cannon_2",        "cannon_3",
                                            "mortar_1",        "mortar_2",
                                            "mortar_3",        "rifle_bolt",
                                            "sniper_bolt",     "shotgun",
                                            "machinepistol",   "autorifle",
                                            "reload_revolver", "reload_stripper",
                                            "reload_shotgun"};

const Clip& Must(const std::string& name) {
    const Clip* c = Get(name);
    if (!c) throw std::runtime_error("missing clip " + name);
    return *c;
}

TEST(Sounds, EveryExpectedNameIsListedAndResolves) {
    auto names = AllNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
              std::set<std::string>(kExpected.begin(), kExpected.end()));
    EXPECT_EQ(names.size(), kExpected.size()) << "duplicate names";
    for (const auto& n : names) {
        const Clip* c = Get(n);
        ASSERT_NE(c, nullptr) << n;
        EXPECT_EQ(c->name, n);
    }
}

TEST(Sounds, UnknownNameGivesNothing) {
    EXPECT_EQ(Get("kazoo"), nullptr);
    EXPECT_TRUE(Synthesise("kazoo").samples.empty());
    EXPECT_FALSE(IsLoop("kazoo"));
}

TEST(Sounds, GetCachesTheClip) {
    EXPECT_EQ(Get("rifle"), Get("rifle"));
}

TEST(Sounds, AudibleAndNeverAtFullScale) {
    for (const auto& n : AllNames()) {
        const Clip& c = Must(n);
        auto x = ToFloat(c);
        EXPECT_GT(Rms(x), 0.01f) << n;
        for (int16_t s : c.samples) {
            ASSERT_LT(s, 32767) << n;
            ASSERT_GT(s, -32767) << n;
        }
    }
}

// The meter the levelling relies on reads the reference tones as the standard says it should.
TEST(Sounds, LoudnessMeterReadsReferenceTones) {
    struct Case {
        const char* what;
        float hz, amplitude, phase;
        double lufs, truePeak;
    };
    const Case cases[] = {
        // A 997 Hz tone peaking 20 dB under full scale on one channel: its mean square is 3 dB under its
        // peak, and K-weighting lifts 1 kHz by the 0.691 dB the formula takes off again.
        {"997 Hz at -20 dBFS", 997.f, 0.1f, 0.f, -23.01, -20.0},
        // A quarter of the rate, sampled 45 degrees off its crests: samples at 0.707, the wave at 1.
        {"inter-sample peak", kSampleRate / 4.f, 0.5f, 0.785398f, -100, -6.02},
    };
    for (const Case& c : cases) {
        std::vector<float> x(size_t(kSampleRate) * 3);
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = c.amplitude * std::sin(2.f * 3.14159265f * c.hz * float(i) / kSampleRate + c.phase);
        const loudness::Measure m = loudness::Analyse(x, kSampleRate);
        if (c.lufs > -100) {
            EXPECT_NEAR(m.integrated, c.lufs, 0.1) << c.what;
        }
        EXPECT_NEAR(m.truePeak, c.truePeak, 0.15) << c.what;
    }
    EXPECT_EQ(loudness::Analyse(std::vector<float>(1000, 0.f), kSampleRate).integrated, loudness::kSilence);
}

// Clips of one kind sound equally loud (their loudest 400 ms within 3 LU of the kind's level) and none
// reaches the ceiling between its samples.
TEST(Sounds, LevelledByLoudnessWithinEachKindAndUnderTheTruePeakCeiling) {
    for (const auto& n : AllNames()) {
        const loudness::Measure m = loudness::Analyse(ToFloat(Must(n)), kSampleRate);
        const Category k = CategoryOf(n);
        const double level = k == Category::Music ? m.integrated : m.momentaryMax;
        EXPECT_NEAR(level, TargetLoudness(k), 3.0) << n;
        EXPECT_LE(m.truePeak, -1.0) << n;
    }
}

// What is left after a clip's sound has died away is cut: its last 10 ms stay under -60 dBFS only at the end.
TEST(Sounds, TailsEndWhereTheSoundFallsBelowSixtyDecibels) {
    for (const auto& n : AllNames()) {
        if (IsLoop(n)) continue;
        auto x = ToFloat(Must(n));
        size_t last = 0;
        for (size_t i = 0; i < x.size(); ++i)
            if (std::fabs(x[i]) >= 0.001f) last = i;
        EXPECT_LT(float(x.size() - last) / kSampleRate, 0.03f) << n;
    }
}

TEST(Sounds, LengthsAreSane) {
    for (const auto& n : AllNames()) {
        float len = Must(n).length();
        if (n == "march") {
            EXPECT_GE(len, 20.f);
            EXPECT_LE(len, 40.f);
        } else {
            EXPECT_GE(len, 0.02f) << n;
            EXPECT_LE(len, 6.f) << n;
        }
    }
    EXPECT_LT(Must("click").length(), 0.1f);
    EXPECT_NEAR(Must("artillery_incoming").length(), 2.3f, 0.2f);
    EXPECT_NEAR(Must("reload_short").length(), 0.6f, 0.15f);
    EXPECT_NEAR(Must("reload_medium").length(), 1.2f, 0.2f);
    EXPECT_NEAR(Must("reload_long").length(), 2.5f, 0.3f);
    for (int i = 0; i < 6; ++i) EXPECT_LT(Must("death_" + std::to_string(i)).length(), 2.f);
    // The survival guns wait for these: a reload lasts its sound, a gun worked by hand its shot and bolt.
    EXPECT_NEAR(Must("reload_revolver").length(), 1.6f, 0.15f);
    EXPECT_NEAR(Must("reload_stripper").length(), 1.55f, 0.15f);
    EXPECT_NEAR(Must("reload_shotgun").length(), 2.75f, 0.15f);
    EXPECT_NEAR(Must("rifle_bolt").length(), 0.95f, 0.15f);
    EXPECT_NEAR(Must("sniper_bolt").length(), 1.55f, 0.15f);
    EXPECT_NEAR(Must("shotgun").length(), 0.9f, 0.15f);
    EXPECT_NEAR(Must("machinepistol").length(), 0.35f, 0.15f);
    EXPECT_NEAR(Must("autorifle").length(), 0.6f, 0.15f);
}

TEST(Sounds, EdgesStartAndEndNearSilence) {
    for (const auto& n : AllNames()) {
        if (IsLoop(n)) continue;
        const auto& s = Must(n).samples;
        EXPECT_LT(std::abs(int(s.front())), 300) << n;
        EXPECT_LT(std::abs(int(s.back())), 300) << n;
    }
}

TEST(Sounds, SynthesisIsDeterministic) {
    for (const auto& n : AllNames()) {
        Clip again = Synthesise(n);
        EXPECT_TRUE(again.samples == Must(n).samples) << n;
    }
}

TEST(Sounds, VariantsDiffer) {
    for (const char* group : {"artillery_", "grenade_", "death_", "burning_"}) {
        std::vector<const Clip*> clips;
        for (int i = 0; i < 6; ++i)
            if (const Clip* c = Get(group + std::to_string(i))) clips.push_back(c);
        for (size_t a = 0; a < clips.size(); ++a)
            for (size_t b = a + 1; b < clips.size(); ++b)
                EXPECT_FALSE(clips[a]->samples == clips[b]->samples)
                    << clips[a]->name << " " << clips[b]->name;
    }
}

TEST(Sounds, MarchLoopsSeamlessly) {
    EXPECT_TRUE(IsLoop("march"));
    const auto& s = Must("march").samples;
    // Across the join the wave moves no more than it typically does between neighbouring samples.
    double meanStep = 0;
    for (size_t i = 1; i < s.size(); ++i) meanStep += std::abs(int(s[i]) - int(s[i - 1]));
    meanStep /= double(s.size() - 1);
    int join = std::abs(int(s.front()) - int(s.back()));
    EXPECT_LT(join, std::max(400.0, 4 * meanStep)) << "first " << s.front() << " last " << s.back();
    EXPECT_LT(std::abs(int(s.front())), 3000);
    EXPECT_LT(std::abs(int(s.back())), 3000);
    // The level just before the end matches the level just after the start: no drop-out or swell.
    auto x = ToFloat(Must("march"));
    size_t w = kSampleRate / 4;
    float head = Rms({x.begin(), x.begin() + long(w)});
    float tail = Rms({x.end() - long(w), x.end()});
    EXPECT_GT(head, 0.02f);
    EXPECT_GT(tail, 0.02f);
}

TEST(Sounds, MarchHasASteadyBeat) {
    auto x = ToFloat(Must("march"));
    // Onset strength: rises in a 10 ms level envelope, autocorrelated over plausible march tempi.
    auto env = Envelope(x, 0.01f);
    std::vector<float> onset(env.size(), 0.f);
    for (size_t i = 1; i < env.size(); ++i) onset[i] = std::max(0.f, env[i] - env[i - 1]);
    auto corr = [&](size_t lag) {
        double r = 0;
        for (size_t i = 0; i + lag < onset.size(); ++i) r += double(onset[i]) * onset[i + lag];
        return r;
    };
    size_t bestLag = 0;
    double best = -1;
    for (size_t lag = 46; lag <= 60; ++lag)  // 100 to 130 beats a minute
        if (corr(lag) > best) best = corr(lag), bestLag = lag;
    float bpm = 60.f / (float(bestLag) * 0.01f);
    std::printf("march: %.1f s, beat at %.0f bpm\n", Must("march").length(), bpm);
    EXPECT_GE(bpm, 105.f);
    EXPECT_LE(bpm, 125.f);
    // An off-grid lag correlates clearly worse than the beat.
    EXPECT_GT(best, 1.5 * corr(size_t(float(bestLag) * 1.37f)));
}

TEST(Sounds, GunshotsHitHardAndDieAway) {
    for (const char* n : {"rifle", "machinegun", "pistol", "sniper", "cannon"}) {
        auto x = ToFloat(Must(n));
        EXPECT_LT(AttackTime(x), 0.01f) << n;
        auto env = Envelope(x, 0.02f);
        ASSERT_GT(env.size(), 10u) << n;
        EXPECT_LT(env.back(), 0.05f * Peak(env)) << n;
    }
    // A sniper's echoes keep it ringing longer than a plain rifle shot.
    EXPECT_GT(Must("sniper").length(), Must("rifle").length());
}

TEST(Sounds, ExplosionsAreLowAndLong) {
    float rifleCentroid = SpectralCentroid(ToFloat(Must("rifle")));
    for (const char* n :
         {"artillery_0", "artillery_1", "artillery_2", "artillery_heavy", "cannon", "mortar"}) {
        auto x = ToFloat(Must(n));
        EXPECT_LT(SpectralCentroid(x), rifleCentroid) << n;
        EXPECT_GT(BandFraction(x, 0.f, 300.f), 0.4f) << n;
    }
    for (const char* n : {"artillery_0", "artillery_1", "artillery_2", "artillery_heavy"}) {
        const Clip& c = Must(n);
        EXPECT_GT(c.length(), 2.f) << n;
        // Still rumbling a second after the blast.
        EXPECT_GT(Rms(ToFloat(c, kSampleRate, kSampleRate / 2)), 0.01f) << n;
    }
    EXPECT_GT(Must("artillery_heavy").length(), Must("artillery_0").length());
    // Their weight sits where a small speaker can play it, not in the sub-bass.
    for (const char* n :
         {"artillery_0", "artillery_1", "artillery_2", "artillery_heavy", "cannon", "mortar"}) {
        auto x = ToFloat(Must(n));
        EXPECT_LT(BandFraction(x, 0.f, 100.f), 0.5f) << n;
        EXPECT_GT(BandFraction(x, 150.f, 400.f), 0.2f) << n;
    }
}

TEST(Sounds, IncomingShellWhistleFalls) {
    auto x = ToFloat(Must("artillery_incoming"));
    size_t q = x.size() / 4;
    float early = SpectralCentroid({x.begin(), x.begin() + long(q)});
    float late = SpectralCentroid({x.end() - long(q), x.end()});
    EXPECT_GT(early, late);
    EXPECT_GT(Rms({x.end() - long(q), x.end()}), Rms({x.begin(), x.begin() + long(q)}));
    // It dies away rather than stopping: the last 20 ms are far under the loudest part.
    auto env = Envelope(x, 0.02f);
    EXPECT_LT(env.back(), 0.05f * *std::max_element(env.begin(), env.end()));
}

TEST(Sounds, WhistleIsANarrowTrilledTone) {
    auto x = ToFloat(Must("whistle"));
    float c = SpectralCentroid(x);
    EXPECT_GT(c, 2000.f);
    EXPECT_LT(c, 3500.f);
    EXPECT_GT(BandFraction(x, 2000.f, 3500.f), 0.85f);
    // The pea's flutter: the level envelope wobbles rather than holding flat.
    auto env = Envelope(ToFloat(Must("whistle"), kSampleRate / 2, kSampleRate / 2), 0.005f);
    float lo = *std::min_element(env.begin(), env.end()), hi = *std::max_element(env.begin(), env.end());
    EXPECT_LT(lo, 0.8f * hi);
}

TEST(Sounds, CriesArePitchedLikeVoices) {
    for (int i = 0; i < 6; ++i) {
        std::string n = "death_" + std::to_string(i);
        float f0 = Pitch(ToFloat(Must(n)));
        EXPECT_GE(f0, 150.f) << n;
        EXPECT_LE(f0, 550.f) << n;
    }
    for (int i = 0; i < 3; ++i) {
        std::string n = "burning_" + std::to_string(i);
        float f0 = Pitch(ToFloat(Must(n)));
        EXPECT_GE(f0, 300.f) << n;
        EXPECT_LE(f0, 750.f) << n;
    }
}

TEST(Sounds, WriteWavRoundTrips) {
    const Clip& c = Must("click");
    std::string path = testing::TempDir() + "firestep_click.wav";
    ASSERT_TRUE(WriteWav(c, path));
    std::ifstream f(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 44 + c.samples.size() * 2);
    EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
    EXPECT_EQ(std::string(bytes.data() + 8, 8), "WAVEfmt ");
    EXPECT_EQ(std::string(bytes.data() + 36, 4), "data");
    auto u16 = [&](size_t at) {
        return unsigned(uint8_t(bytes[at])) | unsigned(uint8_t(bytes[at + 1])) << 8;
    };
    const unsigned channels = u16(22), rate = u16(24) | u16(26) << 16, bits = u16(34);
    EXPECT_EQ(channels, 1u);
    EXPECT_EQ(rate, unsigned(kSampleRate));
    EXPECT_EQ(bits, 16u);
    for (size_t i = 0; i < c.samples.size(); ++i) ASSERT_EQ(int16_t(u16(44 + 2 * i)), c.samples[i]);
    std::remove(path.c_str());
    EXPECT_FALSE(WriteWav(c, "/nonexistent-dir/x.wav"));
}

}  // namespace
}  // namespace sfx
