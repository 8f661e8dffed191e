// 2D physics for the game: box colliders, bodies, trigger callbacks and ray/point/box queries.
#pragma once
#include <limits>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/physics/PhysicsWorld.h"

class Rigidbody2D;

// Every collider of the game is an axis-aligned box (rotation is ignored; |scale| sizes it).
class Collider2D : public Component {
public:
    Vector2 size{1, 1};
    Vector2 offset;
    bool isTrigger = true;

    Rigidbody2D* attachedRigidbody() const;
    // The box in world space as the physics sees it now.
    phys::Aabb WorldBox() const;
    bool OverlapPoint(Vector2 p) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsScene;
    Runtime<phys::ShapeId, phys::kNoShape> shape_;
    Runtime<uint32_t> slot_;
    Runtime<uint32_t> index_;  // where it is in the scene's list of colliders
    Runtime<int, -1> syncedLayer_;
    Runtime<phys::Aabb> syncedBox_;
    Runtime<Ref<Rigidbody2D>> body_;  // the body it was registered on, if any
};

class BoxCollider2D : public Behaviour<BoxCollider2D, Collider2D> {};

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

// Moves its object by velocity (and gravity when dynamic) every physics step. A collider on the object
// or below it is "on a body", which is what makes trigger contacts report. A dynamic body with a
// collider is moved by the collision world in its step, before the contacts of that step are worked out
// (its first collider leads, the object follows, the others are brought along); velocity, gravityScale
// and groundY are handed to the world before each step and the velocity read back after it. One without
// a collider moves itself the same way in FixedUpdate, without a ground.
class Rigidbody2D : public Behaviour<Rigidbody2D> {
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Kinematic;
    Vector2 velocity;
    float gravityScale = 1;
    float mass = 1;
    // The height of the object's position at which it comes to rest when it falls to it (velocity
    // zero). The side view has no floor: a thrown thing lands in the band it was thrown from, so the
    // thrower's code sets this when it creates it. Negative infinity: it falls for ever.
    float groundY = -std::numeric_limits<float>::infinity();
    void AddForce(Vector2 f, ForceMode2D mode = ForceMode2D::Force);
    void FixedUpdate() override;
    static constexpr float kGravity = -9.81f;

private:
    friend class PhysicsScene;
    Runtime<int> worldShapes_;     // colliders registered on it
    Runtime<uint64_t> movedStep_;  // the last physics step that moved it
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    float distance = 0;
    Transform* transform = nullptr;
    explicit operator bool() const { return collider != nullptr; }
};

// One per scene: keeps the world's shapes in step with the colliders and turns its events into callbacks.
class PhysicsScene {
public:
    PhysicsScene();
    ~PhysicsScene();
    void Add(Collider2D* c);
    void Remove(Collider2D* c);
    // Brings every shape up to date with its transform and layer, steps the world and delivers events.
    void Step();
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) const;
    Collider2D* OverlapPoint(Vector2 p, int layerMask) const;
    std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, int layerMask) const;
    std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, int layerMask) const;
    phys::World& world() { return *world_; }
    // Shapes on these two layers never touch (queries still see both). Per scene: each battle sets it up.
    void IgnoreLayerCollision(int a, int b, bool ignore = true) { world_->SetLayerCollision(a, b, !ignore); }
    bool GetIgnoreLayerCollision(int a, int b) const { return !world_->LayersCollide(a, b); }

    // Enabled components of active objects whose class has a trigger-stay hook, counted by the scenes as
    // they are enabled and disabled. While there are none (the usual case: a battle's contacts last, and
    // only a shell's blast hears every step of one) no Stay event is delivered, which is most of the
    // events. A count that errs can only err high, and then the events are delivered.
    static void StayListenerAdded() { ++stayListeners_; }
    static void StayListenerRemoved() {
        if (stayListeners_ > 0) --stayListeners_;
    }

private:
    void Sync(Collider2D* c);
    Collider2D* ColliderOf(uint64_t user) const;
    static uint64_t UserValue(uint32_t slot, uint32_t generation) {
        return (uint64_t(generation) << 32) | slot;
    }
    std::unique_ptr<phys::World> world_;
    struct Slot {
        Ref<Collider2D> collider;
        uint32_t generation = 0;
        std::vector<uint32_t> partners;  // slots this one is in trigger contact with
    };
    static void Deliver(Collider2D* to, Collider2D* other, phys::ContactKind kind);
    void Unpair(uint32_t a, uint32_t b);
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<Collider2D*> colliders_;  // in no particular order: a removal swaps the last one in
    std::vector<phys::ContactEvent> events_;
    static inline int stayListeners_ = 0;
    std::vector<Collider2D*> movers_;  // this step's colliders on dynamic bodies
    uint64_t stepCount_ = 0;
    void PushMotion(Collider2D* c, Rigidbody2D* rb);
    void FollowBodies();
};

// Queries on the active scene's physics.
namespace Physics2D {
RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = 1e9f, int layerMask = ~0);
Collider2D* OverlapPoint(Vector2 p, int layerMask = ~0);
std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angle = 0, int layerMask = ~0);
std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, int layerMask = ~0);
}  // namespace Physics2D
