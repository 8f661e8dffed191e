// The game's own collision world: a banded grid per layer, exact-bound ray scans and a sweep for pairs.
#include "platform/physics/AabbWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "platform/BitCast.h"
#include "platform/physics/BoxMath.h"

namespace phys {

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();

float Valid(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}
float ValidSize(float v) {
    return v > 0 && std::isfinite(v) ? v : 1.0f;
}
}  // namespace

AabbWorld::AabbWorld(const AabbGrid& grid) {
    cellsX_ = std::max(grid.cells, 1);
    x0_ = Valid(grid.minX, 0);
    invCell_ = 1.0f / ValidSize(grid.cellWidth);
    lastCellF_ = static_cast<float>(cellsX_ - 1);
    bands_ = std::max(grid.bands, 1);
    y0_ = Valid(grid.minY, 0);
    invBand_ = 1.0f / ValidSize(grid.bandHeight);
    lastBandF_ = static_cast<float>(bands_ - 1);
    // threshold_[c] is the least float that CellOf puts in cell c or later. CellOf is monotonic, so every
    // minX in cell c lies in [threshold_[c], threshold_[c + 1]) exactly, not just roughly. Found by binary
    // search over the floats in order (near 0 there are far too many to step through).
    threshold_.assign(cellsX_ + 1, 0);
    threshold_[0] = -kInf;
    threshold_[cellsX_] = kInf;
    auto key = [](float f) {
        const uint32_t b = BitCast<uint32_t>(f);
        return b & 0x80000000u ? ~b : b | 0x80000000u;
    };
    auto value = [](uint32_t k) { return BitCast<float>(k & 0x80000000u ? k & 0x7FFFFFFFu : ~k); };
    for (int c = 1; c < cellsX_; ++c) {
        uint32_t lo = key(-std::numeric_limits<float>::max()), hi = key(std::numeric_limits<float>::max());
        while (lo < hi) {
            const uint32_t mid = lo + (hi - lo) / 2;
            if (CellOf(value(mid)) >= c) {
                hi = mid;
            } else {
                lo = mid + 1;
            }
        }
        threshold_[c] = value(lo);
    }
}

int AabbWorld::CellOf(float x) const {
    const float v = (x - x0_) * invCell_;
    if (v >= lastCellF_) return cellsX_ - 1;
    if (!(v > 0)) return 0;  // NaN too
    return static_cast<int>(v);
}

int AabbWorld::BandOf(float y) const {
    const float v = (y - y0_) * invBand_;
    if (v >= lastBandF_) return bands_ - 1;
    if (!(v > 0)) return 0;
    return static_cast<int>(v);
}

// A box reaching x has minX >= x - trueWidth > x - l.width; stepping one float down makes the bound safe
// against the rounding of the subtraction.
int AabbWorld::FirstCellReaching(const Layer& l, float x) const {
    return CellOf(NextDown(x - l.width));
}

AabbWorld::Slot* AabbWorld::Find(ShapeId id) {
    return ids_.Live(id) ? &slots_[IdPool::SlotOf(id)] : nullptr;
}
const AabbWorld::Slot* AabbWorld::Find(ShapeId id) const {
    return ids_.Live(id) ? &slots_[IdPool::SlotOf(id)] : nullptr;
}

// ---- The grid ---------------------------------------------------------------------------------------
//
// A cell holds a handful of boxes, so an entry is found by its id rather than tracked by position.

namespace {

template <class Cell>
size_t IndexIn(const Cell& cell, ShapeId id) {
    size_t i = 0;
    while (cell[i].id != id) ++i;
    return i;
}

template <class Cell, class Entry>
void InsertSorted(Cell& cell, const Entry& e) {
    size_t at = cell.size();
    while (at > 0 && cell[at - 1].minX > e.minX) --at;
    cell.insert(cell.begin() + static_cast<std::ptrdiff_t>(at), e);
}

// The entry at i has a new minX; walk it back into order, usually not far.
template <class Cell>
void Resort(Cell& cell, size_t i) {
    while (i > 0 && cell[i - 1].minX > cell[i].minX) {
        std::swap(cell[i - 1], cell[i]);
        --i;
    }
    while (i + 1 < cell.size() && cell[i + 1].minX < cell[i].minX) {
        std::swap(cell[i + 1], cell[i]);
        ++i;
    }
}

}  // namespace

