// Transform hierarchy and world placement.
#include "platform/Transform.h"

#include <algorithm>
#include <cmath>

#include "platform/Display.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}

namespace {
uint64_t lastWorldVersion = 0;  // never reset: a version is only ever compared for equality
}  // namespace

// Walks up to the root on every call, but recomputes only where the local values changed or the
// parent has a newer version.
void Transform::UpdateWorld() const {
    if (parent_) {
        // The parent is refreshed before its version is compared, because a grandparent's change
        // reaches this transform only as a new version of the parent.
        parent_->UpdateWorld();
        if (!localDirty_ && parentVersion_ == parent_->worldVersion_) return;
    } else if (!localDirty_) {
        return;
    }
    float r = localRotation_ * kDegToRad;
    float cs = std::cos(r), sn = std::sin(r);
    // Local matrix: rotate, then scale per axis, then translate.
    float la = cs * localScale_.x, lb = sn * localScale_.x;
    float lc = -sn * localScale_.y, ld = cs * localScale_.y;
    float le = localPosition_.x, lf = localPosition_.y;
    if (parent_) {
        parent_->UpdateWorld();
        const float* p = parent_->m_;
        // The parent's matrix times the local one. Under a parent at (10, 0) turned by 90 degrees,
        // a local position of (2, 0) lands at (10, 2).
        m_[0] = p[0] * la + p[2] * lb;
        m_[1] = p[1] * la + p[3] * lb;
        m_[2] = p[0] * lc + p[2] * ld;
        m_[3] = p[1] * lc + p[3] * ld;
        m_[4] = p[0] * le + p[2] * lf + p[4];
        m_[5] = p[1] * le + p[3] * lf + p[5];
        // Angles are summed without wrapping: 300 degrees under a parent at 90 reads as 390.
        worldRot_ = parent_->worldRot_ + localRotation_;
        worldZ_ = parent_->worldZ_ + localPosition_.z;
        worldScale_ = {parent_->worldScale_.x * localScale_.x, parent_->worldScale_.y * localScale_.y,
                       parent_->worldScale_.z * localScale_.z};
    } else {
        m_[0] = la;
        m_[1] = lb;
        m_[2] = lc;
        m_[3] = ld;
        m_[4] = le;
        m_[5] = lf;
        worldRot_ = localRotation_;
        worldZ_ = localPosition_.z;
        worldScale_ = localScale_;
    }
    localDirty_ = false;
    // A fresh version on every recompute is what tells the children, at their next read, that
    // their cache is stale.
    worldVersion_ = ++lastWorldVersion;
    parentVersion_ = parent_ ? uint64_t(parent_->worldVersion_) : 0;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(float d) {
    localRotation_ = d;
    MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}

Vector3 Transform::position() const {
    UpdateWorld();
    return {m_[4], m_[5], worldZ_};
}

// Takes a world position and stores it relative to the parent: x and y go through the parent's
// inverse matrix, while z is a plain offset that scale does not touch.
void Transform::SetPosition(Vector3 p) {
    if (!parent_) {
        SetLocalPosition(p);
        return;
    }
    Vector2 local = parent_->InverseTransformPoint(p.xy());
    parent_->UpdateWorld();
    SetLocalPosition({local.x, local.y, p.z - parent_->worldZ_});
}

float Transform::rotation() const {
    UpdateWorld();
    return worldRot_;
}

// Stores the difference to the parent's world angle: 30 degrees under a parent at 90 becomes a
// local -60.
void Transform::SetRotation(float d) {
    SetLocalRotation(parent_ ? d - parent_->rotation() : d);
}

Vector3 Transform::lossyScale() const {
    UpdateWorld();
    return worldScale_;
}

Vector2 Transform::right() const {
    UpdateWorld();
    // Dividing by the length removes the scale but keeps its sign, so an unrotated object with
    // scale x of -2 points to (-1, 0).
    float len = std::sqrt(m_[0] * m_[0] + m_[1] * m_[1]);
    if (len == 0) return {1, 0};
    return {m_[0] / len, m_[1] / len};
}

Vector2 Transform::TransformPoint(Vector2 l) const {
    UpdateWorld();
    return {m_[0] * l.x + m_[2] * l.y + m_[4], m_[1] * l.x + m_[3] * l.y + m_[5]};
}

Vector2 Transform::InverseTransformPoint(Vector2 w) const {
    UpdateWorld();
    float det = m_[0] * m_[3] - m_[2] * m_[1];
    // A zero scale on either axis flattens the matrix and leaves no inverse; the origin is
    // returned instead of dividing by zero.
    if (det == 0) return {0, 0};
    float x = w.x - m_[4], y = w.y - m_[5];
    return {(m_[3] * x - m_[2] * y) / det, (-m_[1] * x + m_[0] * y) / det};
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    // Refusing itself and its own descendants keeps the hierarchy free of loops, which would make
    // the walks up to the root endless.
    if (p == parent_ || p == this || (p && p->IsChildOf(this))) return;
    // The world placement has to be read while the old parent is still linked; afterwards it would
    // be derived from the new one.
    Vector3 wp = position();
    float wr = rotation();
    if (parent_) std::erase(*parent_->children_, this);
    parent_ = p;
    if (p) p->children_->push_back(this);
    // Only position and rotation are kept. The local scale stays as it was, so the world scale
    // follows the new parent's.
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
    }
    // Needed when the local values were left alone: they now mean another world placement.
    MarkDirty();
    if (gameObject()) gameObject()->RefreshActive(true);
}

// A transform counts as a child of itself; a null argument gives false.
bool Transform::IsChildOf(const Transform* p) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == p) return true;
    return false;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* c : *children_) {
        if (c->gameObject()->name != head) continue;
        if (slash == std::string::npos) return c;
        // Siblings may share a name: when the rest of the path is not found under one, the search
        // goes on to the next.
        if (Transform* t = c->Find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

RectTransform::Rect RectTransform::CanvasRect() {
    return {0, 0, Display::width(), Display::height()};
}

// Example: in a 1280 wide parent, anchors 0 and 1, a centred pivot and sizeDelta.x of -40 give a
// width of 1240 starting at x = 20.
RectTransform::Rect RectTransform::LocalRectIn(const Rect& pr) const {
    float ax0 = pr.x + pr.w * anchorMin.x, ax1 = pr.x + pr.w * anchorMax.x;
    float ay0 = pr.y + pr.h * anchorMin.y, ay1 = pr.y + pr.h * anchorMax.y;
    float w = (ax1 - ax0) + sizeDelta.x;
    float h = (ay1 - ay0) + sizeDelta.y;
    // The pivot sits at the anchor reference point plus anchoredPosition.
    float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

RectTransform::Rect RectTransform::WorldRect() const {
    // A root canvas always covers the whole screen, whatever its own rectangle says.
    if (!parent() && gameObject() && gameObject()->GetComponent<Canvas>()) return CanvasRect();
    // A parent that is a plain Transform has no rectangle, so the element is laid out in the whole
    // canvas, as a root is.
    auto* pr = parent() ? dynamic_cast<const RectTransform*>(parent()) : nullptr;
    return LocalRectIn(pr ? pr->WorldRect() : CanvasRect());
}
