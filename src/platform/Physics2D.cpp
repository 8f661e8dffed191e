// The physics glue: colliders as shapes of the collision world, trigger callbacks, bodies and queries.
#include "platform/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/physics/AabbWorld.h"

// --- Collider2D

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // PhysicsScene::Add caches the answer in body_, so a change of parent body is not noticed
    // until the collider is removed and added again.
    return GetComponentInParent<Rigidbody2D>();
}

phys::Aabb Collider2D::WorldBox() const {
    Transform* t = transform();
    // The box stays axis-aligned: rotation can move its centre but does not turn its sides.
    // Mirroring makes a scale negative, hence the fabs; size 2 at scale -1.5 gives a half width of
    // 1.5.
    Vector3 s = t->lossyScale();
    Vector2 c = t->TransformPoint(offset);
    float hw = std::fabs(size.x * s.x) * 0.5f, hh = std::fabs(size.y * s.y) * 0.5f;
    return {c.x - hw, c.y - hh, c.x + hw, c.y + hh};
}

bool Collider2D::OverlapPoint(Vector2 p) const {
    // Uses the transform as it is now, not the box last given to the world; the edges count as
    // inside.
    phys::Aabb b = WorldBox();
    return p.x >= b.minX && p.x <= b.maxX && p.y >= b.minY && p.y <= b.maxY;
}

void Collider2D::OnEnable() {
    if (scene()) scene()->physics().Add(this);
}

void Collider2D::OnDisable() {
    if (scene()) scene()->physics().Remove(this);
}

// --- Rigidbody2D

void Rigidbody2D::AddForce(Vector2 f, ForceMode2D mode) {
    if (bodyType != RigidbodyType2D::Dynamic) return;
    // A mass of zero or less counts as 1, which keeps the division defined.
    float m = mass > 0 ? mass : 1;
    // An impulse changes the velocity by f / m at once, while a force acts for one fixed step: 10
    // on mass 2 with a step of 0.02 adds 0.1.
    if (mode == ForceMode2D::Impulse)
        velocity = velocity + f * (1 / m);
    else
        velocity = velocity + f * (Time::fixedDeltaTime() / m);
}

void Rigidbody2D::FixedUpdate() {
    if (bodyType == RigidbodyType2D::Static) return;
    // worldShapes_ counts this body's colliders in the world. With at least one,
    // PhysicsScene::Step moves the body, and integrating here too would move it twice. Dynamic
    // bodies without colliders, and kinematic ones, are moved below.
    if (bodyType == RigidbodyType2D::Dynamic && *worldShapes_ > 0) return;  // the world moves it
    float dt = Time::fixedDeltaTime();
    if (bodyType == RigidbodyType2D::Dynamic) velocity.y += kGravity * gravityScale * dt;
    if (velocity.x != 0 || velocity.y != 0)
        transform()->Translate(Vector3(velocity.x * dt, velocity.y * dt, 0));
}

// --- PhysicsScene

PhysicsScene::PhysicsScene() : world_(std::make_unique<phys::AabbWorld>()) {
    // The same constant as in Rigidbody2D::FixedUpdate, so bodies fall alike with and without
    // colliders.
    world_->SetGravity({0, Rigidbody2D::kGravity});
}
PhysicsScene::~PhysicsScene() = default;

