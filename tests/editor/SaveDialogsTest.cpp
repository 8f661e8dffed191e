// The editor's save and load dialogs and the main menu's saved levels, built from their real layouts:
// slot names and "EMPTY", the name dialog, the overwrite question, refused characters and the load
// question's fields.
#include <gtest/gtest.h>

#include <memory>

#include "CaseName.h"
#include "SceneFixture.h"
#include "battle/Vocabulary.h"
#include "editor/CustomLevelManager.h"
#include "editor/LevelDataString.h"
#include "editor/LoadGamePopupUI.h"
#include "editor/LoadLevelsMenuManager.h"
#include "editor/SaveGamePopupUI.h"
#include "editor/SaveLoadManager.h"
#include "editor/SaveLoadSlot.h"
#include "platform/Assets.h"
#include "platform/ContentErrors.h"
#include "platform/UI.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/SaveLoadDialogs.h"

namespace {

const std::string kHill = "0*1*250*1*1*1*0*0*1*0*0*1*2*1*Hill 60*Save03*#5,12.35,-0.2#12,20,1.12";

// Builds the editor's dialogs on a bare canvas and drives them by object name, as a player would
// by tapping. Build is a step of its own, not part of SetUp, because the tests first store levels
// in the slots or set the level settings that the dialogs are to show or save.
class SaveDialogs : public SceneFixture {
protected:
    SaveLoadManager* manager = nullptr;
    EditorSaveLoadDialogsRef dialogs = std::make_shared<EditorSaveLoadDialogs>();

