// Scene: object creation, cloning, removal, look-ups and the frame phases.
#include "platform/Scene.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/Log.h"
#include "platform/Physics2D.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"

// The objects and components removed since the last compaction, as a small bit filter. Compacting a big
// scene's lists used to read every entry's object, nearly always a cache miss; now it reads only those
// whose bit is set, which are the removed ones and a few that share their bit.
struct Scene::GoneFilter {
    // Up to 512 removed addresses each set one bit; beyond that the fill makes MayHold answer true
    // for any pointer, and the callers' own checks of the object decide alone. Bit 130, for
    // example, lands in word 2 (130 >> 6) at position 2 (130 & 63).
    explicit GoneFilter(const std::vector<const void*>& gone) {
        if (gone.size() > kBits / 8) {
            bits.fill(~uint64_t{0});  // so many that the filter would pass nearly everything anyway
        } else {
            for (const void* p : gone) bits[Bit(p) >> 6] |= uint64_t{1} << (Bit(p) & 63);
        }
    }
    // False is certain: p was not removed. True may come from a shared bit, so callers must go on
    // to test the object itself, and must ask here first so that the object's memory is read just
    // for the candidates.
    bool MayHold(const void* p) const { return (bits[Bit(p) >> 6] >> (Bit(p) & 63)) & 1u; }

    static constexpr uint32_t kBits = 4096;
    // The shift by 52 keeps the top 12 bits of the 64-bit product, a value from 0 to 4095. It is
    // tied to kBits: another table size needs another shift, or the index runs past the array or
    // leaves part of it unused.
    static uint32_t Bit(const void* p) {
        return static_cast<uint32_t>((uint64_t{reinterpret_cast<uintptr_t>(p)} * 0x9E3779B97F4A7C15ull) >>
                                     52);
    }
    std::array<uint64_t, kBits / 64> bits{};
};

namespace {
// The phases call thousands of components scattered over the heap; asking for each a few calls ahead lets
// its cache misses overlap with the work on the ones before.
constexpr size_t kAhead = 4;
// At index i this hints the object at i + 4, so the last four entries of a list trigger no hint.
// The second address reaches 64 bytes further into the same object.
inline void PrefetchAhead(const std::vector<Component*>& list, size_t i) {
    if (i + kAhead < list.size()) {
        const char* p = reinterpret_cast<const char*>(list[i + kAhead]);
        __builtin_prefetch(p);
        __builtin_prefetch(p + 64);
    }
}
}  // namespace

Scene::Scene(int buildIndex, std::string name)
    : buildIndex_(buildIndex), name_(std::move(name)), physics_(std::make_unique<PhysicsScene>()) {}

Scene::~Scene() {
    // Unloading: every live component hears OnDisable and OnDestroy, as if its object were removed.
    for (auto& o : objects_) o->pendingRemoval_ = true;
    // Two passes, so that no component hears OnDestroy before the enabled ones have heard
    // OnDisable. With pendingRemoval_ already set on the objects, ComponentBecameActive turns back
    // at once and Destroy on one of them does nothing while these callbacks run.
    for (Component* c : components_) {
        if (c->destroyed_) continue;
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            if (c->hooks_ & Component::kHookTriggerStay) PhysicsScene::StayListenerRemoved();
            c->OnDisable();
        }
    }
    for (Component* c : components_) {
        if (c->destroyed_) continue;
        c->destroyed_ = true;
        if (c->awoken_) c->OnDestroy();
        c->MarkDead();
    }
    for (auto& o : objects_) o->MarkDead();
    // The lists cleared first hold plain pointers; objects_ owns the objects, and through them
    // their components, so it goes last.
    invokes_.clear();
    components_.clear();
    buckets_.clear();
    updaters_.clear();
    fixedUpdaters_.clear();
    lateUpdaters_.clear();
    objects_.clear();
}

uint64_t Scene::frameCount() const {
    return Time::frameCount();
}

