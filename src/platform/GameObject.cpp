// GameObject activation and component attachment.
#include "platform/GameObject.h"

#include "platform/Scene.h"

GameObject::~GameObject() {
    MarkDead();
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
#ifndef NDEBUG
    // A mistyped Behaviour<Self> would clone, and pick frame hooks, as the other class.
    if (typeid(*raw) != raw->BehaviourSelf()) detail::WrongBehaviourSelf(typeid(*raw), raw->BehaviourSelf());
#endif
    raw->gameObject_ = this;
    raw->transform_ = transform_;
    components_.push_back(std::move(c));
    if (scene_) scene_->Register(raw);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive(true);
}

void GameObject::RefreshActive(bool notify) {
    Transform* p = transform_ ? transform_->parent() : nullptr;
    bool now = activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        if (notify && scene_ && scene_->active() && !pendingRemoval_) {
            // Index loop: a hook may add components to this object.
            for (size_t i = 0; i < components_.size(); ++i) {
                Component* c = components_[i].get();
                if (now != activeInHierarchy_) break;  // a hook flipped the object back
                if (now)
                    scene_->ComponentBecameActive(c);
                else
                    scene_->ComponentBecameInactive(c);
            }
        }
    }
    if (transform_)
        for (size_t i = 0; i < transform_->children().size(); ++i)
            transform_->children()[i]->gameObject()->RefreshActive(notify);
}

std::string GameObject::Path() const {
    std::string p = name;
    for (Transform* t = transform_ ? transform_->parent() : nullptr; t; t = t->parent())
        p = t->gameObject()->name + "/" + p;
    return p;
}
