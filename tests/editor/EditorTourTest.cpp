// The editor's tour, built from its real layout: the step table, the flags a step consumes, closing it
// and its end for good.
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "editor/CustomLevelTutorialManager.h"
#include "platform/ContentErrors.h"
#include "platform/UI.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/SaveLoadDialogs.h"

namespace {

using Await = CustomLevelTutorialManager::Await;

// Drives the tour by setting its public flags and letting time pass, then reads which popup and
// pointers are visible.
class EditorTour : public SceneFixture {
protected:
    CustomLevelTutorialManager* tour = nullptr;

    // The object button is created first because the tour is given its name. An ASSERT in a helper
    // leaves only the helper, so the calling test would go on after a failure here.
    void Build() {
        GameObject* canvas = scene->CreateUIObject("Canvas");
        canvas->AddComponent<Canvas>();
        scene->CreateUIObject("BuildMenuButton", canvas->transform());
        // Errors left from earlier work are dropped, so the check below speaks only for this
        // build. The message after it is evaluated only on failure, when the list has a first
        // entry.
        ContentErrors::Clear();
        tour = BuildEditorTour(*scene, "BuildMenuButton");
        ASSERT_TRUE(tour);
        EXPECT_TRUE(ContentErrors::All().empty()) << ContentErrors::All().front();
        Step();
    }
    // The popup shown now, -1 when none is.
    int Shown() const {
        // Goes through the whole list and does not stop at the first hit, so that a second visible
        // popup is reported as a failure.
        int shown = -1;
        for (int i = 0; i < int(tour->popUps.size()); ++i)
            if (tour->popUps[size_t(i)]->activeInHierarchy()) {
                EXPECT_EQ(shown, -1) << "two popups at once";
                shown = i;
            }
        return shown;
    }
    // A reference to an object that is gone counts as not active, so NothingShown holds whether
    // the tour hides its parts or destroys them.
    bool Active(const Ref<GameObject>& g) const { return g && g->activeInHierarchy(); }
    bool NothingShown() const {
        return Shown() == -1 && !Active(tour->popUpBackground) && !Active(tour->DragAnimation) &&
               !Active(tour->ClickPlaceObjectButtonPointer) && !Active(tour->closeButton);
    }
};

TEST_F(EditorTour, TheStepTableWaitsForTheRightThings) {
    using S = CustomLevelTutorialManager::Step;
    // The loop runs to kStepCount, so a step added to the tour needs a row here as well. Steps
    // that wait for an action have 0 seconds.
    const S expected[] = {{Await::Seconds, 5}, {Await::ObjectButton, 0}, {Await::Drag, 0},
                          {Await::Placing, 0}, {Await::Seconds, 6},      {Await::Seconds, 4},
                          {Await::Finish, 0}};
    for (int i = 0; i < CustomLevelTutorialManager::kStepCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(CustomLevelTutorialManager::kSteps[i].await, expected[i].await);
        EXPECT_EQ(CustomLevelTutorialManager::kSteps[i].seconds, expected[i].seconds);
    }
}

TEST_F(EditorTour, AFreshInstallWalksThroughEveryStepAndEndsForGood) {
    Build();
    EXPECT_EQ(Shown(), 0);
    EXPECT_TRUE(Active(tour->popUpBackground));
    EXPECT_TRUE(Active(tour->closeButton));
    // Step 0 lasts 5 s, so it is checked at 4.9 s and again at 5.1 s. The timed steps further down
    // are checked in the same way.
    StepSeconds(4.9f);
    EXPECT_EQ(Shown(), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(Shown(), 1);
    EXPECT_TRUE(Active(tour->ClickPlaceObjectButtonPointer));
    // Nothing but the build menu's object button moves step 1 on, however long the player waits.
    tour->objectHasBeenPlaced = true;
    StepSeconds(10);
    EXPECT_EQ(Shown(), 1);
    tour->clickedPlaceObjectButton = true;
    Step();
    EXPECT_EQ(Shown(), 2);
    EXPECT_FALSE(Active(tour->ClickPlaceObjectButtonPointer));
    EXPECT_TRUE(Active(tour->DragAnimation));
    // The step clears the flag it was waiting for, so one press cannot move the tour on twice.
    EXPECT_FALSE(tour->clickedPlaceObjectButton);
    tour->objectHasBeenDragged = true;
    Step();
    EXPECT_FALSE(Active(tour->DragAnimation));
    // Yes was pressed back in step 1 (on a red ghost, say): step 3 has it already and passes at once.
    EXPECT_EQ(Shown(), 4);
    EXPECT_FALSE(tour->objectHasBeenPlaced);
    StepSeconds(5.9f);
    EXPECT_EQ(Shown(), 4);
    StepSeconds(0.2f);
    EXPECT_EQ(Shown(), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("CustomLevelTutorialComplete", 0), 0);
    // The last popup has its 4 s, and then the closing step stores the mark. The popup itself is
    // gone one step later.
    StepSeconds(4.1f);
    EXPECT_EQ(PlayerPrefs::GetInt("CustomLevelTutorialComplete", 0), 1);
    Step();
    EXPECT_TRUE(NothingShown());
}

TEST_F(EditorTour, AGhostGrabbedEarlyLetsTheDragStepPassAtOnce) {
    Build();
    // The flag is set while step 0 still runs and must survive until step 2 asks for it. One press
    // then leads from step 1 to step 3 within a single step.
    tour->objectHasBeenDragged = true;
    StepSeconds(5.1f);
    EXPECT_EQ(Shown(), 1);
    tour->clickedPlaceObjectButton = true;
    Step();
    EXPECT_EQ(Shown(), 3);
    EXPECT_FALSE(Active(tour->DragAnimation));
    tour->objectHasBeenPlaced = true;
    Step();
    EXPECT_EQ(Shown(), 4);
}

TEST_F(EditorTour, ClosingAtAnyStepHidesEverythingAndTheTourNeverReturns) {
    // Steps 0 to 5 are the ones with a popup to close; the seventh only finishes the tour.
    for (int step = 0; step < 6; ++step) {
        SCOPED_TRACE(step);
        // Each round needs a tour that is not yet marked as complete, or Build would show nothing
        // to close.
        ProcessState::Reset(kTestSeed);
        SceneManager::Register(kTestSceneIndex, "TestScene", [](Scene&) {});
        scene = SceneManager::LoadSceneImmediate(kTestSceneIndex);
        Build();
        // Jumps straight to the step under test without meeting the conditions of the steps before
        // it.
        tour->popUpIndex = step;
        Step();
        EXPECT_EQ(Shown(), step);
        tour->closeButton->GetComponent<Button>()->Click();
        Step();
        EXPECT_TRUE(NothingShown());
        EXPECT_EQ(PlayerPrefs::GetInt("CustomLevelTutorialComplete", 0), 1);
        // The next visit of the editor builds the tour again; it stays hidden.
        SceneManager::LoadSceneImmediate(kTestSceneIndex);
        scene = SceneManager::GetActiveScene();
        Build();
        // There is no reset before this second build, so the stored mark still counts. Six seconds
        // is longer than step 0, so a timer that ran on unseen would have brought up the next
        // popup.
        StepSeconds(6);
        EXPECT_TRUE(NothingShown());
    }
}

TEST_F(EditorTour, EveryPopupSpeaksEveryLanguage) {
    for (int language = 0; language < 5; ++language) {
        SCOPED_TRACE(language);
        // The language is stored before Build, so each round's tour is made with it already
        // chosen.
        PlayerPrefs::SetInt("language", language);
        Build();
        for (int i = 0; i < CustomLevelTutorialManager::kStepCount; ++i) {
            // The argument true includes inactive objects, which is needed because all popups but
            // the current one are hidden.
            Text* t = tour->popUps[size_t(i)]->GetComponentInChildren<Text>(true);
            ASSERT_TRUE(t);
            EXPECT_FALSE(t->text.empty());
        }
        // A version per language: the welcome differs from the English one.
        std::string welcome = tour->popUps[0]->GetComponentInChildren<Text>(true)->text;
        // A search that may match only at position 0 asks whether the text begins with "Welcome".
        // That has to be true for language 0 and false for the other four.
        EXPECT_EQ(welcome.rfind("Welcome", 0) == 0, language == 0) << welcome;
    }
}

}  // namespace
