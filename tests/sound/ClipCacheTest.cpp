// The clip cache: a whole entry of this synthesiser is used as it is; a damaged, cut or stale one is
// remade and replaced, never played.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "sound/ClipCache.h"
#include "sound/Sounds.h"

namespace sfx {
namespace {

// Exercises the clip cache through real files in a temporary folder, which the fixture wipes
// before and after each of its tests. Entries are planted with Write, in some cases spoiled on
// disk, and then fetched through MakeClip, whose samples tell a cached entry from a fresh
// synthesis. The last test uses no folder: it changes environment variables and compares the cache
// path derived from them.
class ClipCacheTest : public testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        dir = testing::TempDir() + "firestep-clip-cache-" +
              testing::UnitTest::GetInstance()->current_test_info()->name();
        // A run that died before TearDown may have left entries under this same name.
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Bytes(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    void Put(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
};

TEST_F(ClipCacheTest, AFreshEntryIsUsedAsItIs) {
    // An entry whose samples no synthesis would give: if they come back, the cache was read.
    const std::vector<int16_t> planted = {1, -2, 3, -4, 5};
    ClipCache(dir, SynthesiserVersion()).Write("click", kSampleRate, planted);
    EXPECT_EQ(MakeClip("click", dir).samples, planted);
    std::vector<int16_t> read;
    EXPECT_TRUE(ClipCache(dir, SynthesiserVersion()).Read("click", kSampleRate, read));
    EXPECT_EQ(read, planted);
}

TEST_F(ClipCacheTest, AMissingDamagedCutOrStaleEntryIsRemadeAndReplaced) {
    const Clip fresh = Synthesise("click");
    const ClipCache cache(dir, SynthesiserVersion());
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> spoil;
    };
    const std::vector<Case> cases = {
        {"missing", [](const std::string& p) { std::filesystem::remove(p); }},
        {"a sample flipped",
         [&](const std::string& p) {
             std::string b = Bytes(p);
             // One bit changes and the length stays the same, so a size check alone cannot catch
             // this case.
             b[b.size() - 3] ^= 0x40;
             Put(p, b);
         }},
        {"cut short", [&](const std::string& p) { Put(p, Bytes(p).substr(0, Bytes(p).size() - 2)); }},
        {"empty", [&](const std::string& p) { Put(p, ""); }},
        {"not a cache file", [&](const std::string& p) { Put(p, "RIFF....WAVEfmt "); }},
        {"made by another synthesiser",
         [&](const std::string&) {
             // Ignores the path and writes through a cache of its own, so the entry is well formed
             // and differs in version, not by damage.
             ClipCache(dir, "other-version").Write("click", kSampleRate, {7, 7, 7});
         }},
        {"made at another rate",
         [&](const std::string&) {
             cache.Write("click", 22050, {7, 7, 7});
         }},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir);
        // Each case starts from a valid entry in an empty folder, so the entry remade for the
        // previous case cannot satisfy this one.
        cache.Write("click", kSampleRate, {9, 9, 9, 9});
        c.spoil(cache.PathOf("click"));
        std::vector<int16_t> none;
        // Must run before MakeClip, which replaces the spoiled entry and would make this read
        // succeed.
        EXPECT_FALSE(cache.Read("click", kSampleRate, none)) << c.what;
        EXPECT_EQ(MakeClip("click", dir).samples, fresh.samples) << c.what;
        // The remade clip replaced the entry, so the next start reads it.
        std::vector<int16_t> read;
        EXPECT_TRUE(cache.Read("click", kSampleRate, read)) << c.what;
        EXPECT_EQ(read, fresh.samples) << c.what;
    }
}

TEST_F(ClipCacheTest, NoFolderOrAnUnwritableOneStillGivesTheClip) {
    EXPECT_EQ(MakeClip("click", "").samples, Synthesise("click").samples);
    // On Linux, /proc takes no new directories, even from root, so the write fails whoever runs
    // the test.
    EXPECT_EQ(MakeClip("click", "/proc/firestep-no-such-place").samples, Synthesise("click").samples);
    EXPECT_TRUE(MakeClip("kazoo", dir).samples.empty());
}

TEST(ClipCacheDir, FollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string want;
    };
    // An empty or relative XDG value counts as unset and falls back to HOME; with neither set the
    // result is the empty string.
    const Case cases[] = {
        {"/xdg", "/home/u", "/xdg/firestep/sound"},
        {nullptr, "/home/u", "/home/u/.cache/firestep/sound"},
        {"", "/home/u", "/home/u/.cache/firestep/sound"},
        {"relative/xdg", "/home/u", "/home/u/.cache/firestep/sound"},
        {nullptr, nullptr, ""},
    };
    const char* oldXdg = std::getenv("XDG_CACHE_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied because setenv and unsetenv may invalidate what getenv returned; afterwards the old
    // pointers only tell set from unset.
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    for (const Case& c : cases) {
        c.xdg ? setenv("XDG_CACHE_HOME", c.xdg, 1) : unsetenv("XDG_CACHE_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(DefaultCacheDir(), c.want) << (c.xdg ? c.xdg : "(unset)");
    }
    // Reached even after a mismatch, since EXPECT_EQ does not leave the test, so later tests in
    // this process see the original environment.
    oldXdg ? setenv("XDG_CACHE_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_CACHE_HOME");
    oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
}  // namespace sfx
