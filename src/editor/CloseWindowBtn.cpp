// CloseWindowBtn: the window and the camera are never both live.
#include "editor/CloseWindowBtn.h"

#include "editor/CameraController.h"
#include "platform/GameObject.h"

// Also the closing half of OpenBtn; each reference is checked separately, so the camera resumes
// even without a window.
void CloseWindowBtn::CloseBtn() {
    if (objectToSetInactive) objectToSetInactive->SetActive(false);
    if (cameraController) cameraController->SetEnabled(true);
}

void CloseWindowBtn::OpenBtn() {
    // Asks the window itself instead of keeping a flag, so it stays right when other code hides
    // the window.
    const bool shown = objectToSetInactive && objectToSetInactive->activeSelf();
    if (shown) {
        CloseBtn();
        return;
    }
    if (objectToSetInactive) objectToSetInactive->SetActive(true);
    if (cameraController) cameraController->SetEnabled(false);
}
