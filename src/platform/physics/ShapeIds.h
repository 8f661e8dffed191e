// Shape ids: a slot index with a generation, handed out the same way by every world.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace phys {

// An id is (slot + 1) << kGenerationBits | generation. The slot sits in the high bits so that ordering
// by id is ordering by slot, which lets pair lists be sorted by counting. The generation makes a stale id
// (its shape removed, the slot given to a new shape) miss instead of reaching the newcomer, and freed
// slots are reused oldest first so a slot's generation wraps only after thousands of reuses.
class IdPool {
public:
    static constexpr int kGenerationBits = 12;
    static constexpr uint32_t kGenerationMask = (1u << kGenerationBits) - 1;
    // Keeps every id below 0xFFFFFFFF, which the queries use as "none".
    static constexpr uint32_t kMaxSlots = (1u << (32 - kGenerationBits)) - 2;

    static uint32_t SlotOf(ShapeId id) { return (id >> kGenerationBits) - 1; }

    // A fresh id, or kNoShape when every slot is taken.
    ShapeId Acquire() {
        uint32_t slot;
        if (freeHead_ < free_.size()) {
            slot = free_[freeHead_++];
            if (freeHead_ == free_.size()) {
                free_.clear();
                freeHead_ = 0;
            } else if (freeHead_ > 64 && freeHead_ * 2 > free_.size()) {
                free_.erase(free_.begin(), free_.begin() + static_cast<std::ptrdiff_t>(freeHead_));
                freeHead_ = 0;
            }
        } else {
            if (generation_.size() >= kMaxSlots) return kNoShape;
            slot = static_cast<uint32_t>(generation_.size());
            generation_.push_back(0);
            live_.push_back(0);
        }
        live_[slot] = 1;
        return ((slot + 1) << kGenerationBits) | generation_[slot];
    }

    void Release(ShapeId id) {
        if (!Live(id)) return;
        const uint32_t slot = SlotOf(id);
        live_[slot] = 0;
        generation_[slot] = static_cast<uint16_t>((generation_[slot] + 1) & kGenerationMask);
        free_.push_back(slot);
    }

    bool Live(ShapeId id) const {
        const uint32_t slot = SlotOf(id);
        return slot < generation_.size() && live_[slot] && generation_[slot] == (id & kGenerationMask);
    }

    // One past the highest slot ever used.
    uint32_t Capacity() const { return static_cast<uint32_t>(generation_.size()); }

private:
    std::vector<uint16_t> generation_;
    std::vector<uint8_t> live_;
    std::vector<uint32_t> free_;  // a queue: [freeHead_, end) are waiting
    size_t freeHead_ = 0;
};

}  // namespace phys
