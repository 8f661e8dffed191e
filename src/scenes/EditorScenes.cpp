// The level editor's scenes: the set-up screens with their option buttons, and the editor battlefield:
// the battle builder's scene plus the design canvas, the editor's pause menu, the save manager and the
// custom-level enemy, wired to the editor controller.
#include "scenes/EditorScenes.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "battle/Vocabulary.h"
#include "editor/ButtonID.h"
#include "editor/CreativeMoneyUI.h"
#include "editor/CustomLevelEnemyGameHandler.h"
#include "editor/CustomLevelManager.h"
#include "editor/SaveLoadManager.h"
#include "menus/MenuScript.h"
#include "online/UploadLevelUI.h"
#include "platform/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/BattleScene.h"
#include "scenes/BuyBar.h"
#include "scenes/EditorEnemyTable.h"
#include "scenes/EditorPlacement.h"
#include "scenes/EditorTemplates.h"
#include "scenes/LevelDesc.h"
#include "scenes/SaveLoadDialogs.h"
#include "scenes/SceneAudio.h"
#include "scenes/ScreenKit.h"
#include "scenes/UnitTemplates.h"
#include "scenes/UploadLevelScreen.h"
#include "units/AudioManager.h"

namespace {
constexpr int kMoneyFieldLimit = 6;                  // characters: funds up to 999999
constexpr Color kChosenTint{1.0f, 0.82f, 0.36f, 1};  // a chosen flag or map type on the first screen

const char* const kUnitKindWords[kUnitKindCount] = {
    "Rifleman", "Assault", "Machinegunner", "Special", "Tank", "Artillery", "Gas"};

// The pictures of the option buttons: an option that is chosen, or a kind that takes part, looks like a
// button; the others are greyed. The same for every player country.
std::vector<Sprite> ByCountry(const char* sprite) {
    return std::vector<Sprite>(size_t(kPlayerCountryCount), SpriteNamed(sprite));
}

struct SetupScene {
    MenuScript* menu = nullptr;
    ScreenBindings bindings;
};

// What both set-up screens share: the menu backdrop, the menu script with the sounds and music, and
// opening a scene with the menus' click.
SetupScene SetupBase(Scene& s) {
    BuildBackdrop(s, MapType::Mud);
    GameObject* controller = s.CreateObject("MenuController");
    SetupScene out;
    out.menu = controller->AddComponent<MenuScript>();
    out.menu->audioManager = AddSoundBanks(s, controller);
    AddBackgroundMusic(s);
    out.bindings = ui::ScreenKit();
    Ref<MenuScript> menu(out.menu);
    out.bindings.On("ButtonClicked", std::function<void(int)>([menu](int scene) {
                        if (menu) menu->ButtonClicked(scene);
                    }));
    return out;
}

// The chosen button of a row shows the tint, the others none.
void Highlight(const std::vector<Ref<Button>>& row, int chosen) {
    for (size_t i = 0; i < row.size(); ++i)
        if (row[i]) row[i]->normalColor = int(i) == chosen ? kChosenTint : Color::white();
}

std::vector<Ref<Button>> Row(Screen& screen, const std::string& prefix, int count) {
    std::vector<Ref<Button>> out;
    for (int i = 0; i < count; ++i) out.emplace_back(screen.Require<Button>(prefix + std::to_string(i)));
    return out;
}

// A selector of the first screen: the menu script sets the setting; the row shows which is chosen.
void BindSelector(ScreenBindings& b, const char* handler, MenuScript* menu, void (MenuScript::*select)(int),
                  const int& setting, std::shared_ptr<std::vector<Ref<Button>>> row) {
    Ref<MenuScript> ref(menu);
    b.On(handler, std::function<void(int)>([ref, select, &setting, row](int id) {
             if (ref) (ref.get()->*select)(id);
             Highlight(*row, setting);
         }));
}

// One radio group of option buttons on the second screen.
std::vector<ButtonID*> RadioGroup(Screen& screen, const std::string& prefix, int count, const char* setting) {
    std::vector<ButtonID*> group;
    RefList<GameObject> objects;
    for (int i = 0; i < count; ++i) {
        GameObject* g = screen.Require(prefix + std::to_string(i));
        objects.emplace_back(g);
        group.push_back(g ? g->AddComponent<ButtonID>() : nullptr);
    }
    for (int i = 0; i < count; ++i) {
        ButtonID* b = group[size_t(i)];
        if (!b) continue;
        b->buttonID = i;
        b->unitNameSaved = setting;
        b->ButtonSpriteUnselected = ByCountry("ui/button_disabled");
        b->ButtonSpriteSelected = ByCountry("ui/button");
        b->radioButtons = objects;
        b->defaultSelectedButton = objects[0];
        b->defaultSelectedSprite = ByCountry("ui/button");
    }
    return group;
}

void BindRadioGroup(ScreenBindings& b, const char* handler,
                    std::shared_ptr<std::vector<Ref<ButtonID>>> group) {
    b.On(handler, std::function<void(int)>([group](int index) {
             for (const Ref<ButtonID>& button : *group)
                 if (button && button->buttonID == index) {
                     button->RadioButtonClicked(index);
                     return;
                 }
         }));
}
}  // namespace

