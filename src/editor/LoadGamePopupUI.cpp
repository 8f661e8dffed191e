// LoadGamePopupUI: reads the chosen slot's header for the question and hands the level to the editor.
#include "editor/LoadGamePopupUI.h"

#include "battle/Vocabulary.h"
#include "editor/CustomLevelManager.h"
#include "editor/LevelDataString.h"
#include "editor/LevelSettings.h"
#include "editor/LoadLevelsMenuManager.h"
#include "editor/SaveLoadManager.h"
#include "editor/SaveLoadSlot.h"
#include "menus/LanguageTable.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/UI.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

// The display-name functions return nullptr for an unknown value, and the label then keeps its
// text.
void ShowName(Text* label, const char* name) {
    if (label && name) label->text = name;
}

// A country with no flag in the list leaves the picture as it was; the sign is tested before the
// cast to size_t.
void ShowFlag(Image* img, const std::vector<Sprite>& flags, int country) {
    if (img && country >= 0 && country < int(flags.size())) img->sprite = flags[size_t(country)];
}
}  // namespace

std::string LoadGamePopupUI::Key() const {
    if (isLevelsMenu) return LoadLevelsMenuManager::key;
    // The slot last clicked in the editor's dialog; with none clicked the key is empty.
    SaveLoadSlot* slot = SaveLoadManager::currentClickedSaveLoadSlot.get();
    return slot ? slot->key : std::string();
}

void LoadGamePopupUI::Awake() {
    if (Scene* s = scene(); s && !isLevelsMenu && !saveLoadManager)
        saveLoadManager = s->FindObjectOfType<SaveLoadManager>();
}

// Keeps the string it reads in levelData, and LoadGameBtnClicked opens that copy, so the level
// opened is the one shown even if the slot is written meanwhile.
void LoadGamePopupUI::OnEnable() {
    // A slot with nothing stored gives "", which has no settings fields, so it ends in the damaged
    // message below.
    levelData = PlayerPrefs::GetString(Key(), "");
    if (headlineTxt)
        headlineTxt->text =
            FillValue(LanguageTable::Text("slot.loadQuestion"), level_data::FieldFromEnd(levelData, 3));
    std::string why;
    std::optional<LevelSettings> settings = level_data::ReadSettings(levelData, &why);
    // Set before the early return, so that a readable level shown earlier does not leave the load
    // button working for a damaged one.
    readable_ = settings.has_value();
    if (!settings) {
        // A slot restored from elsewhere may hold anything; say so rather than show numbers from it.
        if (headlineTxt) headlineTxt->text = LanguageTable::Text("slot.damaged");
        return;
    }
    ShowFlag(playerCountryImg, playerCountryFlags, settings->playerCountry);
    ShowFlag(enemyCountryImg, enemyCountryFlags, settings->enemyCountry);
    if (startMoney) startMoney->text = std::to_string(settings->startMoney);
    ShowName(mapType, MapTypeDisplayName(settings->mapType));
    ShowName(mapLength, LevelLengthDisplayName(settings->length));
    ShowName(mapWeather, WeatherDisplayName(settings->weather));
    ShowName(difficulty, DifficultyDisplayName(settings->difficulty));
}

// The settings are parsed again because OnEnable keeps only the string. All the process-wide
// values are set before LoadScene, so the editor scene finds them in place.
void LoadGamePopupUI::LoadGameBtnClicked() {
    if (!readable_) return;
    std::optional<LevelSettings> settings = level_data::ReadSettings(levelData);
    if (!settings) return;
    SaveLoadManager::loadLevelKey = Key();
    settings->Apply();
    // Marks a level from a slot; one opened from a file gets level_file::kGameType, which is 3,
    // and an empty slot key.
    CustomLevelManager::levelCreativeGameType = 1;
    SaveLoadManager::loadedLevelData = levelData;
    SceneManager::LoadScene(Scenes::EditorBattlefield);
}