// The returned pointer stays valid while objects_ grows, because the vector holds unique_ptrs and
// the objects themselves don't move. transform_ is set before the transform is attached, so the
// object already knows it when attaching registers the component.
GameObject* Scene::NewObject(const std::string& name, Transform* parent, bool ui) {
    auto obj = std::make_unique<GameObject>();
    GameObject* raw = obj.get();
    raw->name = name;
    raw->scene_ = this;
    objects_.push_back(std::move(obj));
    std::unique_ptr<Transform> t;
    if (ui)
        t = std::make_unique<RectTransform>();
    else
        t = std::make_unique<Transform>();
    raw->transform_ = t.get();
    raw->AttachComponent(std::move(t));
    if (parent) raw->transform_->SetParent(parent, false);
    return raw;
}

GameObject* Scene::CreateObject(const std::string& name, Transform* parent) {
    return NewObject(name, parent, false);
}

GameObject* Scene::CreateUIObject(const std::string& name, Transform* parent) {
    return NewObject(name, parent, true);
}

// typeid(*c) gives the concrete class, so c must be fully constructed here. The first loop
// compares record addresses, which is cheap; the second compares names and is reached when no
// address matched.
void Scene::AddToBucket(Component* c) {
    const std::type_info& info = typeid(*c);
    for (TypeBucket& b : buckets_)
        if (b.info == &info) {
            b.items.push_back(c);
            return;
        }
    // The same type may have a second record (one from a shared library); the names tell.
    const std::type_index t(info);
    for (TypeBucket& b : buckets_)
        if (b.type == t) {
            b.items.push_back(c);
            return;
        }
    buckets_.push_back({t, &info, c, {c}});
}

// The order matters: emptied buckets must go before front() is called, and each sample is then
// chosen anew because the old one may be among the removed components.
void Scene::CompactBuckets(const GoneFilter& gone) {
    for (TypeBucket& b : buckets_)
        std::erase_if(b.items, [&](Component* c) { return gone.MayHold(c) && c->destroyed_; });
    std::erase_if(buckets_, [](const TypeBucket& b) { return b.items.empty(); });
    for (TypeBucket& b : buckets_) b.sample = b.items.front();
}

// Registration order becomes the call order of the frame phases. While the scene isn't live, or a
// clone is being built, the component is just listed; Activate or Instantiate wakes it later.
void Scene::Register(Component* c) {
    components_.push_back(c);
    AddToBucket(c);
    if (c->hooks_ & Component::kHookUpdate) updaters_.push_back(c);
    if (c->hooks_ & Component::kHookFixedUpdate) fixedUpdaters_.push_back(c);
    if (c->hooks_ & Component::kHookLateUpdate) lateUpdaters_.push_back(c);
    if (active_ && suspendLifecycle_ == 0 && c->gameObject()->activeInHierarchy()) ComponentBecameActive(c);
}

// Safe to call repeatedly: awoken_ limits Awake to one call, and enableCalled_ allows one OnEnable
// until ComponentBecameInactive clears it.
void Scene::ComponentBecameActive(Component* c) {
    if (c->destroyed_ || c->gameObject()->pendingRemoval_) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Checked again because Awake is game code and may have disabled the component, or enabled it
    // through a nested call that already ran OnEnable.
    if (c->destroyed_ || !c->isActiveAndEnabled() || c->enableCalled_) return;
    c->enableCalled_ = true;
    // Stay contacts are delivered while an enabled component would hear them (templates never do).
    if (c->hooks_ & Component::kHookTriggerStay) PhysicsScene::StayListenerAdded();
    c->OnEnable();
    // Start is not called here but in the next UpdatePhase. startQueued_ keeps a component that is
    // switched off and on before then from being queued twice.
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        pendingStart_.push_back(c);
    }
}

// Does nothing unless OnEnable was called, so the two callbacks stay paired. The flag is cleared
// before OnDisable, so a nested call from inside it returns at once.
void Scene::ComponentBecameInactive(Component* c) {
    if (!c->enableCalled_) return;
    c->enableCalled_ = false;
    if (c->hooks_ & Component::kHookTriggerStay) PhysicsScene::StayListenerRemoved();
    scheduler_.StopAll(c);
    c->OnDisable();
}

// active_ is set first, so a component added by some Awake is woken by Register itself. The loop
// keeps to the count taken at the start: with 10 components, an eleventh added on the way is not
// visited here. It goes by index because that addition may reallocate the vector.
void Scene::Activate() {
    if (active_) return;
    active_ = true;
    size_t n = components_.size();
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->gameObject()->activeInHierarchy()) ComponentBecameActive(c);
    }
}

