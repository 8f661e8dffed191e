// OnlineLevelsManagerUI: the root of the online level browser (its screens, the two picture tables) and
// the process-wide state that brings the browser back where it was after a played level.
#pragma once
#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

class OnlineLevelsManagerUI : public Behaviour<OnlineLevelsManagerUI> {
public:
    Ref<GameObject> selectCreativeGamemodeMenuUI;  // none in this game: the main menu opens the browser
    Ref<GameObject> onlineLevelsMenuUI;
    Ref<GameObject> onlineLevelsMain, onlineLevelsMainContent;
    Ref<GameObject> onlineLevelsUser, onlineLevelsUserContent;
    Ref<GameObject> onlineLevelsPopupBackground, onlineLevelsPopupPanel;
    Ref<GameObject> notSignedInWindow;
    // By the service's picture index, and by the level image number (the map type 0 to 3).
    std::vector<Sprite> userProfilePictureImgs;
    std::vector<Sprite> levelTerrainImgs;

    // The return state, kept across the scene change into and out of a played online level. Defined with
    // its reset in the .cpp. An empty text stands for none (an empty search is never in force).
    static bool returnedFromLevel;
    static std::string returnedFromLevelLoadedLevelsData;
    static std::string returnedFromLevelSearch;
    static int returnedFromLevelDropDownItemSelected;
    static float returnedFromLevelLevelsGridScrollRectPos;
    static int returnedFromLevelID;
    static bool returnedFromLevelFavorited;
    static int returnedFromLevelLikes;
    static bool returnedFromLevelReported;
    static void ResetReturnState();

    // The picture of a service picture index or level image number; nullptr outside the table.
    Sprite ProfilePicture(int index) const;
    Sprite TerrainPicture(int image) const;
    // The sprite names of the profile pictures, in the service's index order (the account screens use the
    // same table).
    static const std::vector<std::string>& ProfilePictureNames();

    // The menu button: the listing for a signed-in player, else the window that asks to sign in.
    void OpenOnlineLevels();
    // Leaves the browser for the main menu.
    void BackToMainMenu();

    void Awake() override;
    void Start() override;
};