void BuildEditorSetup(Scene& s) {
    SetupScene base = SetupBase(s);
    ScreenBindings& b = base.bindings;
    auto players = std::make_shared<std::vector<Ref<Button>>>();
    auto enemies = std::make_shared<std::vector<Ref<Button>>>();
    auto maps = std::make_shared<std::vector<Ref<Button>>>();
    BindSelector(b, "CreativeSelectPlayerCountry", base.menu, &MenuScript::CreativeSelectPlayerCountry,
                 CustomLevelManager::levelPlayerCountry, players);
    BindSelector(b, "CreativeSelectEnemyCountry", base.menu, &MenuScript::CreativeSelectEnemyCountry,
                 CustomLevelManager::levelEnemyCountry, enemies);
    BindSelector(b, "CreativeSelectMapType", base.menu, &MenuScript::CreativeSelectMapType,
                 CustomLevelManager::levelMapType, maps);
    Screen screen = ui::BuildScreen(s, nullptr, "editor_setup", b);
    ui::ReportUnusedHandlers(b, "editor_setup");
    *players = Row(screen, "PlayerCountry", kPlayerCountryCount);
    *enemies = Row(screen, "EnemyCountry", kEnemyCountryCount);
    *maps = Row(screen, "MapType", kMapTypeCount);
    Highlight(*players, CustomLevelManager::levelPlayerCountry);
    Highlight(*enemies, CustomLevelManager::levelEnemyCountry);
    Highlight(*maps, CustomLevelManager::levelMapType);
}

