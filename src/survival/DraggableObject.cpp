// Dragging a shop object: it appears in the middle of the view, follows the finger that went down on its
// own box, and tells the battle controller so the camera does not scroll under it.
#include "survival/DraggableObject.h"

#include "battle/GameManager.h"
#include "battle/Vocabulary.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Physics2D.h"
#include "platform/Scene.h"

void DraggableObject::Awake() {
    if (Scene* s = scene())
        if (!gameManager) gameManager = s->FindObjectOfType<GameManager>();
    if (!dragCollider) dragCollider = GetComponent<BoxCollider2D>();
}

void DraggableObject::OnEnable() {
    if (!mainCamera) mainCamera = Camera::main();
    if (!mainCamera) return;
    // The camera looks at the field from in front of it; the object lands on the field (z = 0) in the
    // middle of the view.
    const Vector3 cam = mainCamera->transform()->position();
    transform()->SetPosition({cam.x, cam.y, 0});
}

void DraggableObject::OnDisable() {
    isBeingDragged = false;
    if (gameManager) gameManager->isBeingDragged = false;
}

void DraggableObject::Update() {
    if (!mainCamera) mainCamera = Camera::main();
    if (!mainCamera) return;
    const Vector3 pointer = mainCamera->ScreenToWorldPoint(Input::mousePosition());
    if (Input::GetMouseButtonDown()) {
        const Vector3 at = transform()->localPosition();
        startPosX = pointer.x - at.x;
        startPosY = pointer.y - at.y;
    }
    if (Input::GetMouseButton()) {
        Collider2D* under = Physics2D::OverlapPoint({pointer.x, pointer.y}, 1 << Layers::ObjectToPlace);
        if (under && under == dragCollider.get()) isBeingDragged = true;
        if (!isBeingDragged) {
            if (gameManager) gameManager->isBeingDragged = false;
            return;
        }
        if (gameObject()->name == kTrenchName)
            transform()->SetPosition({pointer.x - startPosX, kTrenchLineY, 0});
        else
            transform()->SetPosition({pointer.x - startPosX, pointer.y - startPosY, 0});
    } else {
        isBeingDragged = false;
    }
    if (gameManager) gameManager->isBeingDragged = isBeingDragged;
}
