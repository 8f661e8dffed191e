// The tutorial part of a tutorial level: its manager, the popups and hints of its layout (data/ui/
// tutorial1.json, tutorial2.json), the camera targets, the scripted attackers and the click handlers
// beside the buttons' own actions.
#pragma once
#include "platform/Scene.h"
#include "scenes/LevelDesc.h"

// Builds the tutorial of level.tutorial into a battle scene already built from level.
void BuildTutorial(Scene& s, const LevelDesc& level);

namespace TutorialObjects {
inline constexpr const char* Canvas = "TutorialCanvas";
inline constexpr const char* Manager = "Tutorial";
inline constexpr const char* PopUp = "TutorialPopUp";  // followed by the step number
inline constexpr const char* Hint = "TutorialHint";    // followed by the step that first shows it
inline constexpr int kFirstSteps = 19;
inline constexpr int kSecondSteps = 10;
}  // namespace TutorialObjects
