// The tutorial part of a tutorial level: its manager, popups in the player's language, hints, camera
// targets, the scripted attackers and the click handlers beside the buttons' own actions.
#pragma once
#include <string>
#include <vector>

#include "platform/Scene.h"
#include "scenes/LevelDesc.h"

struct TutorialPopupDesc {
    std::string point;  // what the hint points at: "buy:<button>", "funds", "trench:<control>", or empty
    std::vector<std::string> text;  // one per display language
};

// The popups of tutorial n (1 or 2) from data/tutorials.json; empty when the file or the entry is missing.
std::vector<TutorialPopupDesc> TutorialPopups(int tutorial);

// Builds the tutorial of level.tutorial into a battle scene already built from level.
void BuildTutorial(Scene& s, const LevelDesc& level);

namespace TutorialObjects {
inline constexpr const char* Canvas = "TutorialCanvas";
inline constexpr const char* Manager = "Tutorial";
inline constexpr const char* PopUp = "TutorialPopUp";  // followed by the step number
inline constexpr const char* PopUpText = "Text";
}  // namespace TutorialObjects