void PhysicsScene::Add(Collider2D* c) {
    // A collider that already has a shape is left alone, so a repeated Add cannot register it
    // twice.
    if (c->shape_ != phys::kNoShape) return;
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = uint32_t(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[slot];
    s.collider = c;
    s.partners.clear();
    c->slot_ = slot;
    phys::ShapeDesc d;
    d.box = c->WorldBox();
    d.layer = c->gameObject()->layer;
    d.trigger = c->isTrigger;
    Rigidbody2D* body = c->attachedRigidbody();
    d.hasBody = body != nullptr;
    // Holds the slot in the low 32 bits and its generation in the high 32, the layout ColliderOf
    // takes apart.
    d.user = UserValue(slot, s.generation);
    c->body_ = body;
    if (body) ++*body->worldShapes_;
    c->shape_ = world_->Add(d);
    // Copies of what the world holds, which let Sync skip colliders that have not changed.
    c->syncedBox_ = d.box;
    c->syncedLayer_ = d.layer;
    c->index_ = uint32_t(colliders_.size());
    colliders_.push_back(c);
}

// Partner lists are symmetric: each side names the other, so both entries must go together.
void PhysicsScene::Unpair(uint32_t a, uint32_t b) {
    std::erase(slots_[a].partners, b);
    std::erase(slots_[b].partners, a);
}

void PhysicsScene::Remove(Collider2D* c) {
    if (c->shape_ == phys::kNoShape) return;
    uint32_t slot = c->slot_;
    // Those still in contact hear the exit now, while the leaving collider can still be read.
    std::vector<uint32_t> partners = slots_[slot].partners;
    // Walks a copy, since Unpair edits the slot's own list. Only the collider that stays is told
    // of the exit; the leaving one gets no callback.
    for (uint32_t p : partners) {
        Unpair(slot, p);
        if (Collider2D* other = slots_[p].collider.get()) Deliver(other, c, phys::ContactKind::Exit);
    }
    world_->Remove(c->shape_);
    c->shape_ = phys::kNoShape;
    // Goes through the body cached by Add, not a fresh lookup, so the count drops on the body
    // where it was raised even if the object has been reparented since.
    if (Rigidbody2D* body = c->body_->get()) --*body->worldShapes_;
    c->body_ = nullptr;
    slots_[slot].collider = nullptr;
    slots_[slot].partners.clear();
    // Makes every user value handed out for the old occupant stale: an event tagged generation 5
    // no longer resolves once the slot is at 6, even after another collider takes it.
    ++slots_[slot].generation;
    freeSlots_.push_back(slot);
    // Swapped out rather than erased: a battle's deaths would each move thousands of entries.
    const uint32_t i = c->index_;
    if (i < colliders_.size() && colliders_[i] == c) {
        colliders_[i] = colliders_.back();
        // The moved collider must learn its new position, or its own removal would look in the
        // wrong place. When c is the last entry this just assigns it to itself before the pop.
        colliders_[i]->index_ = i;
        colliders_.pop_back();
    }
}

Collider2D* PhysicsScene::ColliderOf(uint64_t user) const {
    uint32_t slot = uint32_t(user & 0xffffffffu);
    uint32_t gen = uint32_t(user >> 32);
    // A mismatch means the slot was freed after the value was issued, so the caller gets nullptr
    // rather than the slot's next occupant.
    if (slot >= slots_.size() || slots_[slot].generation != gen) return nullptr;
    return slots_[slot].collider.get();
}

void PhysicsScene::Sync(Collider2D* c) {
    phys::Aabb b = c->WorldBox();
    const phys::Aabb& o = c->syncedBox_;
    // Compared exactly, so the world is touched only for boxes that really moved or changed size.
    if (b.minX != o.minX || b.minY != o.minY || b.maxX != o.maxX || b.maxY != o.maxY) {
        world_->SetBox(c->shape_, b);
        c->syncedBox_ = b;
    }
    int layer = c->gameObject()->layer;
    if (layer != c->syncedLayer_) {
        world_->SetLayer(c->shape_, layer);
        c->syncedLayer_ = layer;
    }
}

void PhysicsScene::PushMotion(Collider2D* c, Rigidbody2D* rb) {
    phys::Motion m;
    m.velocity = {rb->velocity.x, rb->velocity.y};
    m.gravityScale = rb->gravityScale;
    // The ground is given for the body's position; the world wants it for the bottom of this box.
    const float y = rb->transform()->position().y;
    // With the body at y = 2, the box bottom at 1.5 and groundY 0, the world gets -0.5: the box
    // rests there just when the body is at 0. This reads syncedBox_, so Sync must run first.
    m.groundY = rb->groundY + (c->syncedBox_->minY - y);
    world_->SetMotion(c->shape_, m);
    movers_.push_back(c);
}

// The first collider of each body says where the world put it; the object follows by the same shift and
// every collider of the body is then set to where its transform now puts it, so the world and the
// transforms agree again before anyone reads either.
void PhysicsScene::FollowBodies() {
    ++stepCount_;
    for (Collider2D* c : movers_) {
        Rigidbody2D* rb = c->body_->get();
        // A body with several colliders is in movers_ once for each; the step stamp lets only the
        // first one move it.
        if (!rb || *rb->movedStep_ == stepCount_) continue;
        rb->movedStep_ = stepCount_;
        // syncedBox_ still holds the box from before the step, so the difference between the
        // centres is the distance the world moved it.
        const phys::Aabb from = c->syncedBox_;
        const phys::Aabb to = world_->BoxOf(c->shape_);
        const float dx = (to.minX + to.maxX) * 0.5f - (from.minX + from.maxX) * 0.5f;
        const float dy = (to.minY + to.maxY) * 0.5f - (from.minY + from.maxY) * 0.5f;
        if (dx != 0 || dy != 0) rb->transform()->Translate(Vector3(dx, dy, 0));
        // The world integrated the velocity, so its result is copied back for scripts and for the
        // next PushMotion.
        const phys::Motion m = world_->MotionOf(c->shape_);
        rb->velocity = {m.velocity.x, m.velocity.y};
    }
    // Needs a second pass: a collider's transform is final only once its body has been moved, and
    // the first pass relies on the old syncedBox_ values.
    for (Collider2D* c : movers_) {
        const phys::Aabb b = c->WorldBox();
        const phys::Aabb w = world_->BoxOf(c->shape_);
        if (b.minX != w.minX || b.minY != w.minY || b.maxX != w.maxX || b.maxY != w.maxY)
            world_->SetBox(c->shape_, b);
        c->syncedBox_ = b;
    }
    movers_.clear();
}

void PhysicsScene::Deliver(Collider2D* to, Collider2D* other, phys::ContactKind kind) {
    GameObject* g = to->gameObject();
    if (!g->activeInHierarchy()) return;
    auto& comps = g->components();
    const uint8_t want = kind == phys::ContactKind::Enter  ? Component::kHookTriggerEnter
                         : kind == phys::ContactKind::Stay ? Component::kHookTriggerStay
                                                           : Component::kHookTriggerExit;
    // Indexes and rereads the size each time, because a handler may add components and so
    // reallocate the list.
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        // The hook mask skips components that do not listen for this event. Enabled state is
        // tested per component, as an earlier handler may have switched a later one off.
        if (!(c->hooks() & want) || !c->isActiveAndEnabled()) continue;
        switch (kind) {
            case phys::ContactKind::Enter:
                c->OnTriggerEnter2D(other);
                break;
            case phys::ContactKind::Stay:
                c->OnTriggerStay2D(other);
                break;
            case phys::ContactKind::Exit:
                c->OnTriggerExit2D(other);
                break;
        }
    }
}

