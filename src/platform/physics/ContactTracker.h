// Turns each step's set of touching pairs into Enter/Stay/Exit events, shared by every world.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeIds.h"

namespace phys {

// (lower id << 32) | higher id. Which of the two is lower is a coin toss, so no branch.
inline uint64_t PairKey(ShapeId a, ShapeId b) {
    const ShapeId swap = (a ^ b) & (0u - static_cast<ShapeId>(b < a));
    return (uint64_t{a ^ swap} << 32) | (b ^ swap);
}
inline ShapeId PairFirst(uint64_t key) {
    return static_cast<ShapeId>(key >> 32);
}
inline ShapeId PairSecond(uint64_t key) {
    return static_cast<ShapeId>(key);
}

class ContactTracker {
public:
    // A shape is going away: its user value is kept for the Exit events of the next Update.
    void Removed(ShapeId id, uint64_t user) { removed_.push_back({id, user}); }

    // pairs: this step's touching pairs (PairKey, each once, live ids only, any order); sorted in place
    // and then kept, so it comes back holding last step's pairs. slotCapacity: IdPool::Capacity().
    // userOf(id) gives a live shape's user value. Replaces out with the events: Enter first, then Stay,
    // then Exit, each by (a, b).
    template <class UserOf>
    void Update(std::vector<uint64_t>& pairs, uint32_t slotCapacity, const UserOf& userOf,
                std::vector<ContactEvent>& out) {
        SortPairs(pairs, slotCapacity);
        std::sort(removed_.begin(), removed_.end(), [](const Gone& x, const Gone& y) { return x.id < y.id; });
        const Counts n = Count(pairs);
        out.resize(pairs.size() + n.exited);
        ContactEvent* enter = out.data();
        ContactEvent* stay = enter + n.entered;
        ContactEvent* exit = enter + pairs.size();
        auto event = [&](ContactKind kind, uint64_t key, auto user) {
            const ShapeId a = PairFirst(key), b = PairSecond(key);
            return ContactEvent{kind, a, b, user(a), user(b)};
        };
        // Only an Exit can name a removed shape: it was in last step's pairs and is gone now.
        auto exitUser = [&](ShapeId id) {
            auto it = std::lower_bound(removed_.begin(), removed_.end(), id,
                                       [](const Gone& g, ShapeId v) { return g.id < v; });
            return it != removed_.end() && it->id == id ? it->user : userOf(id);
        };
        const std::vector<uint64_t>& cur = pairs;
        for (size_t i = 0, j = 0; i < cur.size() || j < prev_.size();) {
            if (j == prev_.size() || (i < cur.size() && cur[i] < prev_[j])) {
                *enter++ = event(ContactKind::Enter, cur[i++], userOf);
            } else if (i == cur.size() || prev_[j] < cur[i]) {
                *exit++ = event(ContactKind::Exit, prev_[j++], exitUser);
            } else {
                *stay++ = event(ContactKind::Stay, cur[i], userOf);
                ++i, ++j;
            }
        }
        prev_.swap(pairs);
        removed_.clear();
    }

private:
    struct Gone {
        ShapeId id;
        uint64_t user;
    };
    struct Counts {
        size_t entered, exited;
    };
    void SortPairs(std::vector<uint64_t>& pairs, uint32_t slotCapacity);
    Counts Count(const std::vector<uint64_t>& cur) const;

    std::vector<uint64_t> prev_;  // last step's pairs, sorted
    std::vector<Gone> removed_;
    std::vector<uint32_t> countsA_, countsB_;
    std::vector<uint64_t> scratch_;
};

}  // namespace phys