void Scene::CopyHierarchy(const GameObject* src, Transform* parent, CloneContext& ctx,
                          std::vector<GameObject*>& created) {
    auto obj = std::make_unique<GameObject>();
    GameObject* dst = obj.get();
    dst->name = src->name;
    dst->tag = src->tag;
    dst->layer = src->layer;
    dst->activeSelf_ = src->activeSelf_;
    dst->scene_ = this;
    objects_.push_back(std::move(obj));
    created.push_back(dst);
    // Objects and components share one map from original to copy, so a reference to either kind
    // can be redirected once the whole hierarchy exists.
    ctx.map[src] = dst;
    for (auto& c : src->components_) {
        std::unique_ptr<Component> copy = c->CloneComponent();
        ctx.map[c.get()] = copy.get();
        Component* raw = copy.get();
        if (c.get() == src->transform_) dst->transform_ = static_cast<Transform*>(raw);
        dst->AttachComponent(std::move(copy));
    }
    // Linked directly, which keeps the children in the original's order. The top copy gets no
    // parent here; Instantiate attaches it after the recursion, so cloning under a parent inside
    // the original doesn't make the walk run into its own copy.
    if (parent) {
        dst->transform_->parent_ = parent;
        parent->children_->push_back(dst->transform_);
    }
    for (Transform* ch : *src->transform_->children_)
        CopyHierarchy(ch->gameObject(), dst->transform_, ctx, created);
}

GameObject* Scene::Instantiate(const GameObject* original, Vector3 position, float rotation,
                               Transform* parent) {
    if (!original) return nullptr;
    CloneContext ctx;
    std::vector<GameObject*> created;
    // Holds back Awake and OnEnable while the copy is half built: Register would otherwise wake
    // components whose references still point into the original. It is a counter, so nested clones
    // can't lift the outer one's hold.
    ++suspendLifecycle_;
    CloneContext* outer = detail::gCloneContext;
    detail::gCloneContext = &ctx;
    CopyHierarchy(original, nullptr, ctx, created);
    detail::gCloneContext = outer;
    // Point every copied reference that aimed inside the original at its counterpart in the copy.
    for (auto& [ref, target] : ctx.fixups) {
        // A target missing from the map lies outside the original hierarchy, and the copied
        // reference keeps pointing at it.
        auto it = ctx.map.find(target);
        if (it != ctx.map.end()) ref->Assign(it->second);
    }
    GameObject* root = created.front();
    root->name = original->name + "(Clone)";
    if (original->isTemplate_) root->activeSelf_ = true;
    // The copy has no parent yet, so its local values are also its world values. They must be set
    // before SetParent, which is called with true here to keep the world placement, unlike the
    // false in NewObject.
    root->transform_->localPosition_ = position;
    root->transform_->localRotation_ = rotation;
    if (parent) root->transform_->SetParent(parent, true);
    root->transform_->MarkDirty();
    // The active flags of the whole copy are refreshed before the first Awake, since the loop
    // below picks its objects by activeInHierarchy_.
    for (GameObject* g : created) g->RefreshActive(false);
    --suspendLifecycle_;
    if (active_ && suspendLifecycle_ == 0)
        for (GameObject* g : created)
            if (g->activeInHierarchy_)
                for (size_t i = 0; i < g->components_.size(); ++i)
                    ComponentBecameActive(g->components_[i].get());
    return root;
}

// Takes the original's position and rotation but not its parent: the copy ends up at the root.
GameObject* Scene::Instantiate(const GameObject* original) {
    if (!original) return nullptr;
    return Instantiate(original, original->transform()->position(), original->transform()->rotation());
}

// A delayed call just notes the due time: delay 2 at time 10 is due at 12, when RoutinePhase calls
// Destroy again without a delay. Until then the object is not marked and look-ups still find it.
void Scene::Destroy(GameObject* obj, float delay) {
    if (!obj || obj->pendingRemoval_) return;
    if (delay > 0) {
        timedDestroys_.push_back({Ref<GameObject>(obj), Time::timeAsDouble() + delay});
        return;
    }
    // The whole subtree is marked, so object look-ups skip it at once and a later Destroy on a
    // child is ignored. Just the top object is queued, as RemoveNow walks the subtree again.
    for (GameObject* g : Subtree(obj)) g->pendingRemoval_ = true;
    pendingRemoval_.push_back(obj);
}

