// The main menu's account button and account windows.
#pragma once
#include "platform/Scene.h"
#include "platform/Transform.h"

class UserAccountManager;

// The button goes into buttonParent (the menu's canvas), the windows into windowParent (its popups).
UserAccountManager* BuildAccountScreens(Scene& s, Transform* buttonParent, Transform* windowParent);
