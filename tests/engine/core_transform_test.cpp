// World placement through the hierarchy: what a read sees after changes anywhere above it, in any order.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "SceneFixture.h"

namespace {

::testing::AssertionResult Near(Vector2 got, Vector2 want) {
    // The tolerance is absolute and applies to each axis by itself, which absorbs the rounding of
    // the 90 degree rotation. A NaN on either axis fails the comparison and so counts as not near.
    if (std::abs(got.x - want.x) < 1e-5f && std::abs(got.y - want.y) < 1e-5f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << got.x << ", " << got.y << ") is not (" << want.x << ", " << want.y << ")";
}

// The four transforms are public because the changes in the table below are plain lambdas that
// reach them through a TransformTest reference.
class TransformTest : public SceneFixture {
public:
    // root (1,0) > mid (scaled 2, mirrored) > leaf (1,1); a second root (10,0) to move things under.
    Transform *root = nullptr, *mid = nullptr, *leaf = nullptr, *other = nullptr;
    void SetUp() override {
        SceneFixture::SetUp();
        root = Make("Root", {1, 0, 0})->transform();
        mid = scene->CreateObject("Mid", root)->transform();
        mid->SetLocalScale({-2, 2, 1});
        leaf = scene->CreateObject("Leaf", mid)->transform();
        leaf->SetLocalPosition({1, 1, 0});
        other = Make("Other", {10, 0, 0})->transform();
    }
};

// The name also becomes part of the test's name, so it must be unique in the list and hold no
// spaces or punctuation.
struct Change {
    std::string name;
    std::function<void(TransformTest&)> change;
    Vector2 leaf;  // the leaf's world position afterwards
};

// GoogleTest finds this by overload and prints the name in a failure, where it would otherwise
// dump the struct's bytes.
void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

class TransformChangeTest : public TransformTest, public ::testing::WithParamInterface<Change> {};

// Every read is made first, so each change lands on a cache that looks fresh; the read after it must not
// be served from that cache.
TEST_P(TransformChangeTest, AReadAfterAnyChangeAboveSeesIt) {
    for (Transform* t : {root, mid, leaf, other}) (void)t->position();
    // The start value: root's 1 plus leaf's 1 scaled by -2 gives x = -1, and 0 plus 1 scaled by 2
    // gives y = 2.
    ASSERT_TRUE(Near(leaf->position().xy(), {-1, 2}));
    GetParam().change(*this);
    EXPECT_TRUE(Near(leaf->position().xy(), GetParam().leaf));
    // And again, from the cache this read left.
    EXPECT_TRUE(Near(leaf->position().xy(), GetParam().leaf));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TransformChangeTest,
    ::testing::Values(
        Change{"RootMoved",
               [](TransformTest& f) {
                   // Mid has no offset of its own, so the leaf stays (-2, 2) from root: (2, 3)
                   // becomes (0, 5).
                   f.root->SetPosition({2, 3, 0});
               },
               {0, 5}},
        Change{"RootMovedTwiceMidReadBetween",
               [](TransformTest& f) {
                   // The read between the moves refreshes mid but not leaf, so the second move
                   // meets a fresh parent over a child not read since the first.
                   f.root->SetPosition({5, 0, 0});
                   (void)f.mid->position();
                   f.root->SetPosition({2, 3, 0});
               },
               {0, 5}},
        Change{"MidScaled",
               [](TransformTest& f) {
                   // Without scale and mirror the leaf's own (1, 1) is simply added to root's (1,
                   // 0).
                   f.mid->SetLocalScale({1, 1, 1});
               },
               {2, 1}},
        Change{"RootRotated", [](TransformTest& f) { f.root->SetRotation(90); }, {-1, -2}},
        Change{"LeafMoved",
               [](TransformTest& f) {
                   f.leaf->SetLocalPosition({0, 0, 0});
               },
               {1, 0}},
        Change{
            "MidMovedUnderAnotherRoot", [](TransformTest& f) { f.mid->SetParent(f.other, false); }, {8, 2}},
        Change{"MidMadeARoot", [](TransformTest& f) { f.mid->SetParent(nullptr, false); }, {-2, 2}},
        Change{"MidMovedUnderARootMovedBefore",
               [](TransformTest& f) {
                   // Passing false to SetParent keeps mid's local values, so mid lands on the new
                   // parent's origin and the leaf at 20 - 2 = 18. Other's position was already
                   // read at 10, and a stale one would give 8.
                   f.other->SetPosition({20, 0, 0});
                   f.mid->SetParent(f.other, false);
               },
               {18, 2}},
        Change{"LeafKeptWhereItWasUnderAnotherRoot",
               [](TransformTest& f) { f.leaf->SetParent(f.other, true); },
               {-1, 2}}),
    [](const ::testing::TestParamInfo<Change>& i) { return i.param.name; });

TEST_F(TransformTest, ACopyPlacesItsHierarchyWhereItWasPut) {
    (void)leaf->position();
    // Root's copy is put at (4, 4), so its leaf belongs at (4 - 2, 4 + 2). The original leaf was
    // read just before: a copy that answered from that cached place would say (-1, 2).
    GameObject* copy = scene->Instantiate(root->gameObject(), {4, 4, 0}, 0);
    Transform* copyLeaf = copy->transform()->Find("Mid/Leaf");
    ASSERT_NE(copyLeaf, nullptr);
    EXPECT_TRUE(Near(copyLeaf->position().xy(), {2, 6}));
    EXPECT_TRUE(Near(leaf->position().xy(), {-1, 2}));
}

}  // namespace
