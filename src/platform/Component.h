// Component: the base of every behaviour on a game object, with the lifecycle hooks the game relies on.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/Coroutine.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Runtime.h"

class GameObject;
class Transform;
class Scene;
class Collider2D;

class Component : public Object {
public:
    Component() = default;
    // Copies field values only: the copy belongs to no object until it is attached, and its lifecycle
    // starts afresh.
    Component(const Component&) = default;
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const { return transform_; }
    Scene* scene() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    bool enabled() const { return enabled_; }
    // Turning a component off stops its timed routines and calls OnDisable; on again calls OnEnable.
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // --- lifecycle; every hook runs only while the component is enabled and its object active, except
    // Awake (once, when the object is first active) and OnDestroy (once, at removal).
    // When the object first becomes active in a running scene (or when the scene is activated).
    virtual void Awake() {}
    // Each time the component becomes enabled and active.
    virtual void OnEnable() {}
    // Each time it stops being enabled and active, and before removal.
    virtual void OnDisable() {}
    // Once, before its first Update.
    virtual void Start() {}
    virtual void Update() {}
    // Every physics step (0.02 s of game time), before the step is simulated.
    virtual void FixedUpdate() {}
    // After every Update and timed routine of the frame.
    virtual void LateUpdate() {}
    // Once, when the object is removed (after OnDisable).
    virtual void OnDestroy() {}
    // Trigger contacts, delivered to every component of both objects. The collider is the other one.
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}

    // Field-by-field copy used by Instantiate.
    virtual std::unique_ptr<Component> CloneComponent() const = 0;
    // The class that Behaviour<Self> was given: the concrete class, unless it was mistyped.
    virtual const std::type_info& BehaviourSelf() const = 0;

    // --- timed routines (run on the scene's scheduler, owned by this component).
    // Runs the routine at once up to its first wait. Refused (and dropped) when the component is inactive.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine c);
    void StopAllCoroutines();

    // --- repeating calls on scaled game time; they run on while the component is disabled (as the game's
    // "schedule ... to repeat" expects) and end with the component.
    template <class T>
    void Invoke(void (T::*method)(), float delay);
    template <class T>
    void InvokeRepeating(void (T::*method)(), float delay, float period);
    template <class T>
    void CancelInvoke(void (T::*method)());
    template <class T>
    bool IsInvoking(void (T::*method)()) const;
    void CancelInvoke();
    bool IsInvoking() const;

    // Which per-frame and contact hooks the concrete class overrides; the scene skips the others.
    enum Hook : uint8_t {
        kHookUpdate = 1,
        kHookFixedUpdate = 2,
        kHookLateUpdate = 4,
        kHookTriggerEnter = 8,
        kHookTriggerStay = 16,
        kHookTriggerExit = 32,
        kHookAll = 63,
    };
    uint8_t hooks() const { return hooks_; }

protected:
    uint8_t hooks_ = kHookAll;

private:
    friend class GameObject;
    friend class Scene;
    void InvokeImpl(std::function<void()> fn, const void* key, size_t keyLen, float delay, float period);
    void CancelInvokeImpl(const void* key, size_t keyLen);
    bool IsInvokingImpl(const void* key, size_t keyLen) const;

    Runtime<GameObject*> gameObject_;
    Runtime<Transform*> transform_;  // the object's, cached: read on every hot path
    bool enabled_ = true;
    Runtime<bool> awoken_;
    Runtime<bool> started_;
    Runtime<bool> enableCalled_;  // OnEnable ran and OnDisable is owed
    Runtime<bool> destroyed_;
    Runtime<bool> startQueued_;
};

namespace detail {
// Stops the program: a component named another class as its Behaviour's Self.
[[noreturn]] void WrongBehaviourSelf(const std::type_info& actual, const std::type_info& declared);
}  // namespace detail

// Derive components from Behaviour<Self> (or Behaviour<Self, Base>) to get cloning for free. Instantiate
// clones each component with Self's copy constructor, which stays the compiler's own:
// - It copies every field by value (containers, strings and lambdas as they are, shared_ptr targets
//   shared), and whether the component is enabled.
// - It redirects every Ref, alone or in a list or struct, whose target (an object or a component) lies
//   inside the copied hierarchy to that target's copy; a Ref to anything outside keeps its target.
// - It leaves empty every Runtime<T> field, the component's object and its lifecycle (Awake, OnEnable
//   and Start run again on the copy); the engine rebuilds the copy's parent and children.
// - Raw pointers, and pointers captured by lambdas, still aim at the original: use Ref for anything that
//   must follow the clone. Self must be the class being declared (a class deriving from another
//   component must say Behaviour<Self, Other>); debug builds stop with a message when it is not.
template <class Self, class Base = Component>
class Behaviour : public Base {
public:
    Behaviour() { this->hooks_ = HooksOf(); }
    std::unique_ptr<Component> CloneComponent() const override {
#ifndef NDEBUG
        if (typeid(*this) != typeid(Self)) detail::WrongBehaviourSelf(typeid(*this), typeid(Self));
#endif
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
    const std::type_info& BehaviourSelf() const override {
        return typeid(Self);
    }

private:
    // A hook that no class below Component declares resolves to Component's own empty one.
    static constexpr uint8_t HooksOf() {
        using C = Component;
        uint8_t h = 0;
        if (!std::is_same_v<decltype(&Self::Update), void (C::*)()>) h |= C::kHookUpdate;
        if (!std::is_same_v<decltype(&Self::FixedUpdate), void (C::*)()>) h |= C::kHookFixedUpdate;
        if (!std::is_same_v<decltype(&Self::LateUpdate), void (C::*)()>) h |= C::kHookLateUpdate;
        if (!std::is_same_v<decltype(&Self::OnTriggerEnter2D), void (C::*)(Collider2D*)>)
            h |= C::kHookTriggerEnter;
        if (!std::is_same_v<decltype(&Self::OnTriggerStay2D), void (C::*)(Collider2D*)>)
            h |= C::kHookTriggerStay;
        if (!std::is_same_v<decltype(&Self::OnTriggerExit2D), void (C::*)(Collider2D*)>)
            h |= C::kHookTriggerExit;
        return h;
    }
};

// Whether component c is a T. dynamic_cast answers that by comparing type names along the class tree on
// every call, and the engine asks it of every component on its busiest paths (looking a component up on
// an object, the walk over every widget that finds what the pointer is over, each frame). The answer
// depends only on c's concrete class, so it is worked out once per class and remembered.
template <class T>
bool IsA(const Component& c) {
    static_assert(std::is_base_of_v<Component, T>, "IsA tests for component classes");
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return true;
    } else {
        // Per thread, so that a look-up off the game thread (none is made today) could never race; and
        // never destroyed, since scenes may still be taken apart after the thread's own objects are gone.
        thread_local auto* known = new std::unordered_map<const std::type_info*, bool>();
        const std::type_info* type = &typeid(c);
        auto found = known->find(type);
        if (found == known->end()) found = known->emplace(type, dynamic_cast<const T*>(&c) != nullptr).first;
        return found->second;
    }
}

// c as a T, or nullptr: dynamic_cast's answer, by IsA for component classes.
template <class T>
T* As(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>)
        return c && IsA<T>(*c) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}
template <class T>
const T* As(const Component* c) {
    return As<const T>(const_cast<Component*>(c));
}
