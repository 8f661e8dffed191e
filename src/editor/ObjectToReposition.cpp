// The handle compares the camera's x at press and at release, so a swipe that scrolls the view and
// happens to end on a placed object does not pick it up.
#include "editor/ObjectToReposition.h"

#include <cmath>

#include "battle/GameManager.h"
#include "battle/Vocabulary.h"
#include "editor/CustomLevelManager.h"
#include "editor/SaveLoadManager.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Physics2D.h"
#include "platform/Scene.h"

GameObject* ObjectToReposition::Root() const {
    Transform* parent = transform()->parent();
    return parent ? parent->gameObject() : gameObject();
}

void ObjectToReposition::Awake() {
    if (Scene* s = scene()) {
        if (!customLevelManager) customLevelManager = s->FindObjectOfType<CustomLevelManager>();
        if (!gameManager) gameManager = s->FindObjectOfType<GameManager>();
    }
    if (!dragCollider) dragCollider = GetComponent<BoxCollider2D>();
}

void ObjectToReposition::Start() {
    GameObject* root = Root();
    if (!ContainsRef(SaveLoadManager::objectsPlaced, root)) SaveLoadManager::objectsPlaced.push_back(root);
}

void ObjectToReposition::Update() {
    Camera* cam = Camera::main();
    if (!cam) return;
    _cameraTransform = cam->transform();
    if (Input::GetMouseButtonDown()) _startCameraPosX = _cameraTransform->position().x;
    const Vector3 pointer = cam->ScreenToWorldPoint(Input::mousePosition());
    Collider2D* under = Physics2D::OverlapPoint({pointer.x, pointer.y}, 1 << Layers::ObjectToReposition);
    const CustomLevelManager* m = customLevelManager.get();
    if (!m || m->playButtonClickedRepositionCheck || m->pauseMenuButtonClicked) return;
    if (!Input::GetMouseButtonUp() || !under || under != dragCollider.get() || m->currentSelectedObject)
        return;
    // A tap on a button or a dialog over the object is the button's, not a wish to move the object: without
    // this, saving into a slot that lies over a trench picked the trench up and the next ghost dropped it.
    if (Input::IsPointerOverUI()) return;
    _endCameraPosX = _cameraTransform->position().x;
    if (std::fabs(_endCameraPosX - _startCameraPosX) < kTapTravel) RepositionConfirmed();
}

void ObjectToReposition::RepositionConfirmed() {
    GameObject* root = Root();
    if (objectToSpawn) {
        GameObject* ghost =
            Instantiate(objectToSpawn.get(), transform()->position(), transform()->rotation());
        if (customLevelManager) customLevelManager->currentSelectedObject = ghost;
    }
    RemoveRef(SaveLoadManager::objectsPlaced, root);
    Destroy(root);
}
