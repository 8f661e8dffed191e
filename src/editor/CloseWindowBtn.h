// CloseWindowBtn: opens and closes a window over the battlefield, and stops the camera while it is open
// so that gestures on the window do not scroll the view.
#pragma once
#include "platform/Component.h"

class CameraController;

class CloseWindowBtn : public Behaviour<CloseWindowBtn> {
public:
    Ref<GameObject> objectToSetInactive;  // the window
    Ref<CameraController> cameraController;

    void CloseBtn();
    void OpenBtn();  // a toggle: closes the window when it is open
};
