// A scene fixture with a full-screen canvas, boxes placed by their screen centre, and pointer taps.
#pragma once
#include <string>

#include "SceneFixture.h"
#include "platform/UI.h"

class UIFixture : public SceneFixture {
protected:
    GameObject* canvas = nullptr;

    void SetUp() override {
        SceneFixture::SetUp();
        canvas = scene->CreateUIObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    // A box centred on a screen point (the canvas covers the screen, children anchor at their parent's
    // centre).
    GameObject* Box(const std::string& name, Vector2 centre, Vector2 size, Transform* parent = nullptr) {
        GameObject* g = scene->CreateUIObject(name, parent ? parent : canvas->transform());
        auto* rt = static_cast<RectTransform*>(g->transform());
        Vector2 parentCentre{640, 360};
        if (auto* prt = dynamic_cast<RectTransform*>(rt->parent())) {
            auto r = prt->WorldRect();
            parentCentre = {r.x + r.w / 2, r.y + r.h / 2};
        }
        rt->anchoredPosition = centre - parentCentre;
        rt->sizeDelta = size;
        return g;
    }
    void Press(Vector2 p) {
        Input::PointerPressed(p);
        Step();
    }
    void Release(Vector2 p) {
        Input::PointerReleased(p);
        Step();
    }
    void Tap(Vector2 p) {
        Press(p);
        Release(p);
    }
};
