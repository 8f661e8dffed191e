// The menu scenes: the main menu with its prompts and statistics, the campaign selection, each
// campaign's level selection with its loading screen, the settings, and plain screens with a title and a
// way back for the screens still to come.
#pragma once
#include <string>

#include "battle/Vocabulary.h"
#include "platform/Scene.h"

void BuildMainMenu(Scene& s);
void BuildCampaignSelection(Scene& s);
void BuildLevelSelection(Scene& s, const CampaignInfo& campaign);
void BuildSettings(Scene& s);
void BuildInterimScreen(Scene& s, const std::string& title, const std::string& subtitle);

namespace MenuObjects {
inline constexpr const char* StatisticsPanel = "StatisticsPanel";
inline constexpr const char* StatisticsButton = "StatisticsButton";
inline constexpr const char* QuitConfirm = "QuitConfirm";
inline constexpr const char* PopupBrassveil = "PopupBrassveil";
inline constexpr const char* SocialMediaPopup = "SocialMediaPopup";
inline constexpr const char* LevelButtons = "LevelButtons";
inline constexpr const char* LoadingScreen = "LoadingScreen";
inline constexpr const char* LoadingBar = "LoadingBar";
}  // namespace MenuObjects
