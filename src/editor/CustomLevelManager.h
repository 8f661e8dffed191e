// CustomLevelManager: the editor controller; its process-wide level settings outlive scene changes.
#pragma once
#include <array>

#include "battle/Vocabulary.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

class CameraController;

class CustomLevelManager : public Behaviour<CustomLevelManager> {
public:
    // Level settings, set by the menus, the load dialog and the online level page before the editor opens.
    // Defined with their reset in the .cpp, so that the reset is linked wherever they are used.
    static int levelPlayerCountry;
    static int levelEnemyCountry;
    static int levelStartMoney;
    static int levelDifficulty;
    static std::array<int, kUnitKindCount> unitsAndFireSupportInclude;
    static int levelMapType;
    static int levelLength;
    static int levelWeather;
    // 0 new level, 1 loaded from a local slot, 2 online level.
    static int levelCreativeGameType;
    // The values the process starts with (tests).
    static void ResetLevelSettings();

    // The placement ghost now on screen, or none; true while the player drags it.
    Ref<GameObject> currentSelectedObject;
    bool isBeingHeld = false;
    // True while the editor's pause menu is open: placed objects cannot be picked up meanwhile.
    bool pauseMenuButtonClicked = false;
    Ref<GameObject> buildMenu;
    Ref<CameraController> cameraController;

    // Set by the editor's Play button; read by bunkers, placement and the funds.
    bool playButtonClickedOnlyBunkerCheck = false;
    bool playButtonClickedRepositionCheck = false;
    bool playButtonClicekdMoneyCheck = false;
    bool playButtonClickedObjectPlaceCheck = false;
};