    void SetUp() override {
        SceneFixture::SetUp();
        // The slots live in PlayerPrefs, so an in-memory store gives each test empty ones and
        // leaves the saved levels on the machine alone. The content errors are cleared so that
        // those seen after building come from that build.
        PlayerPrefs::OpenInMemory();
        ContentErrors::Clear();
    }
    void Build() {
        manager = Make("SaveLoadManager")->AddComponent<SaveLoadManager>();
        GameObject* canvas = scene->CreateUIObject("MenuCanvas");
        canvas->AddComponent<Canvas>();
        BuildEditorSaveLoadDialogs(*scene, canvas->transform(), manager, dialogs);
        // The message after << is evaluated just when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(ContentErrors::All().empty()) << ContentErrors::All().front();
        Step();
    }
    GameObject* Find(const std::string& name) { return scene->Find(name); }
    // A missing object or text comes back as a readable marker instead of a null pointer, so the
    // failed comparison names what was not found. It also reads labels in a closed dialog, which
    // the tests use after a save has closed it.
    std::string TextOf(const std::string& name) {
        GameObject* g = Find(name);
        Text* t = g ? g->GetComponentInChildren<Text>(true) : nullptr;
        return t ? t->text : "(missing " + name + ")";
    }
    bool Shown(const std::string& name) {
        GameObject* g = Find(name);
        return g && g->activeInHierarchy();
    }
    // Insists that the button is on screen, because calling Button's Click directly would not show
    // that a dialog hides it. The ASSERT leaves this helper and not the calling test, which goes
    // on to its next check. The Step lets the scene act on the click before anything is looked at.
    void Click(const std::string& name) {
        GameObject* g = Find(name);
        ASSERT_TRUE(g && g->activeInHierarchy()) << name;
        g->GetComponent<Button>()->Click();
        Step();
    }
    InputField* NameField() { return Find("SaveNameField")->GetComponent<InputField>(); }
};

TEST_F(SaveDialogs, EverySlotShowsItsSavedNameOrEmptyAndOnlyUsedOnesLoad) {
    PlayerPrefs::SetString("Save03", kHill);
    // A level without objects, ending in a bare "#", still counts as a used slot.
    PlayerPrefs::SetString("Save08", "0*0*100*0*1*0*0*0*0*0*0*0*0*0*Verdun 1916*Save08*#");
    Build();
    dialogs->saveDialog->SetActive(true);
    dialogs->loadDialog->SetActive(true);
    Step();
    for (int i = 1; i <= kSaveSlotCount; ++i) {
        SCOPED_TRACE(i);
        const std::string expected = i == 3 ? "Hill 60" : i == 8 ? "Verdun 1916" : "EMPTY";
        EXPECT_EQ(TextOf("SaveSlot" + std::to_string(i)), expected);
        EXPECT_EQ(TextOf("LoadSlot" + std::to_string(i)), expected);
        // A save slot can be clicked whether used or empty, as saving is how an empty one gets
        // filled; a load slot can be clicked when it holds a level, here 3 and 8.
        EXPECT_TRUE(Find("SaveSlot" + std::to_string(i))->GetComponent<Button>()->interactable);
        EXPECT_EQ(Find("LoadSlot" + std::to_string(i))->GetComponent<Button>()->interactable,
                  i == 3 || i == 8);
        EXPECT_EQ(Find("SaveSlot" + std::to_string(i))->GetComponent<SaveLoadSlot>()->key,
                  "Save0" + std::to_string(i));
    }
}

TEST_F(SaveDialogs, AnEmptySlotAsksTheNameAndStoresTheLevelUnderItsKey) {
    // Must be set before the save, as the stored string takes its settings from
    // CustomLevelManager: 400 turns up as the third field below.
    CustomLevelManager::levelStartMoney = 400;
    Build();
    dialogs->saveDialog->SetActive(true);
    Step();
    Click("SaveSlot2");
    EXPECT_TRUE(Shown("SaveGamePopup"));
    EXPECT_FALSE(Shown("OverwriteCurrentSavedGamePopup"));
    EXPECT_EQ(NameField()->text, "");
    EXPECT_EQ(TextOf("SaveNameCharactersLeft"), "24 characters left");

    // An empty name is refused and nothing is stored.
    Click("SaveNameSaveButton");
    EXPECT_EQ(TextOf("SaveNameError"), "Please enter a save level name");
    EXPECT_FALSE(PlayerPrefs::HasKey("Save02"));
    EXPECT_TRUE(Shown("SaveGamePopup"));

    // Spaces and digits are kept as typed; the separators of the level string are refused as typed.
    NameField()->Append("Hill 60 * #2 [bis]");
    // Dropping "*", "#" and "[" leaves the spaces on both sides of them, hence the two after 60.
    // That makes 15 characters, and 24 - 15 = 9 are left.
    EXPECT_EQ(NameField()->text, "Hill 60  2 bis]");
    EXPECT_EQ(TextOf("SaveNameCharactersLeft"), "9 characters left");
    Click("SaveNameSaveButton");
    // The 14 settings come first, then the name and the slot's own key. Nothing has been placed,
    // so the string ends at "#".
    EXPECT_EQ(PlayerPrefs::GetString("Save02"), "0*0*400*0*1*0*0*0*0*0*0*0*0*0*Hill 60  2 bis]*Save02*#");
    EXPECT_EQ(TextOf("SaveSlot2"), "Hill 60  2 bis]");
    EXPECT_FALSE(Shown("SaveDialog"));
    // The clicked slot is forgotten once the save is done, so a later save cannot go to it by
    // mistake.
    EXPECT_FALSE(SaveLoadManager::currentClickedSaveLoadSlot);

    // The slot the name dialog opens on next time is used: the overwrite question comes first.
    dialogs->saveDialog->SetActive(true);
    Step();
    EXPECT_FALSE(Shown("SaveGamePopup"));
    Click("SaveSlot2");
    EXPECT_TRUE(Shown("OverwriteCurrentSavedGamePopup"));
    EXPECT_FALSE(Shown("SaveGamePopup"));
}

// Goes through the overwrite question twice, first with No and then with Yes. After Yes, the name
// dialog offers the stored name for editing, and the save replaces the whole string, settings
// included.
TEST_F(SaveDialogs, AUsedSlotAsksToOverwriteThenOffersTheOldNameAndReplacesTheString) {
    PlayerPrefs::SetString("Save03", kHill);
    CustomLevelManager::levelEnemyCountry = 2;
    Build();
    dialogs->saveDialog->SetActive(true);
    Step();

    // Keeping the old level closes the question and stores nothing.
    Click("SaveSlot3");
    EXPECT_TRUE(Shown("OverwriteCurrentSavedGamePopup"));
    Click("OverwriteNoButton");
    EXPECT_FALSE(Shown("OverwriteCurrentSavedGamePopup"));
    EXPECT_EQ(PlayerPrefs::GetString("Save03"), kHill);

    Click("SaveSlot3");
    Click("OverwriteYesButton");
    EXPECT_FALSE(Shown("OverwriteCurrentSavedGamePopup"));
    ASSERT_TRUE(Shown("SaveGamePopup"));
    EXPECT_EQ(NameField()->text, "Hill 60");
    EXPECT_EQ(TextOf("SaveNameCharactersLeft"), "17 characters left");
    // "Hill 60" has 7 characters, so 17 more fit: the text is cut after " again, and on to" and
    // the rest of it is lost.
    NameField()->Append(" again, and on to the limit");
    EXPECT_EQ(NameField()->text, "Hill 60 again, and on to");
    EXPECT_EQ(TextOf("SaveNameCharactersLeft"), "0 characters left");
    Click("SaveNameSaveButton");
    // The settings are the current ones and not those of the old level: enemy country 2 and money
    // 0 where the slot had 1 and 250. The old trench and mine are gone too.
    EXPECT_EQ(PlayerPrefs::GetString("Save03"),
              "0*2*0*0*1*0*0*0*0*0*0*0*0*0*Hill 60 again, and on to*Save03*#");
    EXPECT_EQ(TextOf("SaveSlot3"), "Hill 60 again, and on to");
}

// One stored level and what the load question must show for it. An empty money text marks a
// damaged level, for which the test expects the question to open but the editor to stay closed.
struct LoadCase {
    const char* what;
    std::string stored;
    std::string headline, money, map, length, weather, difficulty, playerFlag, enemyFlag;
};

class LoadQuestion : public SaveDialogs, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadQuestion, ShowsTheSlotsNameFlagsAndSettingsAndOpensTheEditorOnIt) {
    const LoadCase& c = GetParam();
    PlayerPrefs::SetString("Save05", c.stored);
    SceneManager::Register(Scenes::EditorBattlefield, "EditorStub", [](Scene&) {});
    Build();
    dialogs->loadDialog->SetActive(true);
    Step();
    Click("LoadSlot5");
    ASSERT_TRUE(Shown("LoadGamePopup"));
    EXPECT_EQ(TextOf("LoadGameHeadline"), c.headline);
    EXPECT_EQ(TextOf("LoadStartMoney"), c.money);
    EXPECT_EQ(TextOf("LoadMapType"), c.map);
    EXPECT_EQ(TextOf("LoadLength"), c.length);
    EXPECT_EQ(TextOf("LoadWeather"), c.weather);
    EXPECT_EQ(TextOf("LoadDifficulty"), c.difficulty);
    auto* popup = Find("LoadGamePopup")->GetComponent<LoadGamePopupUI>();
    EXPECT_EQ(Find("LoadPlayerFlag")->GetComponent<Image>()->sprite, SpriteNamed(c.playerFlag));
    EXPECT_EQ(Find("LoadEnemyFlag")->GetComponent<Image>()->sprite, SpriteNamed(c.enemyFlag));

