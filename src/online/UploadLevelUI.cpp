// UploadLevelUI: filters the two texts, shows the settings that go up, sends the level and holds the next
// upload back for two minutes after one that the service took.
#include "online/UploadLevelUI.h"

#include "editor/CustomLevelManager.h"
#include "editor/LevelSettings.h"
#include "editor/SaveLoadManager.h"
#include "menus/LanguageTable.h"
#include "online/DatabaseManager.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace {

constexpr double kWaitBetweenUploads = 120;  // seconds of real time after an upload the service took

// "[" ends a row of the level listing and the protocol has no escaping; the field refuses it as it is
// typed, and the filter takes out whatever arrives another way.
constexpr const char* kRefusedCharacters = "[";

void Show(const Ref<GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}

void SetText(const Ref<Text>& t, const std::string& s) {
    if (t) t->text = s;
}

// The setting's display name in the chosen language: the editor's texts of the same names ("Snow" is
// editor.mapType2 and editor.weather4). A value outside the table leaves the label as it was.
void ShowName(const Ref<Text>& label, const char* name, const char* key, int value) {
    if (label && name) label->text = LanguageTable::Text(key + std::to_string(value));
}

void ShowFlag(const Ref<Image>& img, const std::vector<Sprite>& flags, int country) {
    if (img && country >= 0 && country < int(flags.size())) img->sprite = flags[size_t(country)];
}

}  // namespace

int UploadLevelUI::InputFieldCharactersLeft(const InputField& inputField) {
    return inputField.CharactersLeft();
}

void UploadLevelUI::SetCharactersLeftText() {
    auto left = [](const Ref<InputField>& field, const Ref<Text>& label) {
        if (field && label)
            label->text = LanguageTable::Format(
                "upload.charactersLeft", {{"count", std::to_string(InputFieldCharactersLeft(*field))}});
    };
    left(levelNameInputField, levelNameCharactersLeftTxt);
    left(levelDescriptionInputField, levelDescriptionCharactersLeftTxt);
}

void UploadLevelUI::Awake() {
    Ref<UploadLevelUI> self(this);
    for (const Ref<InputField>& field : {levelNameInputField, levelDescriptionInputField}) {
        if (!field) continue;
        field->refusedCharacters = kRefusedCharacters;
        field->onValueChanged.push_back([self](const std::string&) {
            if (self) self->SetCharactersLeftText();
        });
    }
}

void UploadLevelUI::OnEnable() {
    if (!DatabaseManager::signedIn) {
        Show(notSignedInWindow, true);
        return;
    }
    if (levelUploadedTime > Time::realtimeSinceStartup()) {
        Show(WaitBeforeNextUpload, true);
        return;
    }
    if (levelNameInputField) levelNameInputField->SetText("");
    if (levelDescriptionInputField) levelDescriptionInputField->SetText("");
    SetText(levelNameInputFieldErrorTxt, "");
    SetText(levelDescriptionInputFieldErrorTxt, "");
    Show(enterLevelNamePopup, true);
    for (const Ref<GameObject>& g :
         {enterLevelDescriptionPopup, uploadLevelPopup, uploadLevelSuccessPopup, uploadLevelErrorPopup})
        Show(g, false);
    // A request dropped because the window was closed while it was on its way never gave its button
    // back; the new upload starts with a usable one.
    if (uploadLevelBtn) uploadLevelBtn->interactable = true;
    SetText(uploadLevelBtnTxt, LanguageTable::Text("upload.upload"));
    SetCharactersLeftText();
}

void UploadLevelUI::EnterLevelNamePopupNextBtnClicked() {
    if (!levelNameInputField) return;
    levelNameInputField->SetText(_profanityFilter.FilterListingText(levelNameInputField->text));
    if (levelNameInputField->text.empty()) {
        SetText(levelNameInputFieldErrorTxt, LanguageTable::Text("upload.enterName"));
        return;
    }
    Show(enterLevelNamePopup, false);
    Show(enterLevelDescriptionPopup, true);
    SetText(levelNameInputFieldErrorTxt, "");
}

void UploadLevelUI::EnterLevelDescriptionNextBtnClicked() {
    if (!levelDescriptionInputField) return;
    levelDescriptionInputField->SetText(_profanityFilter.FilterListingText(levelDescriptionInputField->text));
    if (levelDescriptionInputField->text.empty()) {
        SetText(levelDescriptionInputFieldErrorTxt, LanguageTable::Text("upload.enterDescription"));
        return;
    }
    Show(enterLevelDescriptionPopup, false);
    Show(uploadLevelPopup, true);
    SetText(textLevelMoney, std::to_string(CustomLevelManager::levelStartMoney));
    using C = CustomLevelManager;
    ShowName(textLevelMaptype, MapTypeDisplayName(C::levelMapType), "editor.mapType", C::levelMapType);
    ShowName(textLevelLength, LevelLengthDisplayName(C::levelLength), "editor.length", C::levelLength);
    ShowName(textLevelWeather, WeatherDisplayName(C::levelWeather), "editor.weather", C::levelWeather);
    ShowName(textLevelDifficulty, DifficultyDisplayName(C::levelDifficulty), "editor.difficulty",
             C::levelDifficulty);
    ShowFlag(imageLevelCountryPlayer, playerCountryFlags, CustomLevelManager::levelPlayerCountry);
    ShowFlag(imageLevelCountryEnemy, enemyCountryFlags, CustomLevelManager::levelEnemyCountry);
    SetText(finalLevelNameTxt, levelNameInputField ? levelNameInputField->text : "");
    SetText(finalLevelDescriptionTxt, levelDescriptionInputField->text);
    SetText(levelDescriptionInputFieldErrorTxt, "");
}

void UploadLevelUI::UploadLevelBtnClicked() {
    if (!levelNameInputField || !levelDescriptionInputField) return;
    // While a request is on its way the button is not interactable; a click that still arrives (a script
    // calling the handler) must not send a second one.
    if (uploadLevelBtn && !uploadLevelBtn->interactable) return;
    if (uploadLevelBtn) uploadLevelBtn->interactable = false;
    SetText(uploadLevelBtnTxt, LanguageTable::Text("upload.uploading"));
    Ref<UploadLevelUI> self(this);
    auto giveButtonBack = [self] {
        if (self->uploadLevelBtn) self->uploadLevelBtn->interactable = true;
        SetText(self->uploadLevelBtnTxt, LanguageTable::Text("upload.upload"));
        Show(self->uploadLevelPopup, false);
    };
    auto onError = [self, giveButtonBack](const std::string&) {
        if (!self) return;
        giveButtonBack();
        Show(self->uploadLevelNoInternetErrorPopup, true);
    };
    auto onSuccess = [self, giveButtonBack](const std::string& reply) {
        if (!self) return;
        giveButtonBack();
        if (reply == "0") {
            Show(self->uploadLevelSuccessPopup, true);
            self->levelUploadedTime = Time::realtimeSinceStartup() + kWaitBetweenUploads;
        } else {
            Show(self->uploadLevelErrorPopup, true);
        }
    };
    // The level as it stands when the button is pressed: the summary shows the same settings, since the
    // editor cannot change while its pause menu is open.
    StartCoroutine(DatabaseManager::UploadLevel(DatabaseManager::URL_UploadLevel, DatabaseManager::userID,
                                                levelNameInputField->text, levelDescriptionInputField->text,
                                                CustomLevelManager::levelMapType,
                                                SaveLoadManager::HandleLevelData(), onError, onSuccess));
}