// A transform can't be removed on its own. destroyed_ stays false until ProcessRemovals, so the
// component keeps getting its calls for the rest of the frame; the search keeps a second request
// out of the queue.
void Scene::Destroy(Component* c) {
    if (!c || c->destroyed_ || c == c->gameObject()->transform()) return;
    if (std::find(pendingComponentRemoval_.begin(), pendingComponentRemoval_.end(), c) ==
        pendingComponentRemoval_.end())
        pendingComponentRemoval_.push_back(c);
}

// Frees nothing: it stops the component's routines and repeating calls, marks it and notes its
// address in gone_, from which ProcessRemovals builds the filter for cleaning the lists.
void Scene::ForgetComponent(Component* c) {
    scheduler_.StopAll(c);
    for (auto& r : invokes_)
        if (r->owner == c) r->cancelled = true;
    c->destroyed_ = true;
    c->MarkDead();
    gone_.push_back(c);
    componentsDirty_ = true;
}

// The object and everything below it, parents before children.
std::vector<GameObject*> Scene::Subtree(GameObject* root) {
    // The result doubles as the work queue, growing as the loop reads it, hence the index. A root
    // with children A and B, where A has child C, gives root, A, B, C.
    std::vector<GameObject*> all{root};
    for (size_t i = 0; i < all.size(); ++i)
        for (Transform* c : *all[i]->transform_->children_) all.push_back(c->gameObject());
    return all;
}

// Separate passes, so OnDisable and OnDestroy run while the whole subtree is still linked and in
// memory. Afterwards just the link from the root to its parent is cut, because the links inside go
// away with the objects.
void Scene::RemoveNow(GameObject* root) {
    std::vector<GameObject*> all = Subtree(root);
    for (GameObject* g : all)
        for (auto& c : g->components_) ComponentBecameInactive(c.get());
    for (GameObject* g : all)
        for (auto& c : g->components_)
            if (!c->destroyed_ && c->awoken_) c->OnDestroy();
    if (Transform* p = root->transform_->parent_) std::erase(*p->children_, root->transform_);
    root->transform_->parent_ = nullptr;
    for (GameObject* g : all) {
        for (auto& c : g->components_) ForgetComponent(c.get());
        g->MarkDead();
        gone_.push_back(g);
    }
}

void Scene::ProcessRemovals() {
    bool any = false;
    // OnDisable and OnDestroy may ask for more removals, which the next round takes. After 16
    // rounds the rest stays queued for the next call, so callbacks that keep destroying new things
    // can't hang the frame.
    for (int guard = 0; guard < 16 && (!pendingRemoval_.empty() || !pendingComponentRemoval_.empty());
         ++guard) {
        auto comps = std::move(pendingComponentRemoval_);
        pendingComponentRemoval_.clear();
        for (Component* c : comps) {
            if (c->destroyed_) continue;
            ComponentBecameInactive(c);
            if (c->awoken_) c->OnDestroy();
            ForgetComponent(c);
            auto& v = c->gameObject()->components_;
            auto it = std::find_if(v.begin(), v.end(), [c](auto& u) { return u.get() == c; });
            if (it != v.end()) {
                std::erase(components_, c);
                for (TypeBucket& b : buckets_) std::erase(b.items, c);
                for (auto* list : {&updaters_, &fixedUpdaters_, &lateUpdaters_}) std::erase(*list, c);
                v.erase(it);
            }
        }
        auto objs = std::move(pendingRemoval_);
        pendingRemoval_.clear();
        for (GameObject* g : objs)
            if (g->IsAlive()) {
                RemoveNow(g);
                any = true;
            }
    }
    const GoneFilter gone(gone_);
    // The lists must be cleaned before objects_ below, because the test reads destroyed_ from
    // components that die with their objects.
    if (componentsDirty_) {
        auto destroyed = [&](Component* c) { return gone.MayHold(c) && c->destroyed_; };
        std::erase_if(components_, destroyed);
        std::erase_if(pendingStart_, destroyed);
        CompactBuckets(gone);
        for (auto* list : {&updaters_, &fixedUpdaters_, &lateUpdaters_}) std::erase_if(*list, destroyed);
        componentsDirty_ = false;
    }
    if (any) {
        std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& o) {
            return gone.MayHold(o.get()) && !o->IsAlive();
        });
    }
    gone_.clear();
    std::erase_if(invokes_, [](const std::unique_ptr<InvokeRecord>& r) { return r->cancelled; });
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && !o->pendingRemoval_ && o->tag == tag) out.push_back(o.get());
    return out;
}

