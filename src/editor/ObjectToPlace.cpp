// The ghost hides every repositioning handle while it exists, so only one object is edited at a time,
// and removes itself when Play is pressed.
#include "editor/ObjectToPlace.h"

#include "battle/GameManager.h"
#include "battle/Vocabulary.h"
#include "editor/CustomLevelManager.h"
#include "editor/CustomLevelTutorialManager.h"
#include "editor/ObjectToReposition.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Physics2D.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "scenes/WorldAnchoredUI.h"

namespace {
constexpr Color kLegal{0, 1, 0, 1};
constexpr Color kIllegal{1, 0, 0, 1};
}  // namespace

// Matches whole names, suffix included; the snow name needs its space before "(Clone)", as its
// template's name ends in one.
bool ObjectToPlace::IsTrenchGhostName(std::string_view name) {
    return name == "TrenchCustomLevelNormalSelected(Clone)" ||
           name == "TrenchCustomLevelSnowSelected (Clone)" ||
           name == "TrenchCustomLevelSandSelected(Clone)" || name == "TrenchCustomLevelSwampSelected(Clone)";
}

void ObjectToPlace::Awake() {
    if (Scene* s = scene()) {
        if (!customLevelManager) customLevelManager = s->FindObjectOfType<CustomLevelManager>();
        if (!gameManager) gameManager = s->FindObjectOfType<GameManager>();
        if (!customLevelTutorialManager)
            customLevelTutorialManager = s->FindObjectOfType<CustomLevelTutorialManager>();
    }
    // Handlers are bound here, on the copy, never on the template: a template's handler would reach the
    // template's ghost.
    Ref<ObjectToPlace> self(this);
    // Listeners already on the button are dropped first, so one click runs one handler. The
    // handler holds a Ref and does nothing once that Ref is empty.
    if (yesButton) {
        yesButton->RemoveAllListeners();
        yesButton->AddListener([self] {
            if (self) self->YesButtonClicked();
        });
    }
    if (noButton) {
        noButton->RemoveAllListeners();
        noButton->AddListener([self] {
            if (self) self->NoButtonClicked();
        });
    }
}

void ObjectToPlace::OnEnable() {
    placedObjects.clear();
    if (Scene* s = scene())
        for (ObjectToReposition* handle : s->FindObjectsOfType<ObjectToReposition>()) {
            // Remembered before it is hidden, so ShowHandlesAgain wakes just the handles this
            // ghost put to sleep.
            placedObjects.push_back(handle);
            handle->gameObject()->SetActive(false);
        }
    // The buttons float over the ghost from its first frame on, not from the frame after.
    if (auto* buttons = gameObject()->GetComponentInChildren<WorldAnchoredUI>()) buttons->Follow();
}

void ObjectToPlace::OnDisable() {
    ShowHandlesAgain();
}

// Skips handles that are gone by now. The list is emptied afterwards, so a second call changes
// nothing.
void ObjectToPlace::ShowHandlesAgain() {
    for (auto& handle : placedObjects)
        if (handle) handle->gameObject()->SetActive(true);
    placedObjects.clear();
}

// Turns the box's edges into the centre and size the query takes: edges at x 1 and 3 give centre 2
// and width 2. A ghost without a box touches nothing and so counts as fitting.
bool ObjectToPlace::TouchesAPlacedObject() const {
    auto* box = GetComponent<BoxCollider2D>();
    if (!box) return false;
    const phys::Aabb b = box->WorldBox();
    const Vector2 centre{(b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2};
    const Vector2 size{b.maxX - b.minX, b.maxY - b.minY};
    return !Physics2D::OverlapBoxAll(centre, size, 0, 1 << Layers::ObjectPlaced).empty();
}

// Each frame runs in a fixed order: leave if Play was pressed, start a drag, refresh the tint, end
// a drag, then move. Without a main camera the frame stops before all but the first.
void ObjectToPlace::Update() {
    if (customLevelManager && customLevelManager->playButtonClickedObjectPlaceCheck) {
        Destroy(gameObject());
        return;
    }
    Camera* cam = Camera::main();
    if (!cam) return;
    const Vector3 pointer = cam->ScreenToWorldPoint(Input::mousePosition());
    Collider2D* under = Physics2D::OverlapPoint({pointer.x, pointer.y}, 1 << Layers::ObjectToPlace);
    // A drag starts only on the press itself, over a tagged ghost and not over UI, so pressing Yes
    // or No does not also grab the ghost.
    if (under && Input::GetMouseButtonDown() && under->gameObject()->tag == Tags::ObjectToPlace &&
        !Input::IsPointerOverUI()) {
        if (customLevelTutorialManager) customLevelTutorialManager->objectHasBeenDragged = true;
        const Vector3 at = transform()->localPosition();
        // Keeps the grab point under the pointer. With the pointer at x 5 and the ghost at 4 the
        // offset is 1, so a pointer at 7 puts the ghost at 6 instead of jumping its centre to the
        // pointer.
        startPosX = pointer.x - at.x;
        startPosY = pointer.y - at.y;
        if (customLevelManager) customLevelManager->isBeingHeld = true;
    }
    // Refreshed even when nothing is dragged, because YesButtonClicked trusts this flag and does
    // not test again.
    illegalPlacement = TouchesAPlacedObject();
    if (spriteRenderer) spriteRenderer->color = illegalPlacement ? kIllegal : kLegal;
    // A release ends the drag wherever the pointer is, and it comes before the move, so the ghost
    // stays put in that frame.
    if (Input::GetMouseButtonUp() && customLevelManager) customLevelManager->isBeingHeld = false;
    if (customLevelManager && customLevelManager->isBeingHeld) {
        if (lockedToTrenchLine || IsTrenchGhostName(gameObject()->name))
            transform()->SetPosition({pointer.x - startPosX, kTrenchLineY, 0});
        else
            transform()->SetPosition({pointer.x - startPosX, pointer.y - startPosY, 0});
    }
}

void ObjectToPlace::Leave() {
    if (customLevelManager) {
        customLevelManager->isBeingHeld = false;
        // Cleared only if it still names this ghost, so another selection survives. While it is
        // set, ObjectToReposition ignores taps on placed objects.
        if (customLevelManager->currentSelectedObject.get() == gameObject())
            customLevelManager->currentSelectedObject = nullptr;
    }
    Destroy(gameObject());
}

void ObjectToPlace::YesButtonClicked() {
    // The tour goes on after a Yes, fitting or not: it shows placing, not where things fit.
    if (customLevelTutorialManager) customLevelTutorialManager->objectHasBeenPlaced = true;
    // The ghost stays after a refused Yes, so it can be dragged elsewhere and confirmed again.
    if (illegalPlacement) return;
    if (objectToSpawn) {
        const Vector3 at = transform()->position();
        Instantiate(objectToSpawn.get(), {at.x, at.y, 0}, transform()->rotation());
    }
    Leave();
}

void ObjectToPlace::NoButtonClicked() {
    Leave();
}
