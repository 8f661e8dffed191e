// CustomLevelManager: the editor controller; its process-wide level settings outlive scene changes.
#pragma once
#include <array>

#include "battle/Vocabulary.h"
#include "platform/Component.h"

class CustomLevelManager : public Behaviour<CustomLevelManager> {
public:
    // Level settings, set by the menus, the load dialog and the online level page before the editor opens.
    static inline int levelPlayerCountry = 0;
    static inline int levelEnemyCountry = 0;
    static inline int levelStartMoney = 0;
    static inline int levelDifficulty = 0;
    static inline std::array<int, kUnitKindCount> unitsAndFireSupportInclude = {1, 0, 0, 0, 0, 0, 0};
    static inline int levelMapType = 0;
    static inline int levelLength = 0;
    static inline int levelWeather = 0;
    // 0 new level, 1 loaded from a local slot, 2 online level.
    static inline int levelCreativeGameType = 0;
    // The values the process starts with (tests).
    static void ResetLevelSettings();

    // Set by the editor's Play button; read by bunkers, placement and the funds.
    bool playButtonClickedOnlyBunkerCheck = false;
    bool playButtonClickedRepositionCheck = false;
    bool playButtonClicekdMoneyCheck = false;
    bool playButtonClickedObjectPlaceCheck = false;
};
