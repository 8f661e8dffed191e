// The game's programs look sprites and clips up in the generated art and sound.
#include <gtest/gtest.h>

#include <string>

#include "art/Art.h"
#include "platform/Assets.h"
#include "sound/Sounds.h"

namespace {

TEST(GeneratedAssets, NamesAreAnsweredByTheGeneratedArtAndSound) {
    for (const char* name : {"ui/white", "flag/british", "soldier/german/rifleman/idle/0"}) {
        EXPECT_NE(SpriteNamed(name), nullptr) << name;
        EXPECT_EQ(SpriteNamed(name), art::GetSprite(name)) << name;
    }
    const std::string clip = sfx::AllNames().front();
    ASSERT_NE(ClipNamed(clip), nullptr) << clip;
    EXPECT_EQ(ClipNamed(clip), sfx::Get(clip));
    EXPECT_EQ(ClipNamed(clip)->sampleRate, kClipSampleRate);
    EXPECT_EQ(SpriteNamed("no/such/sprite"), nullptr);
    EXPECT_EQ(ClipNamed("no-such-clip"), nullptr);
}

}  // namespace
