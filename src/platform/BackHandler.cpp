// The back key: the topmost shown element's handler in UI draw order, after a text field or a list.
#include "platform/BackHandler.h"

#include <algorithm>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/UI.h"

namespace {
bool HasCanvasAbove(const GameObject* g) {
    for (Transform* t = g->transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return true;
    return false;
}

// The last shown handler met depth-first, as the UI is drawn: later siblings and children draw above.
BackHandler* Deepest(GameObject* g, bool root, BackHandler* found) {
    if (!g->activeInHierarchy()) return found;
    if (!root)
        if (auto* c = g->GetComponent<Canvas>(); c && c->overrideSorting && c->isActiveAndEnabled())
            return found;  // drawn with its own sorting order, visited as a root
    if (auto* h = g->GetComponent<BackHandler>(); h && h->enabled() && h->onBack) found = h;
    for (Transform* ch : g->transform()->children()) found = Deepest(ch->gameObject(), false, found);
    return found;
}
}  // namespace

BackHandler* BackHandler::Topmost() {
    Scene* s = SceneManager::GetActiveScene();
    if (!s) return nullptr;
    std::vector<Canvas*> roots;
    for (Canvas* c : s->FindObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && (c->overrideSorting || !HasCanvasAbove(c->gameObject())))
            roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    BackHandler* top = nullptr;
    for (Canvas* c : roots) top = Deepest(c->gameObject(), true, top);
    return top;
}

bool BackHandler::Process() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return false;
    Scene* s = SceneManager::GetActiveScene();
    if (!s) return false;
    // What the key closes first is what the player is in the middle of: typing, or choosing from a list.
    for (InputField* f : s->FindObjectsOfType<InputField>(true))
        if (f->isFocused()) {
            f->DeactivateInputField();
            return true;
        }
    for (Dropdown* d : s->FindObjectsOfType<Dropdown>())
        if (d->expanded()) {
            d->Hide();
            return true;
        }
    BackHandler* h = Topmost();
    if (!h) return false;
    // A copy: the handler may hide or remove the element that holds it.
    std::function<void()> f = h->onBack;
    f();
    return true;
}
