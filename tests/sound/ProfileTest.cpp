// Prints a measured profile of every clip, and writes WAVs when FIRESTEP_SOUND_DUMP names a folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "sound/Analysis.h"
#include "sound/Sounds.h"

namespace sfx {
namespace {

using namespace analysis;

// Sound design is checked by eye here: a line per clip makes regressions in character easy to spot.
TEST(SoundProfile, PrintsEveryClip) {
    const char* dump = std::getenv("FIRESTEP_SOUND_DUMP");
    std::printf("%-20s %7s %6s %6s %8s %9s %8s %7s\n", "clip", "len_s", "peak", "rms", "zcr_hz", "centroid",
                "attack", "f0");
    for (const auto& n : AllNames()) {
        const Clip* c = Get(n);
        ASSERT_NE(c, nullptr);
        // The opening seconds say enough about a long clip and keep Debug runs short.
        auto x = ToFloat(*c, 0, 8 * kSampleRate);
        std::printf("%-20s %7.3f %6.3f %6.3f %8.0f %9.0f %8.4f %7.0f\n", n.c_str(), c->length(), Peak(x),
                    Rms(x), ZeroCrossingRate(x), SpectralCentroid(x), AttackTime(x), Pitch(x));
        if (dump) {
            EXPECT_TRUE(WriteWav(*c, std::string(dump) + "/" + n + ".wav")) << n;
        }
    }
}

}  // namespace
}  // namespace sfx