void AabbWorld::GrowWidth(Layer& l, const Aabb& box) {
    const float w = box.maxX - box.minX;
    if (w > l.rawWidth) {
        l.rawWidth = w;
        l.width = NextUp(w);
    }
}

void AabbWorld::Insert(ShapeId id, const Slot& s) {
    Layer& l = layers_[s.layer];
    if (l.cells.empty()) l.cells.resize(static_cast<size_t>(bands_) * cellsX_);
    const Entry e{s.box.minX, s.box.maxX, s.box.minY, s.box.maxY, id};
    const int c = CellOf(s.box.minX);
    const Span bands = BandsOf(s.box);
    for (int b = bands.first; b <= bands.last; ++b) InsertSorted(CellAt(l, b, c), e);
    ++l.count;
    usedLayers_ |= 1u << s.layer;
    GrowWidth(l, s.box);
}

void AabbWorld::Erase(ShapeId id, const Slot& s) {
    Layer& l = layers_[s.layer];
    const int c = CellOf(s.box.minX);
    const Span bands = BandsOf(s.box);
    for (int b = bands.first; b <= bands.last; ++b) {
        Cell& cell = CellAt(l, b, c);
        cell.erase(cell.begin() + static_cast<std::ptrdiff_t>(IndexIn(cell, id)));
    }
    if (--l.count == 0) {
        usedLayers_ &= ~(1u << s.layer);
        l.rawWidth = l.width = 0;
    }
    // Otherwise the width stays as it is, perhaps too big, which is safe; Step() recomputes it.
}

void AabbWorld::Move(ShapeId id, const Slot& s, const Aabb& from) {
    Layer& l = layers_[s.layer];
    const int c = CellOf(s.box.minX), oldC = CellOf(from.minX);
    const Span bands = BandsOf(s.box), oldBands = BandsOf(from);
    const Entry e{s.box.minX, s.box.maxX, s.box.minY, s.box.maxY, id};
    // The lists of a crowded layer are seldom in cache: ask for all the ones this move reads at once rather
    // than miss on each in turn.
    for (int b = oldBands.first; b <= oldBands.last; ++b) __builtin_prefetch(CellAt(l, b, oldC).data());
    if (c != oldC) {
        for (int b = oldBands.first; b <= oldBands.last; ++b) {
            Cell& cell = CellAt(l, b, oldC);
            cell.erase(cell.begin() + static_cast<std::ptrdiff_t>(IndexIn(cell, id)));
        }
        for (int b = bands.first; b <= bands.last; ++b) InsertSorted(CellAt(l, b, c), e);
    } else {
        // The usual case, a small step within the cell: each copy is updated where it is, and a band
        // entered or left gains or loses one.
        for (int b = std::min(bands.first, oldBands.first); b <= std::max(bands.last, oldBands.last); ++b) {
            Cell& cell = CellAt(l, b, c);
            const bool was = b >= oldBands.first && b <= oldBands.last;
            const bool is = b >= bands.first && b <= bands.last;
            if (was && is) {
                const size_t i = IndexIn(cell, id);
                cell[i] = e;
                Resort(cell, i);
            } else if (was) {
                cell.erase(cell.begin() + static_cast<std::ptrdiff_t>(IndexIn(cell, id)));
            } else if (is) {
                InsertSorted(cell, e);
            }
        }
    }
    GrowWidth(l, s.box);
}

// ---- Edits ------------------------------------------------------------------------------------------

ShapeId AabbWorld::Add(const ShapeDesc& desc) {
    const ShapeId id = ids_.Acquire();
    if (id == kNoShape) return kNoShape;
    const uint32_t slot = IdPool::SlotOf(id);
    if (slot >= slots_.size()) {
        slots_.resize(slot + 1);
        users_.resize(slot + 1);
    }
    Slot& s = slots_[slot];
    s.box = Normalised(desc.box);
    s.layer = static_cast<uint8_t>(ClampLayer(desc.layer));
    s.flags = static_cast<uint8_t>((desc.trigger ? kTrigger : 0) | (desc.hasBody ? kBody : 0));
    s.enabled = true;
    s.swept = false;
    s.moving = false;
    users_[slot] = desc.user;
    Insert(id, s);
    joining_.push_back(id);
    return id;
}

