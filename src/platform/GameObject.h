// GameObject: a named, tagged object of a scene with a transform and components.
#pragma once
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/Component.h"
#include "platform/Transform.h"

class Scene;

class GameObject : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  // 0..31; the physics glue picks up changes at the next step

    Transform* transform() const { return transform_; }
    // Can be null, so AttachComponent and RefreshActive test it before they register or notify
    // anything.
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Turning an object off disables every component below it (OnDisable, routines stopped, colliders
    // leave their triggers at the next physics step); on again enables them.
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }
    // A template is an inactive hierarchy kept for cloning; its clones are made active.
    bool isTemplate() const { return isTemplate_; }
    // Sets only the flag; it does not switch the object off.
    void MarkTemplate() { isTemplate_ = true; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        // The component is built before it is attached, so its constructor cannot reach its game
        // object, transform or scene yet. The raw pointer is taken before the move empties c; the
        // object keeps ownership.
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    // Returns the first match in the order of attachment, whether or not it is enabled, or
    // nullptr. Callers that need a working one must test that themselves.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = As<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = As<T>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const;  // this object first, then up the parent chain
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;  // this object first, then below
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // "Root/Child/Grandchild".
    std::string Path() const;

    GameObject() = default;
    // Components point back at their object through gameObject_, so a copied or moved object would
    // leave them pointing at the old one.
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    void AttachComponent(std::unique_ptr<Component> c);
    void RefreshActive(bool notify);

    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    // Owns the components; pointers handed out by the lookups are valid only while the entry stays
    // here.
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    // The cached result of activeSelf_ and the parent's own cached value, kept up to date by
    // RefreshActive. A child with activeSelf_ true under a parent that is off holds false here.
    bool activeInHierarchy_ = true;
    bool isTemplate_ = false;
    // While this is set, RefreshActive still updates the flags but no longer tells the scene about
    // the components.
    bool pendingRemoval_ = false;
    bool dontDestroyOnLoad_ = false;
};

template <class T>
T* GameObject::GetComponentInParent() const {
    // The climb ignores the active state, so a component on an inactive object is found too.
    for (Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    // An inactive object ends the search of its whole branch, since nothing below it can be active
    // in the hierarchy either.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* c = GetComponent<T>()) return c;
    // Goes depth first: a match in the first child's grandchildren wins over one on the second
    // child.
    for (Transform* ch : transform_->children())
        if (T* c = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    // This object's matches come before those of its children, the same order in which
    // GetComponentInChildren searches.
    for (auto* c : GetComponents<T>()) out.push_back(c);
    for (Transform* ch : transform_->children())
        for (auto* c : ch->gameObject()->GetComponentsInChildren<T>(includeInactive)) out.push_back(c);
    return out;
}

// --- Component helpers that need GameObject.
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool inc) const {
    return gameObject_->GetComponentInChildren<T>(inc);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return gameObject_->GetComponentsInChildren<T>(inc);
}

template <class T>
void Component::Invoke(void (T::*method)(), float delay) {
    // T must be the component's real class or a base of it, as the cast is not checked.
    T* self = static_cast<T*>(this);
    // A stored callable cannot be compared with another, so the bytes of the method pointer go
    // along as its key. The -1 stands where InvokeRepeating passes its period.
    InvokeImpl([self, method] { (self->*method)(); }, &method, sizeof(method), delay, -1);
}
template <class T>
void Component::InvokeRepeating(void (T::*method)(), float delay, float period) {
    T* self = static_cast<T*>(this);
    InvokeImpl([self, method] { (self->*method)(); }, &method, sizeof(method), delay, period);
}
template <class T>
void Component::CancelInvoke(void (T::*method)()) {
    // Passes the same bytes as Invoke did, so the call must name the same method through the same
    // pointer type to match.
    CancelInvokeImpl(&method, sizeof(method));
}
template <class T>
bool Component::IsInvoking(void (T::*method)()) const {
    return IsInvokingImpl(&method, sizeof(method));
}