void BuildEditorOptions(Scene& s) {
    SetupScene base = SetupBase(s);
    ScreenBindings& b = base.bindings;
    auto difficulty = std::make_shared<std::vector<Ref<ButtonID>>>();
    auto length = std::make_shared<std::vector<Ref<ButtonID>>>();
    auto weather = std::make_shared<std::vector<Ref<ButtonID>>>();
    auto units = std::make_shared<std::vector<Ref<ButtonID>>>();
    BindRadioGroup(b, "DifficultyButtonClicked", difficulty);
    BindRadioGroup(b, "LengthButtonClicked", length);
    BindRadioGroup(b, "WeatherButtonClicked", weather);
    b.On("UnitButtonClicked", std::function<void(int)>([units](int kind) {
             if (kind >= 0 && size_t(kind) < units->size() && (*units)[size_t(kind)])
                 (*units)[size_t(kind)]->ButtonClicked();
         }));
    Ref<MenuScript> menu(base.menu);
    // A new level: the money as typed (an empty field is 100), no temporary level to come back to.
    b.On("CreativeOpenScene", std::function<void()>([menu] {
             if (!menu) return;
             menu->CreativeOpenScene();
             menu->ButtonClicked(Scenes::EditorBattlefield);
         }));
    Screen screen = ui::BuildScreen(s, nullptr, "editor_setup_options", b);
    ui::ReportUnusedHandlers(b, "editor_setup_options");

    for (ButtonID* g : RadioGroup(screen, "Difficulty", kDifficultyCount, "difficulty"))
        difficulty->emplace_back(g);
    for (ButtonID* g : RadioGroup(screen, "Length", kLevelLengthCount, "mapLength")) length->emplace_back(g);
    for (ButtonID* g : RadioGroup(screen, "Weather", kWeatherCount, "weather")) weather->emplace_back(g);
    GameObject* firstUnit = screen.Require("Unit0");
    for (int k = 0; k < kUnitKindCount; ++k) {
        GameObject* g = screen.Require("Unit" + std::to_string(k));
        ButtonID* t = g ? g->AddComponent<ButtonID>() : nullptr;
        units->emplace_back(t);
        if (!t) continue;
        t->buttonID = k;
        t->unitNameSaved = kUnitKindWords[k];
        t->ButtonSpriteUnselected = ByCountry("ui/button_disabled");
        t->ButtonSpriteSelected = ByCountry("ui/button");
        t->defaultSelectedButton = firstUnit;
        t->defaultSelectedSprite = ByCountry("ui/button");
    }

    if (auto* field = screen.Require<InputField>(EditorObjects::StartMoneyField)) {
        field->contentType = InputField::ContentType::IntegerNumber;
        field->characterLimit = kMoneyFieldLimit;
        auto* ui = field->gameObject()->AddComponent<CreativeMoneyUI>();
        ui->_inputFieldMoney = field;
        base.menu->inputField = field;
        Ref<CreativeMoneyUI> ref(ui);
        field->onValueChanged.push_back([ref](const std::string&) {
            if (ref) ref->SetCreativeMoney();
        });
    }
}

void BuildEditorBattlefieldUnits(Scene& s, UnitTemplates& lib, const LevelDesc& level,
                                 const std::string& enemyArmy) {
    CustomLevelManager::LengthLimits limits{};
    if (!CustomLevelManager::LimitsForLength(CustomLevelManager::levelLength, limits))
        CustomLevelManager::LimitsForLength(0, limits);
    GameObject* g = s.CreateObject(EditorObjects::EnemySpawner);
    g->transform()->SetPosition({limits.farEndX, 0, 0});
    auto* spawner = g->AddComponent<CustomLevelEnemyGameHandler>();
    // Only the level's enemy army is built: the spawner reads the country when the scene starts, and a
    // change applies only to the next scene.
    const int country = CustomLevelManager::levelEnemyCountry;
    RefList<GameObject> soldiers;
    soldiers.resize(size_t(kEnemyCountryCount * CustomLevelEnemyGameHandler::kKinds));
    if (country >= 0 && country < kEnemyCountryCount)
        for (int k = 0; k < CustomLevelEnemyGameHandler::kKinds; ++k)
            soldiers[size_t(country * CustomLevelEnemyGameHandler::kKinds + k)] =
                lib.Unit(Side::Enemy, enemyArmy, k);
    // The bunkers and bases the build menu places, for both armies of the level.
    for (Side side : {Side::Player, Side::Enemy}) {
        const std::string& army = side == Side::Enemy ? enemyArmy : level.playerArmy;
        EditorTemplates::Bunker(s, lib, side, army);
        EditorTemplates::Base(s, lib, side, army);
    }
    for (const EditorEnemyRecord& r : EditorEnemy()) {
        CustomLevelEnemyGameHandler::Difficulty d;
        d.levelDifficulty = r.levelDifficulty;
        d.enemySoldiers = soldiers;
        d.timeBeforeFirstSpawn.assign(r.timeBeforeFirstSpawn.begin(), r.timeBeforeFirstSpawn.end());
        d.spawnRate.assign(r.spawnRate.begin(), r.spawnRate.end());
        d.soldiersToSpawnPerWaveMin.assign(r.soldiersToSpawnPerWaveMin.begin(),
                                           r.soldiersToSpawnPerWaveMin.end());
        d.soldiersToSpawnPerWaveMax.assign(r.soldiersToSpawnPerWaveMax.begin(),
                                           r.soldiersToSpawnPerWaveMax.end());
        d.unitsName.assign(kUnitKindWords, kUnitKindWords + CustomLevelEnemyGameHandler::kKinds);
        spawner->levelDifficulty.push_back(std::move(d));
    }
}

