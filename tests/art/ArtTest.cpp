// Tests for the generated art: every listed sprite and clip exists, draws sanely and draws the same every
// time.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "art/Art.h"
#include "art/Draw.h"

namespace {

// Checks the generated art by name and by pixel: the catalogue's names are looked up, their images
// fetched, and the raw bytes measured for size, coverage, stance and differences between armies.
// Images are rows of four-byte pixels from the top down, so the pixel at x, y starts at (y * width
// + x) * 4 and its opacity is the fourth byte, which is why the loops here begin at or add 3. A
// pixel counts as drawn as soon as its opacity is above zero, however faint.
int OpaqueCount(const art::Image& img) {
    int n = 0;
    for (size_t i = 3; i < img.rgba.size(); i += 4) n += img.rgba[i] > 0;
    return n;
}

// Accepts a drawn pixel in either of the last two rows, so feet may end one pixel above the edge.
// The image has to be at least two pixels high, or the row index would start below zero.
bool BottomRowTouched(const art::Image& img) {
    for (int x = 0; x < img.w; ++x)
        for (int y = img.h - 2; y < img.h; ++y)
            if (img.rgba[(size_t(y) * img.w + x) * 4 + 3]) return true;
    return false;
}

TEST(Art, EveryListedSpriteDrawsSomethingSane) {
    std::vector<std::string> names = art::AllSpriteNames();
    std::set<std::string> unique(names.begin(), names.end());
    // A set drops repeats, so equal sizes mean that no name is listed twice.
    EXPECT_EQ(unique.size(), names.size());
    for (const std::string& n : names) {
        const art::SpriteDef* s = art::GetSprite(n);
        // These two stop the test instead of just recording a failure, because the lines below
        // read through both pointers.
        ASSERT_NE(s, nullptr) << n;
        ASSERT_NE(s->image, nullptr) << n;
        EXPECT_EQ(s->name, n);
        const art::Image& img = *s->image;
        EXPECT_GT(img.w, 0) << n;
        EXPECT_GT(img.h, 0) << n;
        EXPECT_LE(img.w, 512) << n;
        EXPECT_LE(img.h, 512) << n;
        // Four bytes for each pixel and nothing over: a 10 by 20 image must hold 800. The pixel
        // loops of the other tests index the buffer by width and height and rely on this.
        ASSERT_EQ(img.rgba.size(), size_t(img.w) * img.h * 4) << n;
        EXPECT_GT(OpaqueCount(img), 0) << n;
        EXPECT_GT(s->pixelsPerUnit, 0) << n;
        // The pivot is a fraction of the image's size, not a pixel position, so 0 and 1 are its
        // edges.
        EXPECT_TRUE(s->pivotX >= 0 && s->pivotX <= 1 && s->pivotY >= 0 && s->pivotY <= 1) << n;
        // The addresses are compared, not the contents: a second request must return the very same
        // object.
        EXPECT_EQ(art::GetSprite(n), s) << "cached once: " << n;
    }
    EXPECT_EQ(art::GetSprite("soldier/nobody/rifleman/idle/0"), nullptr);
    EXPECT_EQ(art::GetImage("no/such/sprite"), nullptr);
}

TEST(Art, TheGameFindsItsSpritesByTheseNames) {
    std::vector<std::string> all = art::AllSpriteNames();
    std::set<std::string> have(all.begin(), all.end());
    // The list is written out by hand instead of being built from the catalogue, so renaming or
    // dropping a sprite there fails here. Only the listing is checked; drawing each listed sprite
    // is the first test's work.
    std::vector<std::string> want;
    for (const char* a : {"british", "french", "russian", "redarmy", "american", "italian", "whitearmy",
                          "german", "ottoman", "austrian"}) {
        for (const char* v :
             {"corpse/%/dead", "corpse/%/gassed", "corpse/%/retreat", "corpse/%/charred", "tank/%",
              "tank/%/wreck", "truck/%", "truck/%/wreck", "bunker/%", "bunker/%/wreck", "bunker/%/damage/0",
              "bunker/%/damage/3", "flag/%", "burning/%/run/3", "soldier/%/rifleman/run/0",
              "soldier/%/mortar/shoot/0", "soldier/%/sentry/walk/0"}) {
            std::string s = v;
            // Each pattern needs its one "%", since replacing at a position that was not found
            // throws. "corpse/%/dead" becomes "corpse/british/dead", and 10 armies with 17
            // patterns give 170 names.
            s.replace(s.find('%'), 1, a);
            want.push_back(s);
        }
    }
    for (const char* t : {"mud", "grass", "snow", "desert"})
        for (const char* f : {"ground/", "sky/", "background/", "trench/"})
            want.push_back(std::string(f) + t);
    for (const char* n : {"sandbags",
                          "duckboard",
                          "wire",
                          "crater/0",
                          "crater/1",
                          "crater/2",
                          "target",
                          "gassymbol",
                          "marker/arrow",
                          "ui/panel",
                          "ui/button",
                          "ui/button_pressed",
                          "ui/button_disabled",
                          "ui/white",
                          "ui/circle",
                          "ui/icon/lock",
                          "ui/icon/attack",
                          "ui/icon/retreat",
                          "ui/icon/sound_on",
                          "ui/icon/sound_off",
                          "ui/icon/music_on",
                          "ui/icon/music_off",
                          "ui/icon/pause",
                          "ui/icon/star",
                          "ui/icon/star_empty",
                          "ui/icon/like",
                          "ui/icon/coin",
                          "particle/smoke",
                          "particle/spark",
                          "particle/dirt",
                          "particle/flame",
                          "particle/gas",
                          "particle/rain",
                          "particle/snow",
                          "particle/sand"})
        want.push_back(n);
    for (const char* k :
         {"rifleman", "assault", "machinegunner", "special", "tank", "artillery", "gas", "sentry", "oneshot"})
        want.push_back(std::string("ui/buy/") + k);
    // A missing name is recorded and the loop goes on, so one run reports all of them.
    for (const std::string& n : want) EXPECT_TRUE(have.count(n)) << n;
}

TEST(Art, AnimationSetsHaveTheirClipsAndFramesExist) {
    std::vector<std::string> sets = art::AllAnimationSets();
    // Each army has one set for each kind of soldier and one more for its burning man: 2 armies
    // with 3 kinds would make 2 * (3 + 1) = 8.
    EXPECT_EQ(sets.size(), art::ArmyIds().size() * (art::SoldierKinds().size() + 1));
    for (const std::string& set : sets) {
        std::vector<art::ClipDef> clips = art::AnimationSet(set);
        ASSERT_FALSE(clips.empty()) << set;
        std::set<std::string> names;
        // Minus one means that no frame has been measured yet. The pair starts afresh for each
        // set, so sizes may differ between sets but not between the clips of one set.
        int w = -1, h = -1;
        for (const art::ClipDef& c : clips) {
            names.insert(c.name);
            EXPECT_FALSE(c.frames.empty()) << set << " " << c.name;
            EXPECT_GT(c.fps, 0) << set;
            for (const std::string& f : c.frames) {
                const art::SpriteDef* s = art::GetSprite(f);
                ASSERT_NE(s, nullptr) << f;
                if (w < 0) w = s->image->w, h = s->image->h;
                EXPECT_EQ(s->image->w, w) << "frames of a set share a size so the pivot holds: " << f;
                EXPECT_EQ(s->image->h, h) << f;
            }
        }
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the name begins with "burning/". Such a set needs no more than its run clip and skips
        // the soldier's checks.
        if (set.rfind("burning/", 0) == 0) {
            EXPECT_TRUE(names.count("run")) << set;
            continue;
        }
        for (const char* c : {"idle", "run", "shoot"}) EXPECT_TRUE(names.count(c)) << set << " " << c;
        if (set.find("/assault") != std::string::npos) {
            EXPECT_TRUE(names.count("attack") && names.count("throw")) << set;
        }
        if (set.find("/sentry") != std::string::npos) {
            EXPECT_TRUE(names.count("walk") && names.count("shootwalk")) << set;
        }
    }
    // An unknown set comes back empty, which a caller can test before it picks a clip.
    EXPECT_TRUE(art::AnimationSet("soldier/british/nobody").empty());
}

TEST(Art, SameNameSamePixels) {
    // Drawing again from scratch must reproduce the cached pixels exactly.
    auto same = [](const art::Sprite& s, const std::string& name) {
        art::Image img = s.canvas.ToImage();
        auto cached = art::GetImage(name);
        ASSERT_NE(cached, nullptr) << name;
        EXPECT_EQ(img.rgba, cached->rgba) << name;
    };
    same(art::DrawSoldier("german", "rifleman", "run", 2), "soldier/german/rifleman/run/2");
    same(art::DrawSoldier("british", "mortar", "shoot", 1), "soldier/british/mortar/shoot/1");
    same(art::DrawCorpse("french", "charred"), "corpse/french/charred");
    same(art::DrawBurning("ottoman", 1), "burning/ottoman/run/1");
    same(art::DrawGround("mud"), "ground/mud");
    same(art::DrawBackground("snow"), "background/snow");
    same(art::DrawTank("british", true), "tank/british/wreck");
    same(art::DrawUi("particle/smoke"), "particle/smoke");
}

TEST(Art, SoldiersStandOnTheirPivotAndFaceRight) {
    for (const std::string& a : art::ArmyIds()) {
        for (const std::string& k : art::SoldierKinds()) {
            const art::SpriteDef* idle = art::GetSprite("soldier/" + a + "/" + k + "/idle/0");
            ASSERT_NE(idle, nullptr);
            // Zero is the image's lower edge, so a soldier placed at ground height stands on it
            // only if his feet reach the bottom rows, which the next check makes sure of.
            EXPECT_EQ(idle->pivotY, 0.0f);
            EXPECT_TRUE(BottomRowTouched(*idle->image)) << a << " " << k << ": feet on the pivot line";
            // Soldiers stand about 1.2 world units tall.
            const art::Image& img = *idle->image;
            // The scan goes from the bottom row up and overwrites the value at each row with a
            // drawn pixel, so it ends at the highest one. With a height of 64, a top row of 10 and
            // 45 pixels to a unit, the figure is 54 / 45 = 1.2 units tall. A blank image leaves
            // the value at the height and fails as 0 units.
            int top = img.h;
            for (int y = img.h - 1; y >= 0; --y)
                for (int x = 0; x < img.w; ++x)
                    if (img.rgba[(size_t(y) * img.w + x) * 4 + 3]) top = y;
            float tall = (img.h - top) / idle->pixelsPerUnit;
            EXPECT_GT(tall, 0.9f) << a << " " << k;
            EXPECT_LT(tall, 1.6f) << a << " " << k;
        }
        // The weapon points right when aiming: most of the width right of the pivot.
        const art::Image& aim = *art::GetImage("soldier/" + a + "/rifleman/shoot/0");
        // Only the rightmost drawn column counts here, not how much is drawn on that side. It must
        // lie beyond three quarters of the width in whole numbers: for a width of 50 the bound is
        // 37, so column 38 is the first that passes.
        int right = 0;
        for (int y = 0; y < aim.h; ++y)
            for (int x = 0; x < aim.w; ++x)
                if (aim.rgba[(size_t(y) * aim.w + x) * 4 + 3]) right = std::max(right, x);
        EXPECT_GT(right, aim.w * 3 / 4) << a;
    }
}

TEST(Art, ArmiesLookDifferent) {
    std::vector<std::string> armies = art::ArmyIds();
    for (size_t i = 0; i < armies.size(); ++i) {
        // Starting after i compares each pair once and never an army with itself; 4 armies would
        // give 6 comparisons.
        for (size_t j = i + 1; j < armies.size(); ++j) {
            auto a = art::GetImage("soldier/" + armies[i] + "/rifleman/idle/0");
            auto b = art::GetImage("soldier/" + armies[j] + "/rifleman/idle/0");
            // The loop below walks both buffers with one index that is bounded by the first, so
            // unequal sizes have to stop the test before it.
            ASSERT_EQ(a->rgba.size(), b->rgba.size());
            int differ = 0;
            for (size_t p = 0; p < a->rgba.size(); p += 4) {
                int d = 0;
                for (int c = 0; c < 4; ++c) d += std::abs(int(a->rgba[p + c]) - int(b->rgba[p + c]));
                // The differences of the four channels are added up and must exceed 40 for the
                // pixel to count: 15 + 15 + 10 + 0 does not, one step more does. Slight shading is
                // ignored this way, and at least 61 pixels must differ clearly for two armies to
                // be told apart.
                differ += d > 40;
            }
            EXPECT_GT(differ, 60) << armies[i] << " vs " << armies[j];
        }
    }
}

}  // namespace