void AabbWorld::Remove(ShapeId id) {
    Slot* s = Find(id);
    if (!s) return;
    if (s->enabled) Erase(id, *s);
    s->enabled = false;
    tracker_.Removed(id, users_[IdPool::SlotOf(id)]);
    ids_.Release(id);
}

void AabbWorld::SetBox(ShapeId id, const Aabb& box) {
    Slot* s = Find(id);
    if (!s) return;
    const Aabb from = s->box;
    s->box = Normalised(box);
    if (s->moving) {
        Mover& m = movers_[IdPool::SlotOf(id)];
        m.centre = CentreOf(s->box);
        m.half = HalfSizeOf(s->box);
    }
    if (s->enabled) Move(id, *s, from);
}

void AabbWorld::SetLayer(ShapeId id, int layer) {
    Slot* s = Find(id);
    if (!s) return;
    const auto to = static_cast<uint8_t>(ClampLayer(layer));
    if (to == s->layer) return;
    if (s->enabled) Erase(id, *s);
    s->layer = to;
    if (s->enabled) Insert(id, *s);
}

void AabbWorld::SetEnabled(ShapeId id, bool enabled) {
    Slot* s = Find(id);
    if (!s || s->enabled == enabled) return;
    s->enabled = enabled;
    if (enabled) {
        Insert(id, *s);
        if (!s->swept) joining_.push_back(id);
    } else {
        Erase(id, *s);
    }
}

uint64_t AabbWorld::UserOf(ShapeId id) const {
    return ids_.Live(id) ? users_[IdPool::SlotOf(id)] : 0;
}

Aabb AabbWorld::BoxOf(ShapeId id) const {
    const Slot* s = Find(id);
    return s ? s->box : Aabb{};
}

void AabbWorld::SetMotion(ShapeId id, const Motion& motion) {
    Slot* s = Find(id);
    if (!s || !(s->flags & kBody)) return;
    const uint32_t slot = IdPool::SlotOf(id);
    if (slot >= movers_.size()) movers_.resize(slot + 1);
    Mover& m = movers_[slot];
    if (!s->moving) {
        s->moving = true;
        m.centre = CentreOf(s->box);
        m.half = HalfSizeOf(s->box);
        moving_.push_back(id);
    }
    m.motion = motion;
}

Motion AabbWorld::MotionOf(ShapeId id) const {
    const Slot* s = Find(id);
    return s && s->moving ? movers_[IdPool::SlotOf(id)].motion : Motion{};
}

void AabbWorld::AddImpulse(ShapeId id, Vec2 impulse) {
    Slot* s = Find(id);
    if (!s || !(s->flags & kBody)) return;
    if (!s->moving) SetMotion(id, Motion{});
    Vec2& v = movers_[IdPool::SlotOf(id)].motion.velocity;
    v.x += impulse.x;
    v.y += impulse.y;
}

// ---- Bodies -----------------------------------------------------------------------------------------
//
// The integration is semi-implicit Euler written exactly as Box2D writes it for a body of mass 1 without
// damping (the velocity first, then the position by the new velocity, a step's travel capped at 2 units),
// so that the two worlds move a body to the same bit and the differential test can compare them.

void AabbWorld::MoveBodies() {
    constexpr float kMaxTranslation = 2.0f;  // units per step, Box2D's cap
    const float h = timeStep_;
    size_t kept = 0;
    for (ShapeId id : moving_) {
        Slot* s = Find(id);
        if (!s || !s->moving) continue;
        moving_[kept++] = id;
        if (!s->enabled) continue;
        Mover& mv = movers_[IdPool::SlotOf(id)];
        Motion& m = mv.motion;
        // The force is always zero; adding it keeps the sign of a zero velocity as Box2D has it.
        m.velocity.x += h * (m.gravityScale * gravity_.x + 0.0f);
        m.velocity.y += h * (m.gravityScale * gravity_.y + 0.0f);
        const float tx = h * m.velocity.x, ty = h * m.velocity.y;
        if (tx * tx + ty * ty > kMaxTranslation * kMaxTranslation) {
            const float ratio = kMaxTranslation / std::sqrt(tx * tx + ty * ty);
            m.velocity.x *= ratio;
            m.velocity.y *= ratio;
        }
        mv.centre.x += h * m.velocity.x;
        mv.centre.y += h * m.velocity.y;
        Land(mv.centre, mv.half, m);
        const Aabb from = s->box;
        s->box = BoxAround(mv.centre, mv.half);
        Move(id, *s, from);
    }
    moving_.resize(kept);
}

