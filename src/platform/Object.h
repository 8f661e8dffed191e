// The base of everything a scene owns, and Ref<T>: the weak reference that reads empty once its target is
// gone.
#pragma once
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

// Shared by an object and every Ref to it; outlives the object so a Ref can tell that it is gone.
struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object() : token_(std::make_shared<LifeToken>()) {}
    // A copy is a new object: it never shares the life of the original.
    Object(const Object&) : token_(std::make_shared<LifeToken>()) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { token_->alive = false; }

    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
    bool IsAlive() const { return token_->alive; }
    // Removal calls this before the memory goes, so every Ref reads empty from then on.
    void MarkDead() { token_->alive = false; }

private:
    std::shared_ptr<LifeToken> token_;
};

class RefBase;

// While a hierarchy is being copied, every Ref copied into the new components reports itself here so that
// Instantiate can point it at the copy of its target when the target lies inside the copied hierarchy.
// A Ref that moves or dies before the copy is done takes its entry along or drops it, so the fix-ups only
// ever write to live Refs.
struct CloneContext {
    std::unordered_map<const Object*, Object*> map;
    std::unordered_map<RefBase*, const Object*> fixups;  // a copied Ref, by its address now: its target
    void Copied(RefBase* ref, const Object* target);
    void Moved(RefBase* to, RefBase* from);
    void Forget(RefBase* ref) { fixups.erase(ref); }
};

namespace detail {
inline thread_local CloneContext* gCloneContext = nullptr;
}

class RefBase {
public:
    RefBase() = default;
    explicit RefBase(Object* o) : obj_(o), token_(o ? o->lifeToken() : nullptr) {}
    RefBase(const RefBase& other) : obj_(other.obj_), token_(other.token_) {
        if (detail::gCloneContext && obj_) detail::gCloneContext->Copied(this, obj_);
    }
    RefBase(RefBase&& other) noexcept : obj_(other.obj_), token_(std::move(other.token_)) {
        other.obj_ = nullptr;
        if (detail::gCloneContext) detail::gCloneContext->Moved(this, &other);
    }
    RefBase& operator=(const RefBase& other) {
        obj_ = other.obj_;
        token_ = other.token_;
        if (detail::gCloneContext) detail::gCloneContext->Copied(this, obj_);
        return *this;
    }
    RefBase& operator=(RefBase&& other) noexcept {
        obj_ = other.obj_;
        token_ = std::move(other.token_);
        other.obj_ = nullptr;
        if (detail::gCloneContext) detail::gCloneContext->Moved(this, &other);
        return *this;
    }
    ~RefBase() {
        if (detail::gCloneContext) detail::gCloneContext->Forget(this);
    }

    Object* RawObject() const { return (token_ && token_->alive) ? obj_ : nullptr; }
    // Points at o; a Ref given its target this way during a clone is not redirected.
    void Assign(Object* o) {
        obj_ = o;
        token_ = o ? o->lifeToken() : nullptr;
        if (detail::gCloneContext) detail::gCloneContext->Forget(this);
    }
    void Reset() { Assign(nullptr); }

protected:
    Object* obj_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

inline void CloneContext::Copied(RefBase* ref, const Object* target) {
    if (target)
        fixups[ref] = target;
    else
        fixups.erase(ref);
}

inline void CloneContext::Moved(RefBase* to, RefBase* from) {
    auto it = fixups.find(from);
    if (it == fixups.end()) {
        fixups.erase(to);
        return;
    }
    const Object* target = it->second;
    fixups.erase(it);
    fixups[to] = target;
}

// A reference to another object of the scene. Reads as nullptr once the target has been removed; a copy
// made while cloning a template is redirected into the clone when its target lies inside the template.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : RefBase(static_cast<Object*>(p)) {}
    Ref& operator=(T* p) {
        Assign(static_cast<Object*>(p));
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    T* get() const { return static_cast<T*>(RawObject()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
};

// Lists of references: removed targets read as nullptr; Compact() drops them.
template <class T>
using RefList = std::vector<Ref<T>>;

template <class T>
void CompactRefs(RefList<T>& list) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
}

template <class T>
bool ContainsRef(const RefList<T>& list, const T* p) {
    for (auto& r : list)
        if (r.get() == p) return true;
    return false;
}

template <class T>
void RemoveRef(RefList<T>& list, const T* p) {
    std::erase_if(list, [p](const Ref<T>& r) { return r.get() == p; });
}
