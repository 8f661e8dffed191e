// The editor's flow on the real scenes: the set-up screens' option buttons and money field, the editor
// battlefield's settings by length, map type and weather, Play and the temporary level, the pause menu and
// the sound switch.
#include <gtest/gtest.h>

#include <string>

#include "SceneFixture.h"
#include "battle/GameManager.h"
#include "battle/MoneyManager.h"
#include "editor/ButtonID.h"
#include "editor/CameraController.h"
#include "editor/CreativeMoneyUI.h"
#include "editor/CustomLevelEnemyGameHandler.h"
#include "editor/CustomLevelManager.h"
#include "editor/SaveLoadManager.h"
#include "editor/SaveSystem.h"
#include "platform/Camera.h"
#include "platform/Time.h"
#include "scenes/EditorScenes.h"
#include "scenes/LevelDesc.h"
#include "scenes/SceneRegistry.h"

namespace {

// Runs the editor on the game's own registered scenes instead of an empty one. The level's
// settings are static fields of CustomLevelManager and the stored level sits in PlayerPrefs, so
// both outlive a scene load. A test therefore sets them first and loads the scene afterwards, then
// checks what the loaded objects made of them.
class EditorFlowTest : public SceneFixture {
protected:
    // The base goes first: it resets the process state and loads its own empty scene. The levels
    // and the real scenes are then set up on top of that state.
    void SetUp() override {
        SceneFixture::SetUp();
        ReloadLevels();
        RegisterAllScenes();
    }
    // Static settings must be set before this call, since the checks read a scene that has already
    // loaded and run one frame. The pointer belongs to the scene just loaded, so a test that opens
    // the editor again takes the new one.
    CustomLevelManager* OpenEditor() {
        scene = SceneManager::LoadSceneImmediate(Scenes::EditorBattlefield);
        Step();
        return scene->FindObjectOfType<CustomLevelManager>();
    }
    // An object on the battlefield as a placed one registers itself.
    GameObject* Place(int templateIndex, Vector3 at) {
        // Does by hand the two things the saved text depends on: the template index on the object
        // and its entry in objectsPlaced. Place(5, {12.347f, -0.2f, 0}) ends up as the record
        // "5,12.35,-0.2".
        GameObject* g = Make("Placed" + std::to_string(templateIndex), at);
        g->AddComponent<SaveSystem>()->saveManagerObjectID = templateIndex;
        SaveLoadManager::objectsPlaced.emplace_back(g);
        return g;
    }
    // Gives null both when no object has the name and when the object has no ButtonID. Shown()
    // needs a real button with an Image on the same object.
    ButtonID* Option(const std::string& name) {
        GameObject* g = scene->Find(name);
        return g ? g->GetComponent<ButtonID>() : nullptr;
    }
    static Sprite Shown(ButtonID* b) { return b->GetComponent<Image>()->sprite; }
};

TEST_F(EditorFlowTest, PlayWritesTheTemporaryLevelOnlyWhenObjectsArePlaced) {
    // The third number is the start money, and each record after a # is template index, x, y. Its
    // 100 differs from the 250 set below, so a rewritten level cannot be mistaken for this one.
    const std::string old = "0*0*100*0*1*0*0*0*0*0*0*0*0*0*#3,1,2";
    struct Case {
        int objects;
        std::string stored;
    };
    CustomLevelManager::levelStartMoney = 250;
    // With no objects the old text must survive unchanged. With two, coordinates are stored to two
    // decimals without trailing zeros: 12.347 becomes 12.35, 20 stays 20, and 1.125, an exact tie
    // in binary, becomes 1.12.
    for (const Case& c : {Case{0, old}, Case{2, "0*0*250*0*1*0*0*0*0*0*0*0*0*0*#5,12.35,-0.2#12,20,1.12"}}) {
        // Stored again in each round and before the editor opens, so both cases start from the
        // same temporary level.
        PlayerPrefs::SetString("TempSave", old);
        CustomLevelManager* editor = OpenEditor();
        ASSERT_NE(editor, nullptr);
        // A new level comes back to the temporary level; its templates are not in this scene, so nothing
        // is re-created and the field is empty again.
        SaveLoadManager::objectsPlaced.clear();
        if (c.objects) {
            Place(5, {12.347f, -0.2f, 0});
            Place(12, {20, 1.125f, 0});
        }
        EXPECT_TRUE(editor->designCanvas->activeSelf());
        EXPECT_FALSE(editor->gameCanvas->activeSelf());
        editor->PlayButtonClicked();
        EXPECT_EQ(PlayerPrefs::GetString("TempSave", ""), c.stored) << c.objects << " objects";
        EXPECT_FALSE(editor->designCanvas->activeSelf());
        EXPECT_TRUE(editor->gameCanvas->activeSelf());
        EXPECT_TRUE(editor->playButtonClickedOnlyBunkerCheck);
        EXPECT_TRUE(editor->playButtonClickedRepositionCheck);
        EXPECT_TRUE(editor->playButtonClickedObjectPlaceCheck);
        EXPECT_EQ(PlayerPrefs::GetInt("CustomLevelTutorialComplete", 0), 1);
        // The funds are read one frame after the click. By the end of that frame they must stand
        // at 250 and the money flag must be down again.
        Step();
        // The funds are reset to the start money once, whatever was spent while editing.
        EXPECT_EQ(scene->FindObjectOfType<MoneyManager>()->funds, 250);
        EXPECT_FALSE(editor->playButtonClicekdMoneyCheck);
    }
}

TEST_F(EditorFlowTest, TheLengthSetsTheFarEndAndTheCameraLimits) {
    struct Case {
        int length;
        float cameraMax, farEnd;
    };
    // The camera stops short of the far end by a distance that differs with the length (6, 5, 6
    // and 3.5 units), so both values are listed.
    for (Case c : {Case{0, 3, 9}, Case{1, 16.5f, 21.5f}, Case{2, 28, 34}, Case{3, 62.5f, 66}}) {
        CustomLevelManager::levelLength = c.length;
        OpenEditor();
        auto* gm = scene->FindObjectOfType<GameManager>();
        EXPECT_FLOAT_EQ(gm->transform()->position().x, c.farEnd) << c.length;
        auto* bc = Camera::main()->GetComponent<CameraController>();
        // 1000 lies beyond every limit, so the position read back is the clamp itself: 16.5 for
        // length 1. The left limit is -1 for all four lengths.
        bc->MoveTo(1000);
        EXPECT_FLOAT_EQ(Camera::main()->transform()->position().x, c.cameraMax) << c.length;
        bc->MoveTo(-1000);
        EXPECT_FLOAT_EQ(Camera::main()->transform()->position().x, -1) << c.length;
        // The enemy comes in beyond the far end.
        EXPECT_FLOAT_EQ(scene->Find(EditorObjects::EnemySpawner)->transform()->position().x, c.farEnd);
    }
}

TEST_F(EditorFlowTest, OnlyTheLevelsGroundSetAndWeatherAreShown) {
    struct Case {
        int mapType, length, weather;
    };
    // The four cases use each map type and each length once. Weather counts from 1 in the list of
    // objects: 4 shows index 3, while 0 gives index -1, which matches none, so all four must be
    // hidden.
    for (Case c : {Case{0, 0, 0}, Case{1, 3, 3}, Case{3, 2, 1}, Case{2, 1, 4}}) {
        CustomLevelManager::levelMapType = c.mapType;
        CustomLevelManager::levelLength = c.length;
        CustomLevelManager::levelWeather = c.weather;
        CustomLevelManager* editor = OpenEditor();
        ASSERT_EQ(editor->mapTypes.size(), 4u);
        int shown = 0;
        for (int m = 0; m < 4; ++m) {
            // Asserted before indexing, so a short list ends the test instead of being read past
            // its end.
            ASSERT_EQ(editor->mapTypes[size_t(m)].mapLengths.size(), 4u);
            for (int l = 0; l < 4; ++l) {
                const bool on = editor->mapTypes[size_t(m)].mapLengths[size_t(l)]->activeSelf();
                shown += on;
                EXPECT_EQ(on, m == c.mapType && l == c.length) << m << " " << l;
            }
        }
        EXPECT_EQ(shown, 1);
        ASSERT_EQ(editor->weatherTypes.size(), 4u);
        for (int w = 0; w < 4; ++w)
            EXPECT_EQ(editor->weatherTypes[size_t(w)]->activeSelf(), w == c.weather - 1) << c.weather;
    }
}

TEST_F(EditorFlowTest, EnablingTheIncludeTogglesResetsThemButTheRiflemen) {
    for (int riflemen : {0, 1}) {
        // The other six start at 1, so the zeros expected after the load prove a reset. Element 0
        // is tried with both values because it has to keep whichever it had.
        CustomLevelManager::unitsAndFireSupportInclude = {riflemen, 1, 1, 1, 1, 1, 1};
        scene = SceneManager::LoadSceneImmediate(Scenes::EditorOptions);
        Step();
        std::array<int, kUnitKindCount> expected = {riflemen, 0, 0, 0, 0, 0, 0};
        EXPECT_EQ(CustomLevelManager::unitsAndFireSupportInclude, expected);
        EXPECT_EQ(Shown(Option("Unit3")), SpriteNamed("ui/button_disabled"));
        EXPECT_EQ(Shown(Option("Unit0")), SpriteNamed(riflemen ? "ui/button" : "ui/button_disabled"));
    }
    // Toggling twice restores the element and the picture.
    ButtonID* tanks = Option("Unit4");
    // Works in the scene left open by the loop's last pass, where element 4 was just reset to 0.
    // The first click therefore gives 1 and the second 0.
    tanks->ButtonClicked();
    EXPECT_EQ(CustomLevelManager::unitsAndFireSupportInclude[4], 1);
    EXPECT_EQ(Shown(tanks), SpriteNamed("ui/button"));
    tanks->ButtonClicked();
    EXPECT_EQ(CustomLevelManager::unitsAndFireSupportInclude[4], 0);
    EXPECT_EQ(Shown(tanks), SpriteNamed("ui/button_disabled"));
}

TEST_F(EditorFlowTest, RadioButtonsSetTheirGroupsSettingAndShowTheChoice) {
    CustomLevelManager::levelWeather = 2;  // left from an earlier level: shown, not hidden behind Sunny
    scene = SceneManager::LoadSceneImmediate(Scenes::EditorOptions);
    Step();
    EXPECT_EQ(Shown(Option("Weather2")), SpriteNamed("ui/button"));
    EXPECT_EQ(Shown(Option("Weather0")), SpriteNamed("ui/button_disabled"));
    // The pointer leads to the static setting itself, so one loop can check three different
    // groups.
    struct Case {
        const char* button;
        int* setting;
        int value;
    };
    for (Case c : {Case{"Difficulty3", &CustomLevelManager::levelDifficulty, 3},
                   Case{"Length1", &CustomLevelManager::levelLength, 1},
                   Case{"Weather4", &CustomLevelManager::levelWeather, 4}}) {
        // Clicks the Button component rather than calling ButtonClicked directly, so the link
        // between the two is tested as well.
        scene->Find(c.button)->GetComponent<Button>()->Click();
        EXPECT_EQ(*c.setting, c.value) << c.button;
        ButtonID* b = Option(c.button);
        for (const Ref<GameObject>& other : b->radioButtons)
            EXPECT_EQ(other->GetComponent<Image>()->sprite,
                      SpriteNamed(other.get() == b->gameObject() ? "ui/button" : "ui/button_disabled"))
                << other->name;
    }
}

TEST_F(EditorFlowTest, TheMoneyFieldTakesWholeNumbersAndAnEmptyOneBecomesAHundred) {
    CustomLevelManager::levelStartMoney = 40;
    scene = SceneManager::LoadSceneImmediate(Scenes::EditorOptions);
    Step();
    auto* field = scene->Find(EditorObjects::StartMoneyField)->GetComponent<InputField>();
    EXPECT_EQ(field->text, "40");
    field->SetText("");
    EXPECT_EQ(CustomLevelManager::levelStartMoney, 40);  // an empty field changes nothing
    // Appended to an empty field, "3x5" loses its letter and leaves "35", which reaches the
    // setting at once.
    field->Append("3x5");
    EXPECT_EQ(field->text, "35");
    EXPECT_EQ(CustomLevelManager::levelStartMoney, 35);
    field->SetText("");
    // This stored level and the game type of 1 below are there to be undone: the key must be gone
    // and the type 0 after the click. The field is empty while the setting still holds 35, so the
    // 100 must come from the click too.
    PlayerPrefs::SetString("TempSave", "0*0*1*0*1*0*0*0*0*0*0*0*0*0*#");
    CustomLevelManager::levelCreativeGameType = 1;
    scene->Find("CreateLevelButton")->GetComponent<Button>()->Click();
    EXPECT_EQ(field->text, "100");
    EXPECT_EQ(CustomLevelManager::levelStartMoney, 100);
    EXPECT_EQ(CustomLevelManager::levelCreativeGameType, 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("TempSave"));  // a new level starts empty
    // The field is read before this step, while its scene is still there; the editor battlefield
    // must be active once the frame has run.
    Step();
    EXPECT_EQ(SceneManager::activeSceneIndex(), Scenes::EditorBattlefield);
}

TEST_F(EditorFlowTest, TheEditorsPauseMenuStopsTimeAndPlayAndTheSoundSwitchIsStored) {
    CustomLevelManager* editor = OpenEditor();
    EXPECT_FALSE(editor->pauseMenu->activeSelf());
    editor->PauseButtonClicked();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(editor->pauseMenu->activeSelf());
    EXPECT_TRUE(editor->pauseMenuButtonClicked);
    EXPECT_FALSE(editor->playButton->interactable);
    editor->ResumeButtonClicked();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(editor->pauseMenu->activeSelf());
    EXPECT_FALSE(editor->pauseMenuButtonClicked);
    EXPECT_TRUE(editor->playButton->interactable);

    for (int muted : {1, 0}) {
        editor->SoundButtonClicked();
        // The default of -1 is neither answer, so a switch that stored nothing would fail in both
        // rounds.
        EXPECT_EQ(PlayerPrefs::GetInt("soundMuted", -1), muted);
        EXPECT_EQ(AudioListener::volume(), muted ? 0.0f : 1.0f);
        EXPECT_EQ(editor->SoundButton->sprite, SpriteNamed(muted ? "ui/icon/sound_off" : "ui/icon/sound_on"));
    }
}

TEST_F(EditorFlowTest, TheDifficultyTableGrowsHarderFromEasyToInsane) {
    // The 25 soldier slots are five armies of five kinds, army first. Country 2 owns slots 10 to
    // 14, where i / 5 is 2, and the rest must be empty.
    CustomLevelManager::levelEnemyCountry = 2;
    OpenEditor();
    auto* spawner = scene->FindObjectOfType<CustomLevelEnemyGameHandler>();
    ASSERT_NE(spawner, nullptr);
    ASSERT_EQ(spawner->levelDifficulty.size(), 4u);
    const char* names[] = {"Easy", "Medium", "Hard", "Insane"};
    for (size_t d = 0; d < 4; ++d) {
        const auto& r = spawner->levelDifficulty[d];
        EXPECT_EQ(r.levelDifficulty, names[d]);
        ASSERT_EQ(r.timeBeforeFirstSpawn.size(), 5u);
        ASSERT_EQ(r.spawnRate.size(), 5u);
        ASSERT_EQ(r.soldiersToSpawnPerWaveMin.size(), 5u);
        ASSERT_EQ(r.soldiersToSpawnPerWaveMax.size(), 5u);
        ASSERT_EQ(r.enemySoldiers.size(), 25u);
        // The level's army is there, kinds 0 to 4, and nobody else's.
        for (size_t i = 0; i < 25; ++i)
            EXPECT_EQ(bool(r.enemySoldiers[i]), i / 5 == 2) << names[d] << " " << i;
        for (size_t k = 0; k < 5; ++k) {
            // Every wave sends somebody, and a pause follows it.
            EXPECT_GE(r.soldiersToSpawnPerWaveMin[k], 1);
            EXPECT_GT(r.soldiersToSpawnPerWaveMax[k], r.soldiersToSpawnPerWaveMin[k]);
            EXPECT_GT(r.spawnRate[k], 0);
            // The first row has no easier one to compare with, and d - 1 would wrap around on an
            // unsigned index.
            if (d == 0) continue;
            // Each step comes sooner, more often and in larger waves, never the other way.
            const auto& easier = spawner->levelDifficulty[d - 1];
            EXPECT_LT(r.timeBeforeFirstSpawn[k], easier.timeBeforeFirstSpawn[k]) << names[d] << " kind " << k;
            // spawnRate is compared as a waiting time, so smaller is harder. Both times must
            // shrink strictly at each step, while the wave sizes may stay equal.
            EXPECT_LT(r.spawnRate[k], easier.spawnRate[k]) << names[d] << " kind " << k;
            EXPECT_GE(r.soldiersToSpawnPerWaveMin[k], easier.soldiersToSpawnPerWaveMin[k]);
            EXPECT_GE(r.soldiersToSpawnPerWaveMax[k], easier.soldiersToSpawnPerWaveMax[k]);
        }
    }
}

}  // namespace