// ---- Rays -------------------------------------------------------------------------------------------
//
// Every candidate is decided by the arithmetic of Slab/RayBox, which every world shares (written out
// below for rays along x). The scans only choose which boxes to offer and when to stop, and each stop
// rests on a bound that holds exactly in floats: (x - ox) / dx is monotonic in x, so a bound on x is a
// bound on the distance as computed.

namespace {
// (v) / dx as Slab computes it. Dividing by exactly 1 or -1 is exact in IEEE arithmetic, so skipping the
// division then changes no bit of the result; rays along x almost always have dx = +-1.
template <int kUnit>
inline float AlongX(float v, float dx) {
    if constexpr (kUnit == 1) {
        return v;
    } else if constexpr (kUnit == -1) {
        return -v;
    } else {
        return v / dx;
    }
}

// A float at or above x + ulp(x), cheaply: |x| * 2^-22 is at least two ulps of x, so the sum cannot round
// back down to x; the tiny constant covers x near 0. For finite x only.
inline float UpBound(float x) {
    return x + (std::abs(x) * 0x1p-22f + 1e-30f);
}

// Slab's verdict for one box on a ray along x, given its entry and exit distances t1 and t2.
inline void Offer(NearestHit& best, float t1, float t2, float maxT, ShapeId id) {
    const float tNear = t1 > 0 ? t1 : 0;
    const float tFar = t2 < maxT ? t2 : maxT;
    if (tNear <= tFar) best.Offer(tNear, id);
}
}  // namespace

// Slab(o.x, dx, minX, maxX, 0, maxT) written out for dx > 0; the y slab of a ray along x is only the test
// that the origin is within the box's y range. One test for both y sides: it fails at random, and one
// unpredictable branch costs less than two.
template <int kUnit>
void AabbWorld::RayRight(const Layer& l, Vec2 o, float dx, float maxT, NearestHit& best) const {
    const Cell* row = &CellAt(l, BandOf(o.y), 0);
    for (int c = FirstCellReaching(l, o.x); c < cellsX_; ++c) {
        if (AlongX<kUnit>(threshold_[c] - o.x, dx) > best.t) return;  // every minX from here is past the best
        for (const Entry& e : row[c]) {
            // Sorted by minX, so the entry distance only grows along the cell.
            const float t1 = AlongX<kUnit>(e.minX - o.x, dx);
            if (t1 > best.t) return;
            if ((e.minY <= o.y) & (o.y <= e.maxY))
                Offer(best, t1, AlongX<kUnit>(e.maxX - o.x, dx), maxT, e.id);
        }
    }
}

// The same for dx < 0, where the entry side is maxX. Walking minX downwards, every box still to come has
// maxX < minX + width (rounded up to be safe), which bounds how near it can be.
template <int kUnit>
void AabbWorld::RayLeft(const Layer& l, Vec2 o, float dx, float maxT, NearestHit& best) const {
    const Cell* row = &CellAt(l, BandOf(o.y), 0);
    // Boxes right of the origin (minX > ox) cannot be hit going left, and CellOf keeps them in later cells.
    for (int c = CellOf(o.x); c >= 0; --c) {
        if (AlongX<kUnit>(NextUp(threshold_[c + 1] + l.width) - o.x, dx) > best.t) return;
        const Cell& cell = row[c];
        for (size_t i = cell.size(); i-- > 0;) {
            const Entry& e = cell[i];
            if (AlongX<kUnit>(UpBound(e.minX + l.width) - o.x, dx) > best.t) return;
            if ((e.minY <= o.y) & (o.y <= e.maxY)) {
                Offer(best, AlongX<kUnit>(e.maxX - o.x, dx), AlongX<kUnit>(e.minX - o.x, dx), maxT, e.id);
            }
        }
    }
}

