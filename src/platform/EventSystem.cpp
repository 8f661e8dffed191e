// Pointer routing for the UI: draw order, hit tests, and presses, clicks, focus and drags on widgets.
#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/UI.h"

namespace {
constexpr float kDragThreshold = 10;  // canvas pixels a press moves before it becomes a drag

using Rect = RectTransform::Rect;

// What the pointer did in earlier frames; the widgets it is holding are weak so removal is harmless.
struct PointerState {
    bool wasHeld = false;
    bool dragging = false;
    Vector2 last, pressAt;
    Ref<Button> button;
    Ref<Button> refused;  // pressed while not interactable
    Ref<Dropdown> dropdown;
    Ref<ScrollRect> scroll;
};
PointerState gPointer;

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The graphic's colour under the tint of the nearest button that shows itself through it.
Color ShownColor(const Graphic* g) {
    for (Transform* t = g->transform(); t; t = t->parent()) {
        auto* b = t->gameObject()->GetComponent<Button>();
        if (!b) continue;
        const Graphic* target = b->targetGraphic.get();
        if (!target) target = b->gameObject()->GetComponent<Image>();
        return target == g ? Multiply(g->color, b->tint()) : g->color;
    }
    return g->color;
}

bool HasCanvasAbove(const GameObject* g) {
    for (Transform* t = g->transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return true;
    return false;
}

// withColor: work out each graphic's shown colour, which only drawing needs; a hit test runs every frame
// and would walk up from every graphic looking for its button.
void Visit(GameObject* g, const Rect* parentRect, const Rect& clip, bool root, bool withColor,
           std::vector<UIDrawItem>& out) {
    if (!g->activeInHierarchy()) return;
    if (!root)
        if (auto* c = g->GetComponent<Canvas>(); c && c->overrideSorting && c->isActiveAndEnabled()) return;
    auto* rt = As<RectTransform>(g->transform());
    Rect rect;
    if (rt) rect = parentRect ? rt->LocalRectIn(*parentRect) : rt->WorldRect();
    Rect childClip = clip;
    if (rt) {
        for (auto& comp : g->components())
            if (auto* gr = As<Graphic>(comp.get()); gr && gr->isActiveAndEnabled())
                out.push_back({gr, rect, clip, withColor ? ShownColor(gr) : gr->color});
        if (auto* sr = g->GetComponent<ScrollRect>(); sr && sr->isActiveAndEnabled())
            childClip = Intersect(clip, rect);
    }
    for (Transform* ch : g->transform()->children())
        Visit(ch->gameObject(), rt ? &rect : nullptr, childClip, false, withColor, out);
}

struct Target {
    Button* button = nullptr;
    InputField* field = nullptr;
    Dropdown* dropdown = nullptr;
};

// The widget a hit belongs to: the nearest object, from the hit one upwards, with an enabled widget.
Target TargetOf(const Graphic* hit) {
    Target tg;
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
        GameObject* g = t->gameObject();
        if (auto* f = g->GetComponent<InputField>(); f && f->isActiveAndEnabled())
            tg.field = f;
        else if (auto* d = g->GetComponent<Dropdown>(); d && d->isActiveAndEnabled())
            tg.dropdown = d;
        else if (auto* b = g->GetComponent<Button>(); b && b->isActiveAndEnabled())
            tg.button = b;
        else
            continue;
        break;
    }
    return tg;
}

ScrollRect* ScrollOf(const Graphic* hit) {
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (auto* s = t->gameObject()->GetComponent<ScrollRect>(); s && s->isActiveAndEnabled()) return s;
    return nullptr;
}
}  // namespace

Vector2 EventSystem::ScreenToCanvas(Vector2 screen) {
    return screen;
}

void EventSystem::CollectGraphics(const Scene& s, std::vector<UIDrawItem>& out) {
    Collect(s, true, out);
}

void EventSystem::Collect(const Scene& s, bool withColor, std::vector<UIDrawItem>& out) {
    out.clear();
    std::vector<Canvas*> roots;
    for (Canvas* c : s.FindObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && (c->overrideSorting || !HasCanvasAbove(c->gameObject())))
            roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : roots)
        Visit(c->gameObject(), nullptr, RectTransform::CanvasRect(), true, withColor, out);
}

