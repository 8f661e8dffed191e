// CustomLevelTutorialManager: the editor's first-visit tour, a sequence of popups over a dimmed
// background that shows the build menu, a drag and placing, and ends for good once finished or closed.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

class CustomLevelManager;
class GameManager;

class CustomLevelTutorialManager : public Behaviour<CustomLevelTutorialManager> {
public:
    Ref<GameObject> popUpBackground;
    RefList<GameObject> popUps;  // index = step
    int popUpIndex = 0;
    bool startRoutineOnlyOnce = false;  // a step's timer is running
    Ref<GameObject> ClickPlaceObjectButtonPointer;
    Ref<GameObject> DragAnimation;
    Ref<GameObject> closeButton;  // shown with the tour, hidden with it
    // Set by the build menu's object buttons and the placement ghost whenever the action happens; a step
    // consumes its flag only when it waits for it.
    bool clickedPlaceObjectButton = false;
    bool objectHasBeenDragged = false;
    bool objectHasBeenPlaced = false;
    Ref<GameManager> gameManager;
    Ref<CustomLevelManager> customLevelManager;

    // What each step waits for before the next one.
    enum class Await { Seconds, ObjectButton, Drag, Placing, Finish };
    struct Step {
        Await await;
        float seconds;  // for Await::Seconds
    };
    static constexpr int kStepCount = 7;
    static const Step kSteps[kStepCount];

    void CloseBtnClicked();
    Routine NoActionRequired(float time);

    // The tour is over for good ("CustomLevelTutorialComplete" is 1).
    static bool Complete();

    void Awake() override;
    void Update() override;

private:
    void HideAll();
    static void Show(GameObject* g, bool on);
};
