// The edge zones scroll the camera at a fixed speed while a held ghost touches them, within the camera's
// limits; letting go of the ghost stops them.
#include "editor/CameraEdgeZone.h"

#include <cmath>

#include "battle/Vocabulary.h"
#include "editor/CameraController.h"
#include "editor/CustomLevelManager.h"
#include "platform/Camera.h"
#include "platform/Physics2D.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace {
constexpr float kScrollSpeed = 3.5f;  // world units per second
}  // namespace

void CameraEdgeZone::Awake() {
    if (Scene* s = scene()) {
        if (!customLevelManager) customLevelManager = s->FindObjectOfType<CustomLevelManager>();
        if (!cameraController) cameraController = s->FindObjectOfType<CameraController>();
    }
    // Comes after the lookups because it falls back on the object of the controller found there; a
    // camera object set beforehand is kept.
    if (!Camera && cameraController) Camera = cameraController->gameObject();
}

// Places the zone by its centre, half its own width inside the edge: with a view 16 units wide and
// a box 2 wide, x becomes -7 or +7.
void CameraEdgeZone::StayOnEdge() {
    auto* box = GetComponent<BoxCollider2D>();
    auto* cam = Camera ? Camera->GetComponent<::Camera>() : nullptr;
    // The offset is in local space measured from the camera's centre, so it only fits a zone
    // parented directly to the camera.
    if (!box || !cam || transform()->parent() != cam->transform()) return;
    Vector3 p = transform()->localPosition();
    p.x = Direction() * (cam->WorldWidth() / 2 - box->size.x / 2);
    transform()->SetLocalPosition(p);
}

void CameraEdgeZone::Update() {
    StayOnEdge();
    const bool held = customLevelManager && customLevelManager->isBeingHeld;
    if (!held) {
        // CameraController ignores its input while this flag is set, so it must not outlast the
        // hold.
        moveCamera = false;
        return;
    }
    if (!moveCamera || !Camera) return;
    Vector3 p = Camera->transform()->position();
    // Scaling by frame time keeps the speed independent of frame rate: a 0.02 s frame moves 0.07
    // units.
    p.x += Direction() * kScrollSpeed * Time::deltaTime();
    if (cameraController) p.x = std::fmin(std::fmax(p.x, cameraController->minX), cameraController->maxX);
    Camera->transform()->SetPosition(p);
}

void CameraEdgeZone::OnTriggerEnter2D(Collider2D* other) {
    if (other && other->gameObject()->tag == Tags::ObjectToPlace) moveCamera = true;
}

// Sets the flag again after Update has cleared it, so a ghost picked up while already inside the
// zone scrolls without entering anew.
void CameraEdgeZone::OnTriggerStay2D(Collider2D* other) {
    OnTriggerEnter2D(other);
}

void CameraEdgeZone::OnTriggerExit2D(Collider2D* other) {
    if (other && other->gameObject()->tag == Tags::ObjectToPlace) moveCamera = false;
}