Graphic* EventSystem::Hit(Vector2 p) {
    Scene* s = SceneManager::GetActiveScene();
    if (!s) return nullptr;
    static std::vector<UIDrawItem> items;  // kept to save an allocation per frame
    Collect(*s, false, items);
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->graphic->raycastTarget && it->rect.Contains(p) && it->clip.Contains(p)) return it->graphic;
    return nullptr;
}

void EventSystem::Reset() {
    gPointer = PointerState{};
}

void EventSystem::Process() {
    PointerState& ps = gPointer;
    Scene* s = SceneManager::GetActiveScene();
    Vector2 p = ScreenToCanvas(Input::mousePosition());
    bool held = Input::GetMouseButton();
    // Edges are read from the held state as well as the edge flags, so a press fed before the frame's
    // input reset, or a press and release that both landed before this frame, are still seen once.
    bool began = !ps.wasHeld && (held || Input::GetMouseButtonDown() || Input::GetMouseButtonUp());
    bool released = (ps.wasHeld || began) && !held;
    ps.wasHeld = held;
    if (!s) {
        Input::SetPointerOverUI(false);
        ps.last = p;
        return;
    }
    Graphic* hit = Hit(p);
    Input::SetPointerOverUI(hit != nullptr);

    if (began) {
        ps.button = nullptr;
        ps.refused = nullptr;
        ps.dropdown = nullptr;
        ps.scroll = ScrollOf(hit);
        ps.dragging = false;
        ps.pressAt = p;
        Target tg = TargetOf(hit);
        // An open list closes on a press outside it, and that press does nothing else.
        bool swallowed = false;
        for (Dropdown* d : s->FindObjectsOfType<Dropdown>())
            if (d->expanded() && !(hit && hit->transform()->IsChildOf(d->transform()))) {
                d->Hide();
                swallowed = true;
            }
        for (InputField* f : s->FindObjectsOfType<InputField>(true))
            if (f->isFocused() && f != tg.field) f->DeactivateInputField();
        if (!swallowed) {
            if (tg.field) tg.field->ActivateInputField();
            // A widget that is not interactable still takes the press, so nothing beneath it hears it.
            if (tg.button && tg.button->interactable) {
                tg.button->pressed_ = true;
                ps.button = tg.button;
            } else if (tg.button) {
                ps.refused = tg.button;
            }
            if (tg.dropdown && tg.dropdown->interactable) ps.dropdown = tg.dropdown;
        } else {
            ps.scroll = nullptr;
        }
    } else if (held && ps.scroll) {
        if (!ps.dragging && Vector2::Distance(p, ps.pressAt) >= kDragThreshold) {
            // A drag in a scroll view scrolls it instead of clicking what it began on.
            ps.dragging = true;
            if (Button* b = ps.button.get()) b->pressed_ = false;
            ps.button = nullptr;
            ps.refused = nullptr;
            ps.dropdown = nullptr;
        }
        if (ps.dragging) ps.scroll->ScrollBy(p - ps.last);
    }

    if (float wheel = Input::mouseScrollDelta(); wheel != 0)
        if (ScrollRect* sr = ScrollOf(hit)) {
            // Wheel up shows what lies above: the content moves down.
            float d = wheel * sr->scrollSensitivity;
            sr->ScrollBy(sr->vertical ? Vector2{0, -d} : Vector2{d, 0});
        }

    if (released) {
        Target tg = TargetOf(hit);
        if (Button* b = ps.button.get()) {
            b->pressed_ = false;
            if (tg.button == b) b->Click();
        }
        if (Button* b = ps.refused.get())
            if (tg.button == b && !b->interactable) b->Refuse();
        if (Dropdown* d = ps.dropdown.get())
            if (tg.dropdown == d && d->interactable && d->isActiveAndEnabled()) {
                if (d->expanded())
                    d->Hide();
                else
                    d->Show();
            }
        ps.button = nullptr;
        ps.refused = nullptr;
        ps.dropdown = nullptr;
        ps.scroll = nullptr;
        ps.dragging = false;
    }
    ps.last = p;
}
