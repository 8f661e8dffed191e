// CustomLevelTutorialManager: the tour's step table and the frame step that shows and advances it.
#include "editor/CustomLevelTutorialManager.h"

#include "battle/GameManager.h"
#include "editor/CustomLevelManager.h"
#include "platform/Scene.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
constexpr const char* kCompleteKey = "CustomLevelTutorialComplete";
constexpr int kClosedIndex = 1000;  // past every step: a closed tour shows nothing
}  // namespace

// clang-format off
// One row per popup, read across: what the step waits for and, for a timer, how long (seconds).
const CustomLevelTutorialManager::Step CustomLevelTutorialManager::kSteps[kStepCount] = {
    {Await::Seconds, 5},       // welcome
    {Await::ObjectButton, 0},  // the pointer at the build menu
    {Await::Drag, 0},          // the drag animation
    {Await::Placing, 0},       // Yes on the ghost, fitting or not
    {Await::Seconds, 6},
    {Await::Seconds, 4},
    {Await::Finish, 0},        // stores the tour as complete
};
// clang-format on

bool CustomLevelTutorialManager::Complete() {
    return PlayerPrefs::GetInt(kCompleteKey, 0) == 1;
}

void CustomLevelTutorialManager::Show(GameObject* g, bool on) {
    if (g && g->activeSelf() != on) g->SetActive(on);
}

void CustomLevelTutorialManager::HideAll() {
    Show(popUpBackground, false);
    Show(closeButton, false);
    Show(DragAnimation, false);
    Show(ClickPlaceObjectButtonPointer, false);
    for (auto& p : popUps) Show(p, false);
}

void CustomLevelTutorialManager::Awake() {
    if (Scene* s = scene()) {
        if (!gameManager) gameManager = s->FindObjectOfType<GameManager>();
        if (!customLevelManager) customLevelManager = s->FindObjectOfType<CustomLevelManager>();
    }
    Show(DragAnimation, false);
    Show(ClickPlaceObjectButtonPointer, false);
}

Routine CustomLevelTutorialManager::NoActionRequired(float time) {
    startRoutineOnlyOnce = true;
    co_await WaitForSeconds(time);
    startRoutineOnlyOnce = false;
    ++popUpIndex;
}

void CustomLevelTutorialManager::CloseBtnClicked() {
    PlayerPrefs::SetInt(kCompleteKey, 1);
    popUpIndex = kClosedIndex;
    HideAll();
}

void CustomLevelTutorialManager::Update() {
    if (Complete()) {
        HideAll();
        return;
    }
    Show(popUpBackground, true);
    Show(closeButton, true);
    for (int i = 0; i < int(popUps.size()); ++i) Show(popUps[size_t(i)], i == popUpIndex);
    // A step reached in this frame is handled in the same frame, so a flag set early lets it pass at once.
    for (int guard = 0; guard < kStepCount && popUpIndex >= 0 && popUpIndex < kStepCount; ++guard) {
        const int before = popUpIndex;
        const Step& step = kSteps[popUpIndex];
        switch (step.await) {
            case Await::Seconds:
                if (!startRoutineOnlyOnce) StartCoroutine(NoActionRequired(step.seconds));
                break;
            case Await::ObjectButton:
                Show(ClickPlaceObjectButtonPointer, true);
                if (clickedPlaceObjectButton) {
                    clickedPlaceObjectButton = false;
                    Show(ClickPlaceObjectButtonPointer, false);
                    ++popUpIndex;
                }
                break;
            case Await::Drag:
                Show(DragAnimation, true);
                if (objectHasBeenDragged) {
                    objectHasBeenDragged = false;
                    Show(DragAnimation, false);
                    ++popUpIndex;
                }
                break;
            case Await::Placing:
                if (objectHasBeenPlaced) {
                    objectHasBeenPlaced = false;
                    ++popUpIndex;
                }
                break;
            case Await::Finish:
                PlayerPrefs::SetInt(kCompleteKey, 1);
                break;
        }
        if (popUpIndex == before) break;
        for (int i = 0; i < int(popUps.size()); ++i) Show(popUps[size_t(i)], i == popUpIndex);
    }
}