// Rays off the x axis are rare: test everything in the bands and cells their span covers, padded well past
// any rounding. A box filed under several bands is offered more than once, which changes nothing.
void AabbWorld::RayAny(const Layer& l, Vec2 o, Vec2 d, float maxT, NearestHit& best) const {
    const float endX = o.x + d.x * maxT, endY = o.y + d.y * maxT;
    const float loX = std::min(o.x, endX), hiX = std::max(o.x, endX);
    const float loY = std::min(o.y, endY), hiY = std::max(o.y, endY);
    const float padX = 1e-4f * (1 + std::abs(loX) + std::abs(hiX));
    const float padY = 1e-4f * (1 + std::abs(loY) + std::abs(hiY));
    const int firstX = FirstCellReaching(l, loX - padX), lastX = CellOf(hiX + padX);
    const int lastBand = BandOf(hiY + padY);
    for (int b = BandOf(loY - padY); b <= lastBand; ++b) {
        for (int c = firstX; c <= lastX; ++c) {
            for (const Entry& e : CellAt(l, b, c)) {
                float t;
                if (RayBox(o, d, maxT, Aabb{e.minX, e.minY, e.maxX, e.maxY}, t)) best.Offer(t, e.id);
            }
        }
    }
}

bool AabbWorld::Raycast(Vec2 origin, Vec2 dir, float maxDistance, uint32_t mask, RayHit& hit) const {
    if (!(maxDistance >= 0)) return false;
    NearestHit best{maxDistance};
    const bool alongX = dir.y == 0 && dir.x != 0 && std::isfinite(maxDistance);
    for (uint32_t m = mask & usedLayers_; m; m &= m - 1) {
        const Layer& l = layers_[std::countr_zero(m)];
        if (!alongX) {
            RayAny(l, origin, dir, maxDistance, best);
        } else if (dir.x == 1) {
            RayRight<1>(l, origin, dir.x, maxDistance, best);
        } else if (dir.x == -1) {
            RayLeft<-1>(l, origin, dir.x, maxDistance, best);
        } else if (dir.x > 0) {
            RayRight<0>(l, origin, dir.x, maxDistance, best);
        } else {
            RayLeft<0>(l, origin, dir.x, maxDistance, best);
        }
    }
    if (!best.Found()) return false;
    hit.shape = best.id;
    hit.user = users_[IdPool::SlotOf(best.id)];
    hit.distance = best.t;
    hit.point = RayPoint(origin, dir, best.t);
    return true;
}

// ---- Overlaps ---------------------------------------------------------------------------------------

ShapeId AabbWorld::OverlapPoint(Vec2 p, uint32_t mask) const {
    ShapeId found = kNoShape;
    const int band = BandOf(p.y), last = CellOf(p.x);
    for (uint32_t m = mask & usedLayers_; m; m &= m - 1) {
        const Layer& l = layers_[std::countr_zero(m)];
        for (int c = FirstCellReaching(l, p.x); c <= last; ++c) {
            for (const Entry& e : CellAt(l, band, c)) {
                if (e.minX > p.x) break;
                if (Contains(Aabb{e.minX, e.minY, e.maxX, e.maxY}, p) &&
                    (found == kNoShape || e.id < found)) {
                    found = e.id;
                }
            }
        }
    }
    return found;
}

void AabbWorld::OverlapBox(const Aabb& box, uint32_t mask, std::vector<ShapeId>& out) const {
    out.clear();
    const Aabb q = Normalised(box);
    const int firstBand = BandOf(q.minY), lastBand = BandOf(q.maxY), last = CellOf(q.maxX);
    for (uint32_t m = mask & usedLayers_; m; m &= m - 1) {
        const Layer& l = layers_[std::countr_zero(m)];
        for (int b = firstBand; b <= lastBand; ++b) {
            for (int c = FirstCellReaching(l, q.minX); c <= last; ++c) {
                for (const Entry& e : CellAt(l, b, c)) {
                    if (e.minX > q.maxX) break;
                    // A box filed under several of these bands is reported from the first of them only.
                    if (Overlaps(Aabb{e.minX, e.minY, e.maxX, e.maxY}, q) &&
                        std::max(BandOf(e.minY), firstBand) == b) {
                        out.push_back(e.id);
                    }
                }
            }
        }
    }
    std::sort(out.begin(), out.end());
}

