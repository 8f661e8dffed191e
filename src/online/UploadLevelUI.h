// UploadLevelUI: the editor's upload window: a name, a description, the level's settings and the upload.
#pragma once
#include <limits>
#include <string>
#include <vector>

#include "online/ProfanityFilter.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Render.h"

class Button;
class Image;
class InputField;
class Text;

// On the root of the upload window; opening the window enables it. The request it sends belongs to it,
// so closing the window drops the reply.
class UploadLevelUI : public Behaviour<UploadLevelUI> {
public:
    Ref<GameObject> notSignedInWindow;
    Ref<GameObject> WaitBeforeNextUpload;
    Ref<GameObject> enterLevelNamePopup;
    Ref<GameObject> enterLevelDescriptionPopup;
    Ref<GameObject> uploadLevelPopup;
    Ref<GameObject> uploadLevelSuccessPopup;
    Ref<GameObject> uploadLevelErrorPopup;
    Ref<GameObject> uploadLevelNoInternetErrorPopup;
    Ref<InputField> levelNameInputField;
    Ref<InputField> levelDescriptionInputField;
    Ref<Text> levelNameInputFieldErrorTxt;
    Ref<Text> levelDescriptionInputFieldErrorTxt;
    Ref<Text> levelNameCharactersLeftTxt;
    Ref<Text> levelDescriptionCharactersLeftTxt;
    Ref<Text> finalLevelNameTxt;
    Ref<Text> finalLevelDescriptionTxt;
    Ref<Text> textLevelMoney;
    Ref<Text> textLevelMaptype;
    Ref<Text> textLevelLength;
    Ref<Text> textLevelWeather;
    Ref<Text> textLevelDifficulty;
    Ref<Image> imageLevelCountryPlayer;
    Ref<Image> imageLevelCountryEnemy;
    // Flags by country number; the player's and the enemy's countries are numbered apart, so each side
    // has its own table (player 0 is Britain, enemy 0 Germany).
    std::vector<Sprite> playerCountryFlags;
    std::vector<Sprite> enemyCountryFlags;
    Ref<Button> uploadLevelBtn;
    Ref<Text> uploadLevelBtnTxt;
    ProfanityFilter _profanityFilter;
    // The earliest moment of the next upload, in seconds of real time since the start of the process
    // (the monotonic clock: setting the device's clock neither skips nor stretches the wait). A new
    // component, as in a freshly opened editor scene, has no wait.
    double levelUploadedTime = -std::numeric_limits<double>::infinity();

    void SetCharactersLeftText();
    static int InputFieldCharactersLeft(const InputField& inputField);
    void EnterLevelNamePopupNextBtnClicked();
    void EnterLevelDescriptionNextBtnClicked();
    void UploadLevelBtnClicked();

    void Awake() override;
    void OnEnable() override;
};
