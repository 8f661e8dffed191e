// Sorting each step's pairs and comparing them with the last step's.
#include "platform/physics/ContactTracker.h"

#include <algorithm>

namespace phys {

// Two counting passes, by the second id's slot and then (stably) by the first's: ids order as their slots
// do, so this sorts by (a, b) in linear time and without a single data-dependent branch. (Sorting each
// slot's few partners by comparison mispredicted so often that it cost more than a whole extra pass.)
void ContactTracker::SortPairs(std::vector<uint64_t>& pairs, uint32_t slotCapacity) {
    if (pairs.size() < 2) return;
    countsA_.assign(slotCapacity + 1, 0);
    countsB_.assign(slotCapacity + 1, 0);
    for (uint64_t key : pairs) {
        ++countsA_[IdPool::SlotOf(PairFirst(key)) + 1];
        ++countsB_[IdPool::SlotOf(PairSecond(key)) + 1];
    }
    for (uint32_t s = 1; s <= slotCapacity; ++s) {
        countsA_[s] += countsA_[s - 1];
        countsB_[s] += countsB_[s - 1];
    }
    scratch_.resize(pairs.size());
    for (uint64_t key : pairs) scratch_[countsB_[IdPool::SlotOf(PairSecond(key))]++] = key;
    for (uint64_t key : scratch_) pairs[countsA_[IdPool::SlotOf(PairFirst(key))]++] = key;
}

ContactTracker::Counts ContactTracker::Count(const std::vector<uint64_t>& cur) const {
    Counts n{0, 0};
    for (size_t i = 0, j = 0; i < cur.size() || j < prev_.size();) {
        if (j == prev_.size() || (i < cur.size() && cur[i] < prev_[j])) {
            ++n.entered, ++i;
        } else if (i == cur.size() || prev_[j] < cur[i]) {
            ++n.exited, ++j;
        } else {
            ++i, ++j;
        }
    }
    return n;
}

}  // namespace phys