// ---- Step -------------------------------------------------------------------------------------------

// sweep_ was sorted by minX last step and the boxes have moved a little since, so an insertion sort puts
// it right in about linear time. Shapes added or enabled since then are sorted apart and merged in.
void AabbWorld::SortForSweep() {
    size_t kept = 0;
    for (ShapeId id : sweep_) {
        if (!ids_.Live(id)) continue;  // removed; its slot may already serve another shape
        Slot& s = slots_[IdPool::SlotOf(id)];
        if (s.enabled) {
            sweep_[kept++] = id;
        } else {
            s.swept = false;
        }
    }
    sweep_.resize(kept);
    keys_.resize(kept);
    for (size_t i = 0; i < kept; ++i) {
        const float key = slots_[IdPool::SlotOf(sweep_[i])].box.minX;
        const ShapeId id = sweep_[i];
        size_t j = i;
        for (; j > 0 && keys_[j - 1] > key; --j) {
            keys_[j] = keys_[j - 1];
            sweep_[j] = sweep_[j - 1];
        }
        keys_[j] = key;
        sweep_[j] = id;
    }

    size_t joined = 0;
    for (ShapeId id : joining_) {
        if (!ids_.Live(id)) continue;
        Slot& s = slots_[IdPool::SlotOf(id)];
        if (!s.enabled || s.swept) continue;
        s.swept = true;
        joining_[joined++] = id;
    }
    joining_.resize(joined);
    if (joined > 0) {
        auto minX = [this](ShapeId id) { return slots_[IdPool::SlotOf(id)].box.minX; };
        std::sort(joining_.begin(), joining_.end(), [&](ShapeId a, ShapeId b) { return minX(a) < minX(b); });
        const size_t total = kept + joined;
        sweep_.resize(total);
        keys_.resize(total);
        // Merge from the back so that no scratch is needed.
        size_t i = kept, j = joined, k = total;
        while (j > 0) {
            const float kj = minX(joining_[j - 1]);
            if (i > 0 && keys_[i - 1] > kj) {
                --i, --k;
                keys_[k] = keys_[i];
                sweep_[k] = sweep_[i];
            } else {
                --j, --k;
                keys_[k] = kj;
                sweep_[k] = joining_[j];
            }
        }
    }
    joining_.clear();

    // Lay the boxes out for the sweep, one run per layer that can pair with any layer in use (each run
    // still sorted by minX and closed by a +inf minX), and learn each layer's true widest box on the way.
    // Battles switch most soldier layers off against each other, so most boxes need no scan at all.
    const size_t n = sweep_.size();
    std::array<float, 32> widest{};
    std::array<uint32_t, 33> start{};
    uint32_t active = 0;
    for (uint32_t m = usedLayers_; m; m &= m - 1) {
        const int l = std::countr_zero(m);
        if (collides_[l] & usedLayers_) active |= 1u << l;
    }
    for (ShapeId id : sweep_) {
        const uint8_t l = slots_[IdPool::SlotOf(id)].layer;
        if ((active >> l) & 1u) ++start[l + 1];
    }
    for (int l = 0; l < 32; ++l) start[l + 1] += start[l] + ((active >> l) & 1u);  // room for a sentinel
    runStart_ = start;
    active_ = active;
    const size_t total = start[32];
    sMinX_.resize(total);
    sMaxX_.resize(total);
    sMinY_.resize(total);
    sMaxY_.resize(total);
    sId_.resize(total);
    sFlags_.resize(total);
    std::array<uint32_t, 32> at{};
    for (int l = 0; l < 32; ++l) at[l] = start[l];
    for (size_t i = 0; i < n; ++i) {
        const Slot& s = slots_[IdPool::SlotOf(sweep_[i])];
        widest[s.layer] = std::max(widest[s.layer], s.box.maxX - s.box.minX);
        if (!((active >> s.layer) & 1u)) continue;
        const uint32_t k = at[s.layer]++;
        sMinX_[k] = s.box.minX;
        sMaxX_[k] = s.box.maxX;
        sMinY_[k] = s.box.minY;
        sMaxY_[k] = s.box.maxY;
        sId_[k] = sweep_[i];
        sFlags_[k] = s.flags;
    }
    for (uint32_t m = active; m; m &= m - 1) {
        const int l = std::countr_zero(m);
        sMinX_[start[l + 1] - 1] = kInf;  // stops every scan of that run
    }
    for (uint32_t m = usedLayers_; m; m &= m - 1) {
        Layer& l = layers_[std::countr_zero(m)];
        l.rawWidth = widest[std::countr_zero(m)];
        l.width = NextUp(l.rawWidth);
    }
}

