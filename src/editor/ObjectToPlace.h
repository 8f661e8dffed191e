// ObjectToPlace: the placement ghost, a draggable preview of an object that is red where it would touch
// something already placed and green where it fits, with a Yes button that puts the object there and a
// No button that drops it.
#pragma once
#include <string_view>

#include "platform/Component.h"
#include "platform/GameObject.h"

class Button;
class CustomLevelManager;
class CustomLevelTutorialManager;
class GameManager;
class ObjectToReposition;
class SpriteRenderer;

class ObjectToPlace : public Behaviour<ObjectToPlace> {
public:
    Ref<GameObject> objectToSpawn;       // the real object that Yes creates
    Ref<SpriteRenderer> spriteRenderer;  // the ghost's picture, tinted red or green
    float startPosX = 0, startPosY = 0;  // pointer minus the ghost's position when the drag began
    Ref<CustomLevelManager> customLevelManager;
    Ref<GameManager> gameManager;
    Ref<CustomLevelTutorialManager> customLevelTutorialManager;  // told of each drag and each Yes
    bool illegalPlacement = false;                               // the ghost's box touches a placed object
    RefList<ObjectToReposition> placedObjects;                   // the handles it hid when it was enabled
    // Trench ghosts stay on the trench line while dragged; the four trench looks are also known by name.
    bool lockedToTrenchLine = false;
    Ref<Button> yesButton;
    Ref<Button> noButton;

    // The height every trench stands at.
    static constexpr float kTrenchLineY = -0.2f;
    // Whether an object of this name is one of the four trench ghosts.
    static bool IsTrenchGhostName(std::string_view name);

    void YesButtonClicked();
    void NoButtonClicked();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Whether the ghost's own box, where it stands now, touches the box of any placed object.
    bool TouchesAPlacedObject() const;
    void ShowHandlesAgain();
    void Leave();
};