namespace {
// Syncing a big scene is a chain of cache misses per collider (collider, transform, object), each waiting on
// the last. Asking for the data a few colliders ahead lets those misses overlap.
inline void PrefetchObject(const void* p) {
    const char* b = static_cast<const char*>(p);
    // Three steps of 64 bytes, a common cache line size. A prefetch is only a hint and does not
    // fault on a bad address.
    __builtin_prefetch(b);
    __builtin_prefetch(b + 64);
    __builtin_prefetch(b + 128);
}
}  // namespace

// Runs in a fixed order: transforms into the world, the world's step, moved bodies back into
// transforms, then callbacks. Handlers therefore see transforms and world in agreement.
void PhysicsScene::Step() {
    constexpr size_t kAhead = 4;
    const size_t n = colliders_.size();
    for (size_t i = 0; i < n; ++i) {
        // Works in two stages: the collider is requested eight entries ahead, so that four entries
        // later its transform and object pointers can be read without waiting.
        if (i + 2 * kAhead < n) PrefetchObject(colliders_[i + 2 * kAhead]);
        if (i + kAhead < n) {
            const Collider2D* next = colliders_[i + kAhead];
            PrefetchObject(next->transform());
            PrefetchObject(next->gameObject());
        }
        Sync(colliders_[i]);
        // A disabled or non-dynamic body gets no motion here; its colliders are only synced to
        // their transforms.
        if (Rigidbody2D* rb = colliders_[i]->body_->get();
            rb && rb->bodyType == RigidbodyType2D::Dynamic && rb->isActiveAndEnabled()) {
            PushMotion(colliders_[i], rb);
        }
    }
    events_.clear();
    world_->SetTimeStep(Time::fixedDeltaTime());
    world_->Step(events_);
    if (!movers_.empty()) FollowBodies();
    // A snapshot, since handlers may add and remove colliders; the Stay events only when someone hears them.
    std::vector<phys::ContactEvent> events;
    if (stayListeners_ > 0) {
        events = events_;
    } else {
        events.reserve(events_.size() / 8);
        for (const auto& e : events_)
            if (e.kind != phys::ContactKind::Stay) events.push_back(e);
    }
    for (const auto& e : events) {
        Collider2D* a = ColliderOf(e.userA);
        Collider2D* b = ColliderOf(e.userB);
        // An earlier handler may have removed either collider, in which case its value no longer
        // resolves and the event is dropped.
        if (!a || !b) continue;
        uint32_t sa = a->slot_, sb = b->slot_;
        auto& pa = slots_[sa].partners;
        // The partner lists decide what is delivered: an Enter for a known pair, or a Stay or Exit
        // for an unknown one, is ignored.
        bool paired = std::find(pa.begin(), pa.end(), sb) != pa.end();
        if (e.kind == phys::ContactKind::Enter) {
            if (paired) continue;
            // Recorded before the callbacks, so if a handler removes one side, Remove finds the
            // pair and sends the other its exit. Do not use pa after Deliver: a handler that adds
            // a collider can grow slots_ and move the lists.
            pa.push_back(sb);
            slots_[sb].partners.push_back(sa);
        } else if (!paired) {
            continue;  // the exit was already delivered when one side left
        } else if (e.kind == phys::ContactKind::Exit) {
            // Dissolved before the callbacks, so a handler that removes a collider does not cause
            // a second exit for this pair.
            Unpair(sa, sb);
        }
        Deliver(a, b, e.kind);
        // a's handlers may have removed b (or a) from the world: deliver only to a side still paired.
        if (e.kind != phys::ContactKind::Exit && a->shape_ == phys::kNoShape) continue;
        if (b->shape_ == phys::kNoShape && e.kind != phys::ContactKind::Exit) continue;
        Deliver(b, a, e.kind);
    }
}