// Box i against the boxes of a run from index j on, up to the first that starts after i ends. Whether a
// candidate touches in y is a coin toss to the branch predictor, so the pair is written regardless and
// kept or overwritten by the next one.
size_t AabbWorld::ScanRun(size_t i, size_t j, size_t runEnd, size_t w) {
    const float maxX = sMaxX_[i], minY = sMinY_[i], maxY = sMaxY_[i];
    const uint32_t flags = sFlags_[i];
    const ShapeId id = sId_[i];
    if (pairs_.size() < w + (runEnd - j)) {
        // Room for every candidate; rarely needed beyond the first few steps.
        size_t end = j;
        while (sMinX_[end] <= maxX) ++end;
        if (pairs_.size() < w + (end - j)) pairs_.resize(std::max(2 * pairs_.size(), w + (end - j)));
    }
    uint64_t* out = pairs_.data();
    for (; sMinX_[j] <= maxX; ++j) {
        const uint32_t both = flags | sFlags_[j];
        // Bitwise on purpose: no branch in the hottest loop of the broad phase.
        const unsigned keep = unsigned(sMinY_[j] <= maxY) & unsigned(minY <= sMaxY_[j]) &
                              unsigned((both & kTrigger) != 0) & unsigned((both & kBody) != 0);
        out[w] = PairKey(id, sId_[j]);
        w += keep;
    }
    return w;
}

// Sweep and prune over x, for each pair of colliding layers in use: within one run each box meets the
// boxes after it that start before it ends; between two runs they are walked together by minX and each
// box meets the boxes of the other run still to come that start before it ends. Either way every pair
// that overlaps in x is met exactly once.
void AabbWorld::Sweep() {
    size_t w = 0;
    pairs_.resize(pairs_.capacity());
    for (uint32_t ma = active_; ma; ma &= ma - 1) {
        const int a = std::countr_zero(ma);
        const size_t aBegin = runStart_[a], aEnd = runStart_[a + 1] - 1;
        if (LayersCollide(a, a)) {
            for (size_t i = aBegin; i < aEnd; ++i) w = ScanRun(i, i + 1, aEnd, w);
        }
        // Only the layers above a, so that each pair of layers is swept once.
        for (uint32_t mb = active_ & collides_[a] & ~((2u << a) - 1); mb; mb &= mb - 1) {
            const int b = std::countr_zero(mb);
            const size_t bBegin = runStart_[b], bEnd = runStart_[b + 1] - 1;
            size_t i = aBegin, j = bBegin;
            while (i < aEnd && j < bEnd) {
                if (sMinX_[i] <= sMinX_[j]) {
                    w = ScanRun(i, j, bEnd, w);
                    ++i;
                } else {
                    w = ScanRun(j, i, aEnd, w);
                    ++j;
                }
            }
        }
    }
    pairs_.resize(w);
}

void AabbWorld::Step(std::vector<ContactEvent>& out) {
    if (!moving_.empty()) MoveBodies();
    SortForSweep();
    Sweep();
    tracker_.Update(
        pairs_, ids_.Capacity(), [this](ShapeId id) { return users_[IdPool::SlotOf(id)]; }, out);
}

}  // namespace phys
