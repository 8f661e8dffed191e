// The menu screens until the full menus exist: the main menu with its statistics panel, and plain screens
// with a title and a way back.
#pragma once
#include <string>

#include "platform/Scene.h"

void BuildMainMenu(Scene& s);
void BuildInterimScreen(Scene& s, const std::string& title, const std::string& subtitle);

namespace MenuObjects {
inline constexpr const char* StatisticsPanel = "StatisticsPanel";
inline constexpr const char* StatisticsButton = "StatisticsButton";
inline constexpr const char* QuitConfirm = "QuitConfirm";
}  // namespace MenuObjects