RaycastHit2D PhysicsScene::Raycast(Vector2 origin, Vector2 dir, float distance, int mask) const {
    RaycastHit2D out;
    float len = dir.magnitude();
    // A zero direction cannot be normalised, so it counts as a miss, as does a negative distance.
    if (len == 0 || distance < 0) return out;
    phys::RayHit h;
    // The direction is normalised so that distance is in world units whatever its length: {3, 4}
    // becomes {0.6, 0.8}.
    if (!world_->Raycast({origin.x, origin.y}, {dir.x / len, dir.y / len}, distance, uint32_t(mask), h))
        return out;
    out.collider = ColliderOf(h.user);
    if (!out.collider) return RaycastHit2D{};
    out.point = {h.point.x, h.point.y};
    out.distance = h.distance;
    out.transform = out.collider->transform();
    return out;
}

Collider2D* PhysicsScene::OverlapPoint(Vector2 p, int mask) const {
    // Answers from the boxes the world holds, so a transform moved since the last sync is still
    // found at its old place.
    phys::ShapeId id = world_->OverlapPoint({p.x, p.y}, uint32_t(mask));
    return id == phys::kNoShape ? nullptr : ColliderOf(world_->UserOf(id));
}

std::vector<Collider2D*> PhysicsScene::OverlapBoxAll(Vector2 c, Vector2 s, int mask) const {
    std::vector<phys::ShapeId> ids;
    // c is the centre and s the full size: {4, 2} around the origin covers -2 to 2 by -1 to 1.
    world_->OverlapBox({c.x - s.x / 2, c.y - s.y / 2, c.x + s.x / 2, c.y + s.y / 2}, uint32_t(mask), ids);
    std::vector<Collider2D*> out;
    for (auto id : ids)
        if (Collider2D* col = ColliderOf(world_->UserOf(id))) out.push_back(col);
    return out;
}

std::vector<Collider2D*> PhysicsScene::OverlapCircleAll(Vector2 c, float r, int mask) const {
    std::vector<Collider2D*> out;
    // The enclosing square gathers candidates, then each is kept only if its nearest point lies
    // within r.
    for (Collider2D* col : OverlapBoxAll(c, {2 * r, 2 * r}, mask)) {
        phys::Aabb b = col->syncedBox_;
        // The gap is zero when the centre lies within the box's span on that axis. For r = 1 at
        // the origin, a box whose near corner is {0.8, 0.8} touches the square but fails, as 0.64
        // + 0.64 exceeds 1.
        float dx = std::max({b.minX - c.x, 0.0f, c.x - b.maxX});
        float dy = std::max({b.minY - c.y, 0.0f, c.y - b.maxY});
        if (dx * dx + dy * dy <= r * r) out.push_back(col);
    }
    return out;
}

namespace Physics2D {
RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    // These free functions query the active scene only; without one they report a miss or an empty
    // list.
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->physics().Raycast(origin, direction, distance, layerMask) : RaycastHit2D{};
}
Collider2D* OverlapPoint(Vector2 p, int layerMask) {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->physics().OverlapPoint(p, layerMask) : nullptr;
}
// The unnamed float is ignored: the query box is axis-aligned.
std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float, int layerMask) {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->physics().OverlapBoxAll(center, size, layerMask) : std::vector<Collider2D*>{};
}
std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, int layerMask) {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->physics().OverlapCircleAll(center, radius, layerMask) : std::vector<Collider2D*>{};
}
}  // namespace Physics2D
