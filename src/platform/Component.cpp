// Component lifecycle plumbing, timed routines and repeating calls.
#include "platform/Component.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace {
// Connects a component to its scene: enabling, timed routines and repeating calls all look the
// scene up first and have no effect without one. Routines are handed to the scene's scheduler,
// while repeating calls become records in the scene's own list, found again by owner and key
// bytes. Cancelling only marks such a record, and the queries skip marked ones.
std::string Readable(const std::type_info& t) {
    int status = 0;
    char* name = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : t.name();
    // The demangler allocates its result with malloc, so it is released with free, which also
    // accepts the null left by a failure.
    std::free(name);
    return out;
}
}  // namespace

void detail::WrongBehaviourSelf(const std::type_info& actual, const std::type_info& declared) {
    std::fprintf(stderr, "component %s derives from Behaviour<%s>: it must name itself as Behaviour's Self\n",
                 Readable(actual).c_str(), Readable(declared).c_str());
    std::abort();
}

const std::string& Component::name() const {
    return gameObject_->name;
}
const std::string& Component::tag() const {
    return gameObject_->tag;
}
bool Component::CompareTag(const std::string& t) const {
    return gameObject_->tag == t;
}

Scene* Component::scene() const {
    return gameObject_ ? gameObject_->scene() : nullptr;
}

bool Component::isActiveAndEnabled() const {
    // A component that is not attached has no object, so the pointer is tested before it is
    // followed.
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool e) {
    // Setting the same value again must not notify the scene twice.
    if (e == enabled_) return;
    enabled_ = e;
    Scene* s = scene();
    // The flag is already stored, so a component on an inactive object keeps the new value without
    // the scene being told. A non-null scene implies a non-null gameObject_, which makes the last
    // test valid.
    if (!s || !s->active() || destroyed_ || !gameObject_->activeInHierarchy()) return;
    if (e)
        s->ComponentBecameActive(this);
    else
        s->ComponentBecameInactive(this);
}

Coroutine Component::StartCoroutine(Routine routine) {
    if (!isActiveAndEnabled() || !scene()) {
        Log::Warn("a timed routine of '{}' was not started: the component is inactive",
                  gameObject_ ? gameObject_->name : std::string("?"));
        return {};
    }
    return scene()->scheduler().Start(this, std::move(routine));
}

void Component::StopCoroutine(Coroutine c) {
    if (c && scene()) scene()->scheduler().Stop(c.id);
}

void Component::StopAllCoroutines() {
    if (scene()) scene()->scheduler().StopAll(this);
}

void Component::InvokeImpl(std::function<void()> fn, const void* key, size_t keyLen, float delay,
                           float period) {
    Scene* s = scene();
    if (!s || destroyed_) return;
    auto rec = std::make_unique<Scene::InvokeRecord>();
    rec->owner = this;
    rec->fn = std::move(fn);
    // The bytes are copied because the record outlives this call, and later look-ups compare them
    // with memcmp.
    rec->key.assign(static_cast<const unsigned char*>(key), static_cast<const unsigned char*>(key) + keyLen);
    rec->next = Time::timeAsDouble() + double(delay);
    rec->period = period;
    s->invokes_.push_back(std::move(rec));
}

void Component::CancelInvokeImpl(const void* key, size_t keyLen) {
    Scene* s = scene();
    if (!s) return;
    // The same method may have been scheduled more than once, so the walk goes on after a match
    // and cancels each such record.
    for (auto& r : s->invokes_)
        if (r->owner == this && r->key.size() == keyLen && std::memcmp(r->key.data(), key, keyLen) == 0)
            r->cancelled = true;
}

bool Component::IsInvokingImpl(const void* key, size_t keyLen) const {
    Scene* s = scene();
    if (!s) return false;
    for (auto& r : s->invokes_)
        if (!r->cancelled && r->owner == this && r->key.size() == keyLen &&
            std::memcmp(r->key.data(), key, keyLen) == 0)
            return true;
    return false;
}

void Component::CancelInvoke() {
    Scene* s = scene();
    if (!s) return;
    for (auto& r : s->invokes_)
        if (r->owner == this) r->cancelled = true;
}

bool Component::IsInvoking() const {
    Scene* s = scene();
    if (!s) return false;
    for (auto& r : s->invokes_)
        if (!r->cancelled && r->owner == this) return true;
    return false;
}
