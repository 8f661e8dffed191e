// The survival menu (scene 172): a button per player country with the best wave reached for it, the
// stored survival points, and the way back to the main menu.
#pragma once
#include "platform/Scene.h"

void BuildSurvivalMenu(Scene& s);

namespace SurvivalMenuObjects {
// A country's button is "CountryButton" followed by the country's number ("CountryButton3").
inline constexpr const char* CountryButtonPrefix = "CountryButton";
inline constexpr const char* BestWave = "BestWave";
inline constexpr const char* SurvivalPoints = "SurvivalPointsText";
}  // namespace SurvivalMenuObjects