void BuildEditorBattlefield(Scene& s) {
    // The controller and the design canvas come first: the battle builder puts its ground sets on the
    // controller and the build menu on the design canvas.
    auto* editor = s.CreateObject("CustomLevelManager")->AddComponent<CustomLevelManager>();
    editor->saveLoadManager = s.CreateObject("SaveLoadManager")->AddComponent<SaveLoadManager>();
    ScreenBindings b = ui::ScreenKit();
    ui::BindMethods<CustomLevelManager>(
        b, editor,
        {
            {"PlayButtonClicked", &CustomLevelManager::PlayButtonClicked},
            {"PauseButtonClicked", &CustomLevelManager::PauseButtonClicked},
            {"ResumeButtonClicked", &CustomLevelManager::ResumeButtonClicked},
            {"RestartButtonClicked", &CustomLevelManager::RestartButtonClicked},
            {"MainMenuButtonClicked", &CustomLevelManager::MainMenuButtonClicked},
            {"SoundButtonClicked", &CustomLevelManager::SoundButtonClicked},
        });
    auto exportMessage = std::make_shared<Ref<Text>>();
    BindLevelExport(b, exportMessage);
    auto uploadWindow = std::make_shared<Ref<GameObject>>();
    BindUploadLevelOpener(b, uploadWindow);
    Screen design = ui::BuildScreen(s, nullptr, "editor_design", b);
    GameObject* menus = design.Require(EditorObjects::DesignMenuCanvas);
    Screen pause = ui::BuildScreen(s, menus ? menus->transform() : nullptr, "editor_pause", b);
    ui::ReportUnusedHandlers(b, "the editor's screens");
    *exportMessage = pause.Require<Text>("EditorExportMessage");
    if (UploadLevelUI* upload = BuildUploadLevel(s, menus ? menus->transform() : nullptr))
        *uploadWindow = upload->gameObject();
    GameObject* saveLoadAnchor = design.Require("SaveLoadAnchor");
    BuildEditorSaveLoad(s, saveLoadAnchor ? saveLoadAnchor->transform() : nullptr,
                        menus ? menus->transform() : nullptr, editor->saveLoadManager);
    editor->designCanvas = design.Require(EditorObjects::DesignCanvas);
    editor->playButton = design.Require<Button>(EditorObjects::PlayButton);
    editor->pauseMenu = pause.Require(EditorObjects::PauseMenu);
    editor->SoundButton = pause.Require<Image>("EditorSoundIcon");
    editor->soundButtonNormal = SpriteNamed("ui/icon/sound_on");
    editor->soundButtonMuted = SpriteNamed("ui/icon/sound_off");

    BuildBattleScene(s, EditorBattlefieldLevel());
    editor->gameCanvas = s.Find(BattleObjects::Canvas);
    // The tour points at the build menu's button, which the battle builder has just made.
    BuildEditorTour(s, PlacementObjects::BuildMenuButton);

    // A placed trench's attack buttons show the player country's men, as its buy buttons do.
    editor->trenchAttackBtnImages.clear();
    for (int c = 0; c < kPlayerCountryCount; ++c) {
        CustomLevelManager::TrenchAttackBtnImages record;
        record.countryName = kPlayerArmyArt[size_t(c)];
        record.countryID = c;
        for (int cat = 0; cat < kAttackMenuCategoryCount; ++cat)
            record.attackBtnImages.push_back(
                BuyButtonFace(BuyFaceKind(kPlayerArmyArt[size_t(c)], cat), BuyFace::Normal));
        editor->trenchAttackBtnImages.push_back(std::move(record));
    }
}
