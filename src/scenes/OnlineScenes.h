// The online level browser's scene and the online pause menu's parts in the editor battlefield.
#pragma once
#include "platform/ScreenBuilder.h"

class Scene;
class PauseMenuOnlineCreativeUI;

// Scene 32: the main listing, a user's page, the level page with its report and delete windows, and the
// window that asks a signed-out player to sign in.
void BuildOnlineLevels(Scene& s);

// The handlers of the online pause menu's like, favourite and report buttons (editor battlefield only).
void AddOnlinePauseHandlers(ScreenBindings& b);
// Takes the online pause menu's widgets into its component.
void BindOnlinePauseMenu(Screen& screen, PauseMenuOnlineCreativeUI* menu);
