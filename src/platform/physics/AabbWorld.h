// The game's own collision world: a grid of x cells and y bands per layer, built for short horizontal rays.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/physics/ContactTracker.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeIds.h"

namespace phys {

struct NearestHit;

// The area covered by the grid. Shapes outside it are still found (they pile into the edge cells), only
// more slowly, so this needs to match the battlefield roughly, not exactly.
struct AabbGrid {
    float minX = -32;
    float cellWidth = 1;
    int cells = 256;
    float minY = -6;
    // Every band a box crosses holds a copy that each of its moves must update, and boxes move every step;
    // finer bands would spare the rays only a few boxes off their line.
    float bandHeight = 2.0f;
    int bands = 6;
};

// Each layer files its enabled boxes under every y band they cross, and within a band under the x cell of
// their minX, sorted by minX. A ray along x so reads one band only, where nearly every box is on its line;
// it starts at most the layer's widest box to the left of its origin and stops as soon as nothing further
// on can be nearer. Trigger pairs come from a sweep over one list of all boxes kept sorted by minX from
// step to step, split by layer so that layers which cannot collide are never compared. Since every query
// on a layer looks back by its widest box, wide zones belong on layers of their own. Not thread-safe, but
// the const queries never write, so they may run side by side.
class AabbWorld final : public World {
public:
    explicit AabbWorld(const AabbGrid& grid = {});

    ShapeId Add(const ShapeDesc& desc) override;
    void Remove(ShapeId id) override;
    void SetBox(ShapeId id, const Aabb& box) override;
    void SetLayer(ShapeId id, int layer) override;
    void SetEnabled(ShapeId id, bool enabled) override;
    void Step(std::vector<ContactEvent>& out) override;
    bool Raycast(Vec2 origin, Vec2 dir, float maxDistance, uint32_t mask, RayHit& hit) const override;
    ShapeId OverlapPoint(Vec2 p, uint32_t mask) const override;
    void OverlapBox(const Aabb& box, uint32_t mask, std::vector<ShapeId>& out) const override;
    uint64_t UserOf(ShapeId id) const override;
    Aabb BoxOf(ShapeId id) const override;
    void SetMotion(ShapeId id, const Motion& motion) override;
    Motion MotionOf(ShapeId id) const override;
    void AddImpulse(ShapeId id, Vec2 impulse) override;

private:
    enum : uint8_t { kTrigger = 1, kBody = 2 };
    struct Entry {
        float minX, maxX, minY, maxY;
        ShapeId id;
    };
    using Cell = std::vector<Entry>;
    struct Slot {
        Aabb box;
        uint8_t layer = 0;
        uint8_t flags = 0;
        bool enabled = false;
        bool swept = false;   // in sweep_, the list Step() keeps sorted
        bool moving = false;  // has a Mover and is listed in moving_
    };
    struct Mover {
        Motion motion;
        Vec2 centre, half;
    };
    struct Layer {
        std::vector<Cell> cells;  // band-major: cells[band * cellsX + x]; allocated on first use
        uint32_t count = 0;
        float rawWidth = 0;  // widest maxX - minX as computed
        float width = 0;     // just above rawWidth: at least every true width, whatever the rounding
    };
    struct Span {
        int first, last;
    };

    int CellOf(float x) const;
    int BandOf(float y) const;
    Span BandsOf(const Aabb& b) const { return {BandOf(b.minY), BandOf(b.maxY)}; }
    // First cell that can hold a box of layer l reaching x or beyond.
    int FirstCellReaching(const Layer& l, float x) const;
    Cell& CellAt(Layer& l, int band, int cell) { return l.cells[static_cast<size_t>(band) * cellsX_ + cell]; }
    const Cell& CellAt(const Layer& l, int band, int cell) const {
        return l.cells[static_cast<size_t>(band) * cellsX_ + cell];
    }

    void Insert(ShapeId id, const Slot& s);
    void Erase(ShapeId id, const Slot& s);
    void Move(ShapeId id, const Slot& s, const Aabb& from);
    void GrowWidth(Layer& l, const Aabb& box);
    Slot* Find(ShapeId id);
    const Slot* Find(ShapeId id) const;

    template <int kUnit>
    void RayRight(const Layer& l, Vec2 o, float dx, float maxT, NearestHit& best) const;
    template <int kUnit>
    void RayLeft(const Layer& l, Vec2 o, float dx, float maxT, NearestHit& best) const;
    void RayAny(const Layer& l, Vec2 o, Vec2 d, float maxT, NearestHit& best) const;

    void MoveBodies();
    void SortForSweep();
    void Sweep();
    size_t ScanRun(size_t i, size_t j, size_t runEnd, size_t w);

    // Cell geometry: cell c holds minX with threshold_[c] <= minX < threshold_[c + 1], where the
    // thresholds are exact floats worked out from CellOf itself, so bounds drawn from them are safe.
    float x0_, invCell_, lastCellF_;
    int cellsX_;
    std::vector<float> threshold_;
    float y0_, invBand_, lastBandF_;
    int bands_;

    IdPool ids_;
    std::vector<Slot> slots_;
    std::vector<uint64_t> users_;  // by slot; apart from Slot to stay small in cache for the events
    std::vector<Mover> movers_;    // by slot, grown on the first SetMotion of a slot
    std::vector<ShapeId> moving_;  // shapes with a motion (stale ids are dropped when met)
    std::array<Layer, 32> layers_;
    uint32_t usedLayers_ = 0;  // layers holding at least one enabled box

    // Step: every enabled shape by minX (ids; stale ones are dropped when met), the shapes to merge in,
    // and the sorted boxes laid out for the sweep.
    std::vector<ShapeId> sweep_, joining_;
    std::vector<float> keys_;
    std::vector<float> sMinX_, sMaxX_, sMinY_, sMaxY_;
    std::vector<ShapeId> sId_;
    std::vector<uint8_t> sFlags_;
    std::array<uint32_t, 33> runStart_{};  // run of layer l: [runStart_[l], runStart_[l + 1] - 1), then +inf
    uint32_t active_ = 0;                  // layers laid out for the sweep
    std::vector<uint64_t> pairs_;
    ContactTracker tracker_;
};

}  // namespace phys