GameObject* Scene::FindWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && !o->pendingRemoval_ && o->tag == tag) return o.get();
    return nullptr;
}

// A name with a slash must equal the full path from the root, and the first match wins, active or
// not. A plain name searches the active objects first and falls back to inactive ones.
GameObject* Scene::Find(const std::string& nameOrPath) const {
    if (nameOrPath.find('/') != std::string::npos) {
        for (auto& o : objects_)
            if (o->IsAlive() && !o->pendingRemoval_ && o->Path() == nameOrPath) return o.get();
        return nullptr;
    }
    // Prefer an active object of that name, then any.
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && !o->pendingRemoval_ && o->name == nameOrPath) return o.get();
    for (auto& o : objects_)
        if (!o->pendingRemoval_ && o->name == nameOrPath) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->transform_->parent_ && !o->pendingRemoval_) out.push_back(o.get());
    return out;
}

// The count is taken once, so a component added by a FixedUpdate waits for the next step. The
// started_ test also holds back components whose Start, run in UpdatePhase, is still to come.
void Scene::FixedStep() {
    size_t n = fixedUpdaters_.size();
    for (size_t i = 0; i < n; ++i) {
        PrefetchAhead(fixedUpdaters_, i);
        Component* c = fixedUpdaters_[i];
        if (c->started_ && c->enableCalled_ && !c->destroyed_) c->FixedUpdate();
    }
    physics_->Step();
}

void Scene::UpdatePhase() {
    // The queue is taken over first, so a component enabled by some Start goes into the fresh
    // queue and starts next frame. Its Update waits too, since the loop below skips what hasn't
    // started.
    auto starts = std::move(pendingStart_);
    pendingStart_.clear();
    for (Component* c : starts) {
        c->startQueued_ = false;
        if (c->destroyed_ || c->started_) continue;
        if (!c->isActiveAndEnabled()) continue;  // queued again when it is next enabled
        c->started_ = true;
        c->Start();
    }
    size_t n = updaters_.size();
    for (size_t i = 0; i < n; ++i) {
        PrefetchAhead(updaters_, i);
        Component* c = updaters_[i];
        if (c->started_ && c->enableCalled_ && !c->destroyed_) c->Update();
    }
}

void Scene::RoutinePhase() {
    double now = Time::timeAsDouble();
    if (!timedDestroys_.empty()) {
        std::vector<TimedDestroy> due;
        std::erase_if(timedDestroys_, [&](TimedDestroy& t) {
            if (!t.target) return true;
            if (now >= t.at) {
                due.push_back(t);
                return true;
            }
            return false;
        });
        // Destroy just marks and queues here; the objects go in EndOfFramePhase.
        for (auto& t : due)
            if (t.target) Destroy(t.target.get());
    }
    // Calls added by a running call are left for the next frame. r points at the record itself, so
    // it survives invokes_ growing, and cancelled records are erased after the loop, not during
    // it.
    size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        InvokeRecord* r = invokes_[i].get();
        if (r->cancelled || r->owner->destroyed_) continue;
        if (now < r->next) continue;
        // The next time counts from the planned time, not from now, so a late frame causes no
        // drift. With next 10.0, period 0.5 and now 11.2, the call runs once and next becomes
        // 10.5; the following frames catch up one call at a time.
        if (r->period > 0)
            r->next += r->period;
        else
            r->cancelled = true;
        r->fn();
    }
    std::erase_if(invokes_, [](const std::unique_ptr<InvokeRecord>& r) { return r->cancelled; });
    scheduler_.Tick(false);
}

