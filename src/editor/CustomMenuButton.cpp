// A ghost appears where the player is looking, so a long battlefield never hides it.
#include "editor/CustomMenuButton.h"

#include "editor/CameraController.h"
#include "editor/CustomLevelManager.h"
#include "editor/CustomLevelTutorialManager.h"
#include "platform/Camera.h"
#include "platform/Scene.h"

void CustomMenuButton::Awake() {
    if (Scene* s = scene()) {
        if (!customLevelManager) customLevelManager = s->FindObjectOfType<CustomLevelManager>();
        if (!cameraController) cameraController = s->FindObjectOfType<CameraController>();
        if (!customLevelTutorialManager)
            customLevelTutorialManager = s->FindObjectOfType<CustomLevelTutorialManager>();
    }
}

void CustomMenuButton::MenuButtonClicked() {
    if (customLevelManager && customLevelManager->buildMenu) customLevelManager->buildMenu->SetActive(false);
    if (cameraController) cameraController->SetEnabled(true);
    if (customLevelManager && customLevelManager->currentSelectedObject) {
        // Out of the way at once, so that it shows the handles it hid before the new ghost hides them
        // again; its removal waits for the end of the frame.
        GameObject* old = customLevelManager->currentSelectedObject.get();
        old->SetActive(false);
        Destroy(old);
        customLevelManager->currentSelectedObject = nullptr;
    }
    if (!objectToSpawn) return;
    Vector3 at = objectToSpawn->transform()->position();
    if (spawnPos) {
        at = spawnPos->position();
    } else if (Camera* cam = Camera::main()) {
        at.x = cam->transform()->position().x;
    }
    GameObject* ghost =
        Instantiate(objectToSpawn.get(), {at.x, at.y, 0}, objectToSpawn->transform()->rotation());
    if (customLevelManager) customLevelManager->currentSelectedObject = ghost;
    if (customLevelTutorialManager) customLevelTutorialManager->clickedPlaceObjectButton = true;
}
