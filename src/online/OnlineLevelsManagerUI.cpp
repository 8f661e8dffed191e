// The online level browser's root: opening on the listing or on the sign-in window, and the return state.
#include "online/OnlineLevelsManagerUI.h"

#include "battle/Vocabulary.h"
#include "online/DatabaseManager.h"
#include "online/ProfilePictures.h"
#include "platform/ProcessState.h"
#include "platform/SceneManager.h"

bool OnlineLevelsManagerUI::returnedFromLevel = false;
std::string OnlineLevelsManagerUI::returnedFromLevelLoadedLevelsData;
std::string OnlineLevelsManagerUI::returnedFromLevelSearch;
int OnlineLevelsManagerUI::returnedFromLevelDropDownItemSelected = 0;
float OnlineLevelsManagerUI::returnedFromLevelLevelsGridScrollRectPos = 0;
int OnlineLevelsManagerUI::returnedFromLevelID = 0;
bool OnlineLevelsManagerUI::returnedFromLevelFavorited = false;
int OnlineLevelsManagerUI::returnedFromLevelLikes = 0;
bool OnlineLevelsManagerUI::returnedFromLevelReported = false;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    ProcessState::Register("online browser return flag", &OnlineLevelsManagerUI::ResetReturnState);

void Show(const Ref<GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}

Sprite Pick(const std::vector<Sprite>& table, int index) {
    return index >= 0 && index < int(table.size()) ? table[size_t(index)] : nullptr;
}
}  // namespace

void OnlineLevelsManagerUI::ResetReturnState() {
    returnedFromLevel = false;
    returnedFromLevelLoadedLevelsData.clear();
    returnedFromLevelSearch.clear();
    returnedFromLevelDropDownItemSelected = 0;
    returnedFromLevelLevelsGridScrollRectPos = 0;
    returnedFromLevelID = 0;
    returnedFromLevelFavorited = false;
    returnedFromLevelLikes = 0;
    returnedFromLevelReported = false;
}

const std::vector<std::string>& OnlineLevelsManagerUI::ProfilePictureNames() {
    // The account screens' table: both read the service's picture index the same way.
    return ProfilePictures::Names();
}

Sprite OnlineLevelsManagerUI::ProfilePicture(int index) const {
    return Pick(userProfilePictureImgs, index);
}

Sprite OnlineLevelsManagerUI::TerrainPicture(int image) const {
    return Pick(levelTerrainImgs, image);
}

void OnlineLevelsManagerUI::Awake() {
    if (!returnedFromLevel) return;
    Show(selectCreativeGamemodeMenuUI, false);
    Show(onlineLevelsMenuUI, true);
    Show(onlineLevelsMain, true);
}

void OnlineLevelsManagerUI::Start() {
    // The scene is the browser itself (the main menu's button leads here), so it opens as that button
    // would have; a return has already opened it.
    if (!returnedFromLevel) OpenOnlineLevels();
}

void OnlineLevelsManagerUI::OpenOnlineLevels() {
    if (!DatabaseManager::signedIn) {
        Show(notSignedInWindow, true);
        return;
    }
    Show(onlineLevelsMenuUI, true);
    Show(onlineLevelsMain, true);
    Show(onlineLevelsMainContent, true);
}

void OnlineLevelsManagerUI::BackToMainMenu() {
    SceneManager::LoadScene(Scenes::MainMenu);
}