    Click("LoadGameConfirmButton");
    const bool damaged = c.money.empty();
    // For a damaged level the confirm button must do nothing: the test scene stays active and no
    // game type or level string is handed over, so the editor cannot later open on half-read data.
    EXPECT_EQ(SceneManager::activeSceneIndex(), damaged ? kTestSceneIndex : Scenes::EditorBattlefield);
    if (damaged) {
        EXPECT_EQ(CustomLevelManager::levelCreativeGameType, 0);
        EXPECT_EQ(SaveLoadManager::loadedLevelData, "");
        return;
    }
    (void)popup;
    // What the editor needs on opening: the creative game type, the slot's key, the string with
    // its objects, and the settings already read from it.
    EXPECT_EQ(CustomLevelManager::levelCreativeGameType, 1);
    EXPECT_EQ(SaveLoadManager::loadLevelKey, "Save05");
    EXPECT_EQ(SaveLoadManager::loadedLevelData, c.stored);
    EXPECT_EQ(LevelSettings::Current(), *level_data::ReadSettings(c.stored));
}

// The stored strings name Save05 because the test puts them in that slot. The damaged one has 5
// fields and "x" for its money; its flags are those of country 0 on both sides, though its second
// field says enemy 1, which would be the Ottoman flag.
INSTANTIATE_TEST_SUITE_P(
    Slots, LoadQuestion,
    ::testing::Values(LoadCase{"the worked example", kHill, "Load game: Hill 60?", "250", "Grass", "Large",
                               "Rain", "Medium", "flag/british", "flag/ottoman"},
                      // The enemy's countries are numbered apart from the player's: enemy 4 is the Red Army.
                      LoadCase{"every last value", "6*4*0*3*1*1*1*1*1*1*1*3*3*4*Last stand*Save05*#",
                               "Load game: Last stand?", "0", "Desert", "Huge", "Snow", "Insane",
                               "flag/whitearmy", "flag/redarmy"},
                      LoadCase{"a snowstorm on snow",
                               "2*0*9999*2*1*0*0*0*0*0*0*2*1*3*Przemysl 2*Save05*#0,1,1",
                               "Load game: Przemysl 2?", "9999", "Snow", "Medium", "Snowstorm", "Hard",
                               "flag/russian", "flag/german"},
                      LoadCase{"a damaged slot is not opened", "0*1*x*Broken*Save05*#",
                               "This saved level is damaged and cannot be opened", "", "", "", "", "",
                               "flag/british", "flag/german"}),
    NameOfCase<LoadCase>);

