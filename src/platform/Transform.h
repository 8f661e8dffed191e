// Transform: position, rotation and scale of an object, and its place in the object hierarchy.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/Component.h"

// 2D affine placement. Rotation is about the z axis in degrees; scale x may be negative (mirroring).
// World values are derived from the parent chain and cached until something above changes.
class Transform : public Behaviour<Transform> {
public:
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    Vector3 position() const;
    void SetPosition(Vector3 p);
    float rotation() const;  // world z rotation in degrees
    void SetRotation(float degrees);
    Vector3 lossyScale() const;
    void Translate(Vector3 d) { SetPosition(position() + d); }

    // The object's own x axis in world space (used for sight rays).
    Vector2 right() const;
    Vector2 TransformPoint(Vector2 local) const;
    Vector2 InverseTransformPoint(Vector2 world) const;

    Transform* parent() const { return parent_; }
    // Keeps the world placement when worldPositionStays (as when an object is re-parented in play).
    void SetParent(Transform* p, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return int(children_->size()); }
    Transform* GetChild(int i) const { return children_->at(size_t(i)); }
    Transform* Find(const std::string& childName) const;  // direct children, or a "a/b" path
    bool IsChildOf(const Transform* p) const;
    Transform* root() const;

private:
    friend class GameObject;
    friend class Scene;
    void MarkDirty() { localDirty_ = true; }
    void UpdateWorld() const;

    Vector3 localPosition_;
    float localRotation_ = 0;
    Vector3 localScale_ = Vector3::one();
    // A copy is placed in no hierarchy: Instantiate rebuilds one around it.
    Runtime<Transform*> parent_;
    Runtime<std::vector<Transform*>> children_;

    // The world placement below is a cache of the parent chain. It is lazy and versioned: a change marks
    // only the transform itself (a soldier's children are never visited when it moves), and a read
    // recomputes what is stale, which is this transform's own change or a parent whose world placement
    // has been recomputed since (its version is not the one this cache was made from). Versions come from
    // one process-wide counter, so a new parent never shows a version an old one had. A copy starts
    // stale, so copying the cached values does no harm.
    mutable Runtime<bool, true> localDirty_;
    mutable Runtime<uint64_t> worldVersion_;   // this cache's version; 0: never computed
    mutable Runtime<uint64_t> parentVersion_;  // the parent's version it was computed from
    mutable float m_[6] = {1, 0, 0, 1, 0, 0};  // world matrix: x' = a x + c y + e, y' = b x + d y + f
    mutable float worldRot_ = 0;
    mutable float worldZ_ = 0;
    mutable Vector3 worldScale_ = Vector3::one();
};

// The rectangle of a UI element, laid out inside its parent's rectangle by anchors, pivot and size.
// Units are canvas pixels of the reference resolution.
class RectTransform : public Behaviour<RectTransform, Transform> {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    struct Rect {
        float x = 0, y = 0, w = 0, h = 0;  // x, y: bottom-left corner, y up
        bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    };
    // The rectangle in canvas space (bottom-left origin), from the parent's rectangle, or the canvas
    // rectangle for a root.
    Rect WorldRect() const;
    Rect LocalRectIn(const Rect& parentRect) const;
    static Rect
    CanvasRect();  // the logical screen (Display): 1280 x 720 unless the window is shaped otherwise
    static constexpr float kReferenceWidth = 1280;
    static constexpr float kReferenceHeight = 720;
};
