// A battle's physics frame, timed through the game's own world and through the Box2D reference.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/physics/AabbWorld.h"
#include "platform/physics/Box2DWorld.h"

namespace {

using namespace phys;

constexpr int kPlayer = 9, kEnemy = 8, kTrench = 10;
constexpr float kStripHalfHeight = 2.5f;
constexpr float kSoldierW = 0.4f, kSoldierH = 0.8f;
constexpr int kTrenches = 20;
constexpr float kTrenchW = 2.5f;
constexpr int kChurn = 50;  // soldiers killed and spawned per frame
constexpr float kRayLength = 5;

class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    float Uniform(float lo, float hi) {
        s_ ^= s_ >> 12, s_ ^= s_ << 25, s_ ^= s_ >> 27;
        return lo + (hi - lo) * static_cast<float>((s_ * 0x2545F4914F6CDD1Dull) >> 40) / 16777216.0f;
    }

private:
    uint64_t s_;
};

struct Soldier {
    ShapeId id;
    float x, y, vx;
    bool player;
};

// Soldiers walking both ways along a strip 5 deep crossed by trench zones. Every frame each one moves,
// looks ahead for an enemy with three rays, 50 die and 50 are spawned, and the world steps.
class Battle {
public:
    Battle(World& world, int soldiers, float length) : world_(world), rng_(12345), length_(length) {
        for (int i = 0; i < kTrenches; ++i) {
            const float x = (static_cast<float>(i) + 0.2f) * length_ / kTrenches;
            ShapeDesc d;
            d.box = {x, -kStripHalfHeight, x + kTrenchW, kStripHalfHeight};
            d.layer = kTrench;
            d.user = 1000000 + i;
            world_.Add(d);
        }
        for (int i = 0; i < soldiers; ++i) Spawn();
    }

    void Frame() {
        for (Soldier& s : soldiers_) {
            s.x += s.vx;
            if (s.x < 0 || s.x > length_ - kSoldierW) s.vx = -s.vx;
            s.y += rng_.Uniform(-0.01f, 0.01f);
            world_.SetBox(s.id, Box(s));
        }
        for (int i = 0; i < kChurn; ++i) {
            const auto k = static_cast<size_t>(rng_.Uniform(0, static_cast<float>(soldiers_.size()) - 0.5f));
            world_.Remove(soldiers_[k].id);
            soldiers_[k] = soldiers_.back();
            soldiers_.pop_back();
        }
        for (int i = 0; i < kChurn; ++i) Spawn();
        RayHit hit;
        for (const Soldier& s : soldiers_) {
            const Vec2 dir{s.player ? 1.0f : -1.0f, 0};
            const float front = s.player ? s.x + kSoldierW : s.x;
            const uint32_t mask = 1u << (s.player ? kEnemy : kPlayer);
            for (float dy : {0.15f, 0.4f, 0.65f}) {
                hits += world_.Raycast({front, s.y + dy}, dir, kRayLength, mask, hit);
            }
        }
        world_.Step(events_);
        events += events_.size();
    }

    size_t hits = 0, events = 0;

private:
    static Aabb Box(const Soldier& s) { return {s.x, s.y, s.x + kSoldierW, s.y + kSoldierH}; }
    void Spawn() {
        Soldier s;
        s.player = rng_.Uniform(0, 1) < 0.5f;
        s.x = rng_.Uniform(0, length_ - kSoldierW);
        s.y = rng_.Uniform(-kStripHalfHeight, kStripHalfHeight - kSoldierH);
        s.vx = (s.player ? 1 : -1) * rng_.Uniform(0.01f, 0.03f);
        ShapeDesc d;
        d.box = Box(s);
        d.layer = s.player ? kPlayer : kEnemy;
        d.hasBody = true;
        d.user = next_++;
        s.id = world_.Add(d);
        soldiers_.push_back(s);
    }

    World& world_;
    Rng rng_;
    float length_;
    std::vector<Soldier> soldiers_;
    std::vector<ContactEvent> events_;
    uint64_t next_ = 1;
};

// Arguments: soldiers, strip length.
template <class W>
void BM_BattleFrame(benchmark::State& state) {
    W world;
    Battle battle(world, static_cast<int>(state.range(0)), static_cast<float>(state.range(1)));
    for (int i = 0; i < 30; ++i) battle.Frame();  // settle into the steady state
    battle.hits = battle.events = 0;
    for (auto _ : state) battle.Frame();

    const auto frames = static_cast<double>(state.iterations());
    state.counters["rays_hit"] = static_cast<double>(battle.hits) / frames;
    state.counters["events"] = static_cast<double>(battle.events) / frames;
}

// 1,000 and 2,000 soldiers on the 100-long strip; the third case keeps 2,000 at the density of 1,000,
// which separates what the world costs per soldier from what the crowding itself adds (pairs grow with
// the square of the density).
void Cases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"soldiers", "strip"})->Args({1000, 100})->Args({2000, 100})->Args({2000, 200});
    b->Unit(benchmark::kMicrosecond);
}
BENCHMARK_TEMPLATE(BM_BattleFrame, AabbWorld)->Apply(Cases);
BENCHMARK_TEMPLATE(BM_BattleFrame, Box2DWorld)->Apply(Cases);

}  // namespace

BENCHMARK_MAIN();
