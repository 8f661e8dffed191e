// The object watches the editor's Play flag rather than an event, so an object created in the same step
// as Play (an online level) starts as well.
#include "editor/CustomLevelObject.h"

#include "editor/CustomLevelManager.h"
#include "platform/Scene.h"

void CustomLevelObject::Awake() {
    if (!customLevelManager)
        if (Scene* s = scene()) customLevelManager = s->FindObjectOfType<CustomLevelManager>();
}

void CustomLevelObject::Update() {
    if (_started || !customLevelManager || !customLevelManager->playButtonClickedOnlyBunkerCheck) return;
    _started = true;
    const Vector3 at = transform()->position();
    bool replaced = false;
    if (objectAtPlay) {
        Instantiate(objectAtPlay.get(), {at.x, at.y, 0}, transform()->rotation());
        replaced = true;
    }
    if (buildAtPlay)
        if (Scene* s = scene()) buildAtPlay(*s, at);
    if (replaced && designPicture) designPicture->SetActive(false);
}
