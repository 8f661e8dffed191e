// CustomMenuButton: an object button of the editor's build menu; it closes the menu and puts a new
// placement ghost of its object on the battlefield, in place of any ghost already there.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

class CameraController;
class CustomLevelManager;
class CustomLevelTutorialManager;

class CustomMenuButton : public Behaviour<CustomMenuButton> {
public:
    Ref<GameObject> objectToSpawn;  // the placement ghost template
    Ref<Transform> spawnPos;        // where the ghost appears; the middle of the view when none is set
    Ref<CustomLevelManager> customLevelManager;
    Ref<CameraController> cameraController;
    Ref<CustomLevelTutorialManager> customLevelTutorialManager;  // told that an object button was used

    void MenuButtonClicked();
    void Awake() override;
};