void Scene::LatePhase() {
    size_t n = lateUpdaters_.size();
    for (size_t i = 0; i < n; ++i) {
        PrefetchAhead(lateUpdaters_, i);
        Component* c = lateUpdaters_[i];
        if (c->started_ && c->enableCalled_ && !c->destroyed_) c->LateUpdate();
    }
}

void Scene::EndOfFramePhase() {
    // Routines waiting for the end of the frame run before the removals, so they can still reach
    // objects destroyed this frame, and what they destroy goes in the same pass.
    scheduler_.Tick(true);
    ProcessRemovals();
}

// Hands the subtree over without OnDisable, OnDestroy or a second Awake. Colliders leave this
// scene's physics first, while the components are still listed here.
void Scene::MoveObjectTo(GameObject* root, Scene& other) {
    std::vector<GameObject*> all = Subtree(root);
    auto belongs = [&](const Component* c) {
        return std::find(all.begin(), all.end(), c->gameObject()) != all.end();
    };
    for (Component* c : components_)
        if (belongs(c))
            if (auto* col = dynamic_cast<Collider2D*>(c)) physics_->Remove(col);
    scheduler_.TransferTo(other.scheduler_, belongs);
    for (auto& r : invokes_)
        if (!r->cancelled && belongs(r->owner)) {
            // The record is copied with its due time, so the call keeps its schedule. The original
            // is just marked cancelled and erased by a later sweep.
            other.invokes_.push_back(std::make_unique<InvokeRecord>(*r));
            r->cancelled = true;
        }
    std::vector<Component*> moved;
    std::erase_if(components_, [&](Component* c) {
        if (belongs(c)) {
            moved.push_back(c);
            return true;
        }
        return false;
    });
    std::erase_if(pendingStart_, belongs);
    for (TypeBucket& b : buckets_) std::erase_if(b.items, belongs);
    for (auto* list : {&updaters_, &fixedUpdaters_, &lateUpdaters_}) std::erase_if(*list, belongs);
    std::erase_if(buckets_, [](const TypeBucket& b) { return b.items.empty(); });
    for (TypeBucket& b : buckets_) b.sample = b.items.front();
    for (auto& o : objects_) {
        if (std::find(all.begin(), all.end(), o.get()) == all.end()) continue;
        o->scene_ = &other;
        // Ownership passes to the other scene and leaves a null entry behind, which the erase
        // after the loop drops.
        other.objects_.push_back(std::move(o));
    }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
    // The lists are filled by hand instead of through Register, which could also wake components.
    // moved keeps creation order, so the components keep their call order among themselves.
    for (Component* c : moved) {
        other.components_.push_back(c);
        other.AddToBucket(c);
        if (c->hooks_ & Component::kHookUpdate) other.updaters_.push_back(c);
        if (c->hooks_ & Component::kHookFixedUpdate) other.fixedUpdaters_.push_back(c);
        if (c->hooks_ & Component::kHookLateUpdate) other.lateUpdaters_.push_back(c);
        // Its place in this scene's start queue was dropped above, so an enabled component still
        // waiting for Start must be queued again or it would never get Start or the frame updates.
        if (!c->started_ && c->enableCalled_) {
            c->startQueued_ = true;
            other.pendingStart_.push_back(c);
        }
        if (auto* col = dynamic_cast<Collider2D*>(c))
            if (col->isActiveAndEnabled()) other.physics_->Add(col);
    }
}

// The copy goes into the active scene, even when the original belongs to another one; without an
// active scene the result is null.
GameObject* Instantiate(const GameObject* original, Vector3 position, float rotation, Transform* parent) {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->Instantiate(original, position, rotation, parent) : nullptr;
}
GameObject* Instantiate(const GameObject* original) {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->Instantiate(original) : nullptr;
}
// Uses the object's own scene rather than the active one, so the removal is queued with the scene
// that owns it.
void Destroy(GameObject* obj, float delay) {
    if (obj && obj->scene()) obj->scene()->Destroy(obj, delay);
}
void Destroy(Component* c) {
    if (c && c->scene()) c->scene()->Destroy(c);
}
