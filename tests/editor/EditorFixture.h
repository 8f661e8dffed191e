// A scene fixture for the editor's placement: a scene under the build index a test names (the editor
// battlefield, survival or a campaign battle), a UI canvas, the main camera with its controller, and
// pointer gestures in screen pixels.
#pragma once
#include <string>

#include "UIFixture.h"
#include "battle/Vocabulary.h"
#include "editor/CameraController.h"
#include "editor/CustomLevelManager.h"
#include "platform/Camera.h"
#include "platform/Physics2D.h"
#include "platform/SceneManager.h"
#include "scenes/SceneRegistry.h"

class EditorFixture : public UIFixture {
protected:
    Camera* cam = nullptr;
    CameraController* controller = nullptr;
    CustomLevelManager* manager = nullptr;

    // Opens an empty scene under build index `index` with a canvas, a CustomLevelManager (in the editor
    // battlefield only) and the camera at x = 0.
    void Open(int index) {
        manager = nullptr;
        SceneManager::Register(index, "EditorFixtureScene", [](Scene&) {});
        scene = SceneManager::LoadSceneImmediate(index);
        canvas = scene->CreateUIObject("Canvas");
        canvas->AddComponent<Canvas>();
        if (index == Scenes::EditorBattlefield)
            manager = scene->CreateObject("CustomLevelManager")->AddComponent<CustomLevelManager>();
        GameObject* g = scene->CreateObject("Main Camera");
        g->transform()->SetPosition({0, 0, -10});
        cam = g->AddComponent<Camera>();
        cam->orthographicSize = 4.5f;
        controller = g->AddComponent<CameraController>();
        controller->minX = -1;
        controller->maxX = 62.5f;
    }
    void TearDown() override {
        // The game's own scenes come back for the tests that open them.
        RegisterAllScenes();
        UIFixture::TearDown();
    }
    float CameraX() const { return cam->transform()->position().x; }
    Vector2 ScreenOf(Vector3 world) const { return cam->WorldToScreenPoint(world); }
    // Presses at a, moves in `steps` frames to b and releases there.
    void Swipe(Vector2 a, Vector2 b, int steps = 10) {
        Press(a);
        for (int i = 1; i <= steps; ++i) {
            Input::PointerMoved(a + (b - a) * (float(i) / float(steps)));
            Step();
        }
        Release(b);
    }
};
