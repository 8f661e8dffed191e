// Scene: owns the objects of one screen, runs their lifecycle and the frame phases, and answers look-ups.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/Coroutine.h"
#include "platform/GameObject.h"

class PhysicsScene;

// Resumes timed routines. Records are kept in start order; a record whose owner stops it while another
// routine is running is only marked, and freed after the pass.
class Scheduler {
public:
    ~Scheduler();
    Coroutine Start(Component* owner, Routine routine);
    void Stop(uint64_t id);
    void StopAll(const Component* owner);
    // Resumes every routine whose wait is over. endOfFrame selects the EndOfFrame waits.
    void Tick(bool endOfFrame);
    size_t Count() const;
    // Moves the records of the given owners into another scheduler (objects kept across scene changes).
    void TransferTo(Scheduler& other, const std::function<bool(const Component*)>& belongs);

private:
    void Run(RoutineRecord& r);
    void Free(RoutineRecord& r);
    bool Ready(const RoutineRecord& r, bool endOfFrame) const;
    void Collect();
    std::vector<std::unique_ptr<RoutineRecord>> records_;
    uint64_t nextId_ = 1;
    int depth_ = 0;
};

class Scene {
public:
    Scene(int buildIndex, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }

    // Creates an object (with a plain Transform, or a RectTransform for UI) at the root or below parent.
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    GameObject* CreateUIObject(const std::string& name, Transform* parent = nullptr);

    // Copies a hierarchy. The copy is named "<name>(Clone)", placed at position/rotation in world space,
    // made active when the original is a template, and every Ref inside it that pointed into the original
    // hierarchy now points into the copy. Awake/OnEnable run on the copy at once when it is active.
    GameObject* Instantiate(const GameObject* original, Vector3 position, float rotation,
                            Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject* original);

    // Removal at the end of the frame (or delay seconds of game time later), exactly once.
    void Destroy(GameObject* obj, float delay = 0);
    void Destroy(Component* c);

    // --- look-ups (active objects only, like the game expects).
    // The look-ups go through one list per concrete component type, so their cost grows with the number
    // of types in the scene rather than the number of components.
    template <class T>
    T* FindObjectOfType() const {
        for (const TypeBucket& b : buckets_) {
            if (!BucketIs<T>(b)) continue;
            for (Component* c : b.items)
                if (!c->destroyed_ && c->gameObject()->activeInHierarchy()) return AsT<T>(c);
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const TypeBucket& b : buckets_) {
            if (!BucketIs<T>(b)) continue;
            for (Component* c : b.items)
                if (!c->destroyed_ && (includeInactive || c->gameObject()->activeInHierarchy()))
                    out.push_back(AsT<T>(c));
        }
        return out;
    }
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    GameObject* FindWithTag(const std::string& tag) const;
    // By name ("Canvas/PauseMenu/Resume" for a path from a root), active or not.
    GameObject* Find(const std::string& nameOrPath) const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> RootObjects() const;

    // --- frame phases, called by the engine loop in this order.
    void Activate();         // Awake + OnEnable of everything built before the scene went live
    void FixedStep();        // FixedUpdate, then the physics step with its trigger callbacks
    void UpdatePhase();      // Start of new components, then Update
    void RoutinePhase();     // timed removals, repeating calls, timed routines
    void LatePhase();        // LateUpdate
    void EndOfFramePhase();  // end-of-frame waits, then removals
    bool active() const { return active_; }

    Scheduler& scheduler() { return scheduler_; }
    PhysicsScene& physics() { return *physics_; }
    uint64_t frameCount() const;

    // Objects kept across a scene change move into the next scene.
    void MoveObjectTo(GameObject* root, Scene& other);

private:
    friend class Component;
    friend class GameObject;
    friend class Transform;
    struct InvokeRecord {
        Component* owner;
        std::function<void()> fn;
        std::vector<unsigned char> key;
        double next;
        float period;
        bool cancelled = false;
    };
    struct TimedDestroy {
        Ref<GameObject> target;
        double at;
    };

    struct TypeBucket {
        std::type_index type;
        // The type's own record, compared first: comparing type_index compares names when the records
        // differ, and a look-up or a new component compares against every bucket.
        const std::type_info* info;
        Component* sample;  // any component of the type, to test what it derives from
        std::vector<Component*> items;
    };
    template <class T>
    static bool BucketIs(const TypeBucket& b) {
        if (b.info == &typeid(T)) return true;
        return As<T>(b.sample) != nullptr;
    }
    template <class T>
    static T* AsT(Component* c) {
        // The bucket is known to derive from T; components derive from Component without virtual bases.
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);
    }
    struct GoneFilter;
    void AddToBucket(Component* c);
    void CompactBuckets(const GoneFilter& gone);

    GameObject* NewObject(const std::string& name, Transform* parent, bool ui);
    void Register(Component* c);
    void ComponentBecameActive(Component* c);
    void ComponentBecameInactive(Component* c);
    void CopyHierarchy(const GameObject* src, Transform* parent, CloneContext& ctx,
                       std::vector<GameObject*>& created);
    static std::vector<GameObject*> Subtree(GameObject* root);
    void RemoveNow(GameObject* obj);
    void ProcessRemovals();
    void ForgetComponent(Component* c);

    int buildIndex_;
    std::string name_;
    bool active_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // every live component, in creation order
    std::vector<TypeBucket> buckets_;
    // Only the components whose class has the hook, so a frame never visits the ones without.
    std::vector<Component*> updaters_, fixedUpdaters_, lateUpdaters_;
    std::vector<Component*> pendingStart_;
    std::vector<GameObject*> pendingRemoval_;
    std::vector<Component*> pendingComponentRemoval_;
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<std::unique_ptr<InvokeRecord>> invokes_;
    Scheduler scheduler_;
    std::unique_ptr<PhysicsScene> physics_;
    bool componentsDirty_ = false;
    std::vector<const void*> gone_;  // removed since the lists were last compacted
    int suspendLifecycle_ = 0;
};

// Free-function forms the game code reads naturally.
GameObject* Instantiate(const GameObject* original, Vector3 position, float rotation = 0,
                        Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original);
void Destroy(GameObject* obj, float delay = 0);
void Destroy(Component* c);
