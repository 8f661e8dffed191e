// The sound tests read the clips from this build's test cache: a test program then synthesises only what
// an earlier one has not, and the tests that check synthesis itself call it directly.
#include <gtest/gtest.h>

#include "sound/Sounds.h"

namespace {
class CachedClips : public testing::Environment {
public:
    void SetUp() override { sfx::UseCache(FIRESTEP_TEST_CACHE "/firestep/sound"); }
};
[[maybe_unused]] testing::Environment* const kCachedClips =
    testing::AddGlobalTestEnvironment(new CachedClips);
}  // namespace
