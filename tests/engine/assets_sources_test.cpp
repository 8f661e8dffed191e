// Sprite and clip sources: names are asked of each installed source in order, and the first answer wins.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/Assets.h"

namespace {

// Checks how a name is resolved to a sprite or a clip through the installed sources. Two small
// sources backed by maps hand out pointers to their own entries, so comparing addresses shows
// which source answered. The installed sources are shared by the whole program, so the fixture
// clears them before and after each case.
class MapSprites : public SpriteSource {
public:
    std::map<std::string, SpriteData> sprites;
    int asked = 0;
    Sprite FindSprite(const std::string& name) override {
        // Counted before the search, so a name this source does not know counts as well.
        ++asked;
        auto it = sprites.find(name);
        // A std::map does not move its entries when others are added, so this pointer holds until
        // the entry itself is erased.
        return it == sprites.end() ? nullptr : &it->second;
    }
};

class MapClips : public AudioClipSource {
public:
    std::map<std::string, AudioClipData> clips;
    AudioClip FindClip(const std::string& name) override {
        auto it = clips.find(name);
        return it == clips.end() ? nullptr : &it->second;
    }
};

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override { Assets::RemoveAllSources(); }
    void TearDown() override { Assets::RemoveAllSources(); }
};

TEST_F(AssetsTest, TheFirstInstalledSourceThatKnowsANameAnswers) {
    auto files = std::make_shared<MapSprites>();
    files->sprites["flag"].pixelsPerUnit = 16;
    auto generated = std::make_shared<MapSprites>();
    generated->sprites["flag"].pixelsPerUnit = 30;
    generated->sprites["tank"].pixelsPerUnit = 30;
    EXPECT_EQ(SpriteNamed("flag"), nullptr) << "no source installed";
    Assets::InstallSpriteSource(files);
    Assets::InstallSpriteSource(generated);
    Assets::InstallSpriteSource(nullptr);  // ignored

    struct Case {
        const char* name;
        Sprite expected;
    };
    // Both sources know "flag", and the one installed first must win. Only the second knows
    // "tank", so the search has to go on past a miss.
    for (const Case& c : {Case{"flag", &files->sprites["flag"]}, Case{"tank", &generated->sprites["tank"]},
                          Case{"nothing", nullptr}})
        EXPECT_EQ(SpriteNamed(c.name), c.expected) << c.name;
    // The look-ups above already reached this source, so the count starts again from zero.
    generated->asked = 0;
    SpriteNamed("flag");
    EXPECT_EQ(generated->asked, 0) << "a later source is not asked once an earlier one answered";

    Assets::RemoveAllSources();
    EXPECT_EQ(SpriteNamed("tank"), nullptr);
}

TEST_F(AssetsTest, ClipsComeFromClipSourcesOnly) {
    auto clips = std::make_shared<MapClips>();
    // 22050 samples at 22050 per second give the length of 1.0 expected below.
    clips->clips["bang"].samples.assign(22050, 0);
    clips->clips["bang"].sampleRate = 22050;
    auto sprites = std::make_shared<MapSprites>();
    // The same name in a sprite source must not satisfy a clip look-up.
    sprites->sprites["bang"] = {};
    Assets::InstallSpriteSource(sprites);
    EXPECT_EQ(ClipNamed("bang"), nullptr);
    Assets::InstallClipSource(clips);
    ASSERT_EQ(ClipNamed("bang"), &clips->clips["bang"]);
    EXPECT_FLOAT_EQ(ClipNamed("bang")->length(), 1.0f) << "length follows the clip's own rate";
    EXPECT_EQ(ClipNamed("hiss"), nullptr);
}

}  // namespace