// The main menu has its own list and no SaveLoadManager made by Build, so the canvas and the
// content check are repeated here. The load question uses the same object names as in the editor,
// and its confirm button must leave the same state behind.
TEST_F(SaveDialogs, TheMainMenuListShowsTheSlotsAndOpensTheSameQuestion) {
    PlayerPrefs::SetString("Save03", kHill);
    SceneManager::Register(Scenes::EditorBattlefield, "EditorStub", [](Scene&) {});
    GameObject* canvas = scene->CreateUIObject("MenuCanvas");
    canvas->AddComponent<Canvas>();
    // An empty holder that BuildSavedLevelsMenu fills with the panel it makes; it can be opened
    // through it only after that call.
    auto panel = std::make_shared<Ref<GameObject>>();
    BuildSavedLevelsMenu(*scene, canvas->transform(), Make("MenuController"), panel);
    EXPECT_TRUE(ContentErrors::All().empty()) << ContentErrors::All().front();
    (*panel)->SetActive(true);
    Step();
    for (int i = 1; i <= kSaveSlotCount; ++i) {
        SCOPED_TRACE(i);
        GameObject* slot = Find("MenuLoadSlot" + std::to_string(i));
        EXPECT_EQ(TextOf("MenuLoadSlot" + std::to_string(i)), i == 3 ? "Hill 60" : "EMPTY");
        EXPECT_EQ(slot->GetComponent<Button>()->interactable, i == 3);
    }
    Click("MenuLoadSlot3");
    // The menu remembers the clicked slot in this static key, and confirming passes it on as
    // loadLevelKey for the editor.
    EXPECT_EQ(LoadLevelsMenuManager::key, "Save03");
    EXPECT_EQ(TextOf("LoadGameHeadline"), "Load game: Hill 60?");
    EXPECT_EQ(TextOf("LoadWeather"), "Rain");
    Click("LoadGameConfirmButton");
    EXPECT_EQ(SceneManager::activeSceneIndex(), Scenes::EditorBattlefield);
    EXPECT_EQ(SaveLoadManager::loadLevelKey, "Save03");
    EXPECT_EQ(CustomLevelManager::levelCreativeGameType, 1);
    // The thirteenth field of the stored level, the one shown as "Large", so the settings were
    // taken over along with the key.
    EXPECT_EQ(CustomLevelManager::levelLength, 2);
}

}  // namespace
