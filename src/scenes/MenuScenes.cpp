// The menu scenes, each built from its layout with a MenuScript that opens scenes, keeps the campaign
// unlock keys and switches sound and music.
#include "scenes/MenuScenes.h"

#include <memory>
#include <string>

#include "menus/CampaignProgress.h"
#include "menus/LanguageScreen.h"
#include "menus/LanguageTable.h"
#include "menus/LevelUnlockedChecker.h"
#include "menus/LoadingScreen.h"
#include "menus/MenuScript.h"
#include "menus/SettingsScreen.h"
#include "menus/SocialMediaPopupManager.h"
#include "platform/Assets.h"
#include "platform/SceneManager.h"
#include "scenes/AccountScreens.h"
#include "scenes/AppControl.h"
#include "scenes/BattleScene.h"
#include "scenes/LevelDesc.h"
#include "scenes/MenuBattle.h"
#include "scenes/SaveLoadDialogs.h"
#include "scenes/SceneAudio.h"
#include "scenes/ScreenKit.h"
#include "stats/GameStatistics.h"
#include "units/AudioManager.h"

namespace {
// The campaign, level, settings and interim screens pass this to BuildBackdrop; the main menu has
// BuildMenuBattle behind it instead and doesn't read it.
constexpr MapType kMenuMapType = MapType::Mud;  // behind the menus

// The script, and the sound banks it plays through, go on one new object. Callers reach that
// object again with ms->gameObject() to put their own components beside the script, so call this
// once per scene, before binding handlers to it.
MenuScript* MenuController(Scene& s) {
    GameObject* g = s.CreateObject("MenuController");
    MenuScript* ms = g->AddComponent<MenuScript>();
    ms->audioManager = AddSoundBanks(s, g);
    AddBackgroundMusic(s);
    return ms;
}

// Binds a handler with a whole-number argument to a member of the menu script.
void BindInt(ScreenBindings& b, const char* name, MenuScript* ms, void (MenuScript::*m)(int)) {
    Ref<MenuScript> ref(ms);
    // The member pointer is fixed when the binding is made, but the script is looked up through
    // the Ref at the click, so a click that finds the script gone does nothing.
    b.On(name, std::function<void(int)>([ref, m](int i) {
             if (ref) (ref.get()->*m)(i);
         }));
}

// The bindings every menu screen starts from: opening a scene with the click.
ScreenBindings MenuBindings(MenuScript* ms) {
    // Returned by value, so what a screen adds to its bindings stays its own. Handlers and values
    // have to be added before the bindings go to ui::BuildScreen.
    ScreenBindings b = ui::ScreenKit();
    BindInt(b, "ButtonClicked", ms, &MenuScript::ButtonClicked);
    return b;
}

// Opening a scene with the analytics event of the button, for the screens whose buttons are counted.
void BindTracked(ScreenBindings& b, MenuScript* ms) {
    Ref<MenuScript> ref(ms);
    // The analytics event is recorded before the scene is asked for, with the same index for both;
    // when the script is gone neither happens.
    b.On("TrackedButtonClicked", std::function<void(int)>([ref](int i) {
             if (!ref) return;
             ref->AnalyticsTrackerButtonClick(i);
             ref->ButtonClicked(i);
         }));
}
}  // namespace

void BuildMainMenu(Scene& s) {
    // The returned manager is dropped on purpose: it is null while MenuBattle::enabled is off, and
    // nothing below depends on it.
    BuildMenuBattle(s);
    MenuScript* ms = MenuController(s);
    GameObject* controller = ms->gameObject();
    GameStatistics* gs = controller->AddComponent<GameStatistics>();
    SocialMediaPopupManager* social = controller->AddComponent<SocialMediaPopupManager>();

    ScreenBindings b = MenuBindings(ms);
    BindTracked(b, ms);
    Ref<MenuScript> msRef(ms);
    // CreativeOpenScene runs before the scene is opened, and the click is counted under
    // Scenes::EditorFirst, the same index that is then opened. The handler takes no argument, so
    // the layout need not know that index.
    b.On("NewCustomLevel", std::function<void()>([msRef] {
             if (!msRef) return;
             msRef->CreativeOpenScene();
             msRef->AnalyticsTrackerButtonClick(Scenes::EditorFirst);
             msRef->ButtonClicked(Scenes::EditorFirst);
         }));
    ui::BindMethods<MenuScript>(b, ms,
                                {{"OpenLinkBrassveil", &MenuScript::OpenLinkBrassveil},
                                 {"CloseBrassveilPopup", &MenuScript::CloseBrassveilPopup}});
    Ref<SocialMediaPopupManager> socialRef(social);
    // The two references are tested separately, so the link still opens when the popup's manager
    // is gone, and the manager still hears of the click when the script is gone.
    b.On("FollowSocialMedia",
         std::function<void(const std::string&)>([msRef, socialRef](const std::string& l) {
             if (socialRef) socialRef->SocialMediaButtonClicked();
             if (msRef) msRef->ClickSocialMedia(l);
         }));
    ui::BindMethods<SocialMediaPopupManager>(
        b, social, {{"CloseSocialMediaPopup", &SocialMediaPopupManager::ClosePopup}});
    Ref<GameStatistics> gsRef(gs);
    // statisticsPanel is still unset here and is filled in at the end of this function, so the
    // handler reads it through the component at the click instead of capturing it. The panel is
    // switched on before its figures are written.
    b.On("ShowStatistics", std::function<void()>([gsRef] {
             if (!gsRef || !gsRef->statisticsPanel) return;
             gsRef->statisticsPanel->SetActive(true);
             gsRef->DisplayStatistics();
         }));
    b.On("CloseStatistics", std::function<void()>([gsRef] {
             if (gsRef && gsRef->statisticsPanel) gsRef->statisticsPanel->SetActive(false);
         }));
    b.On("Quit", std::function<void()>([] { RequestQuit(); }));
    // The back key asks before the game closes; the question is a popup of its own.
    auto question = std::make_shared<Ref<GameObject>>();
    // The popup doesn't exist yet. The lambda copies the shared pointer, not the Ref inside it, so
    // it sees the object stored in *question after quit_confirm is built; a copied Ref would stay
    // empty. Until then the call does nothing.
    auto askQuit = [question](bool shown) {
        if (*question) (*question)->SetActive(shown);
    };
    // Where quitting isn't available this passes false, so the back key leaves the question
    // hidden.
    b.OnBack("AskQuit", [askQuit] { askQuit(QuitAvailable()); });
    b.On("KeepPlaying", std::function<void()>([askQuit] { askQuit(false); }));
    auto savedLevels = std::make_shared<Ref<GameObject>>();
    // Same arrangement as the quit question: the opener is bound now, and BuildSavedLevelsMenu is
    // handed the same shared holder further down.
    BindSavedLevelsOpener(b, savedLevels);
    Ref<MenuScript> chooser(ms);
    // The menu is opened again after a language is chosen, so that every label of it is created again in it.
    LanguageScreen::Bind(b, std::function<void(int)>([chooser](int language) {
                             if (!chooser) return;
                             chooser->LanguageSelectionClick(language);
                             chooser->ButtonClicked(Scenes::MainMenu);
                         }));
    Screen menu = ui::BuildScreen(s, nullptr, "main_menu", b);
    // The button is looked up just where quitting isn't available, and then hidden; otherwise the
    // pointer is null and the button stays as the layout has it.
    if (GameObject* quitButton = QuitAvailable() ? nullptr : menu.Find("QuitButton"))
        quitButton->SetActive(false);
    // Parent of the language, saved-levels, prompt and quit screens, which are built after the
    // menu itself. It is null when the canvas is missing.
    GameObject* menuCanvas = menu.Require("MenuCanvas");
    Transform* popups = menuCanvas ? menuCanvas->transform() : nullptr;
    LanguageScreen::AttachFlag(menu.Require("LanguageFlagButton"));
    LanguageScreen::Build(s, popups, b);
    BuildSavedLevelsMenu(s, popups, controller, savedLevels);
    GameObject* mainCanvas = menu.Require("Canvas");
    BuildAccountScreens(s, mainCanvas ? mainCanvas->transform() : nullptr, popups);
    Screen prompts = ui::BuildScreen(s, popups, "prompts", b);
    Screen quit = ui::BuildScreen(s, popups, "quit_confirm", b);
    *question = quit.Require(MenuObjects::QuitConfirm);
    // Has to follow the last screen built from b: the popups share these bindings with the menu,
    // so an earlier report would name handlers that just a popup uses.
    ui::ReportUnusedHandlers(b, "main_menu");
    // The components were added before any screen existed because the handlers needed them; their
    // object fields can be filled only now that the layouts are built.
    ms->_popupBrassveil = prompts.Require(MenuObjects::PopupBrassveil);
    social->_socialMediaPopup = prompts.Require(MenuObjects::SocialMediaPopup);
    gs->statisticsPanel = menu.Require(MenuObjects::StatisticsPanel);
    gs->moneySpentTextUI = menu.Require<Text>("TotalMoneySpentText");
    gs->timePlayedTextUI = menu.Require<Text>("TotalTimePlayedText");
    gs->unitsTextUI = menu.Require<Text>("TotalUnitsText");
    gs->unitsKilledTextUI = menu.Require<Text>("TotalUnitsKilledText");
    gs->unitsLostTextUI = menu.Require<Text>("TotalUnitsLostText");
}

void BuildCampaignSelection(Scene& s) {
    BuildBackdrop(s, kMenuMapType);
    MenuScript* ms = MenuController(s);
    ScreenBindings b = MenuBindings(ms);
    BindTracked(b, ms);
    // The locked face of each campaign says which level of the campaign before opens it.
    for (const CampaignInfo& c : kCampaigns)
        if (c.unlockKey)
            b.AddValue(std::string(c.name) + "UnlockLevel",
                       std::to_string(CampaignProgress::UnlockingLevel(c)));
    Screen screen = ui::BuildScreen(s, nullptr, "campaigns", b);
    ui::ReportUnusedHandlers(b, "campaigns");
    // Each row pairs two member pointers of MenuScript with the names of the objects they should
    // point to, so a new campaign's faces are wired by adding a row to that table, not code here.
    for (const MenuScript::CampaignButtonFields& f : MenuScript::CampaignButtons()) {
        ms->*f.unlocked = screen.Require(f.unlockedName);
        ms->*f.locked = screen.Require(f.lockedName);
    }
}

void BuildLevelSelection(Scene& s, const CampaignInfo& c) {
    BuildBackdrop(s, kMenuMapType);
    MenuScript* ms = MenuController(s);
    GameObject* controller = ms->gameObject();
    ScreenBindings b = MenuBindings(ms);
    Screen screen = ui::BuildScreen(s, nullptr, "level_select", b);
    ui::ReportUnusedHandlers(b, "level_select");
    // Switches on the title named after this campaign, for instance "FrenchLevelSelectionTitle";
    // the other titles are left as the layout has them.
    if (GameObject* title = screen.Require(std::string(c.name) + "LevelSelectionTitle"))
        title->SetActive(true);

    // Stays null when the layout has no loading panel; the level buttons are still made, but their
    // clicks then do nothing.
    LoadingScreen* loading = nullptr;
    if (GameObject* panel = screen.Require(MenuObjects::LoadingScreen)) {
        loading = panel->AddComponent<LoadingScreen>();
        loading->loadingBar = screen.Require<Image>(MenuObjects::LoadingBar);
        if (loading->loadingBar) {
            loading->loadingBar->type = Image::Type::Filled;
            loading->loadingBar->fillMethod = Image::FillMethod::Horizontal;
        }
    }

    auto* checker = controller->AddComponent<LevelUnlockedChecker>();
    checker->blackAndWhite = SpriteNamed("ui/button_disabled");
    // Held as a std::string so that the comparisons below go by text. At most one flag becomes
    // true, and a campaign with another name leaves all eight false.
    const std::string name = c.name;
    checker->isBritishCampaign = name == "British";
    checker->isGermanCampaign = name == "German";
    checker->isFrenchCampaign = name == "French";
    checker->isRussianCampaign = name == "Russian";
    checker->isOttomanCampaign = name == "Ottoman";
    checker->isAustriaHungaryCampaign = name == "AustriaHungary";
    checker->isUSACampaign = name == "USA";
    checker->isChristmasCampaign = name == "Christmas";

    GameObject* grid = screen.Require(MenuObjects::LevelButtons);
    if (!grid) return;
    Ref<LoadingScreen> loadingRef(loading);
    // lastLevel is included. Objects are numbered from 0 and labels from 1: with firstLevel 10,
    // scene 12 gives k = 2, the object "LevelButton2" and the label "3".
    for (int scene = c.firstLevel; scene <= c.lastLevel; ++scene) {
        int k = scene - c.firstLevel;
        // Fresh bindings for each copy, since its number and name differ. LevelForScene gives a
        // description even for a scene the data doesn't list.
        ScreenBindings item = ui::ScreenKit();
        item.AddValue("level", std::to_string(k + 1))
            .AddValue("levelName", LanguageTable::Translate(LevelForScene(scene).name));
        Screen copy =
            screen.Instantiate(s, "LevelButton", grid->transform(), item, "LevelButton" + std::to_string(k));
        Button* button = copy.Require<Button>("LevelButton" + std::to_string(k));
        if (!button) continue;
        // The scene index is captured by value, because the loop variable is gone by the time of
        // the click.
        button->AddListener([loadingRef, scene] {
            if (loadingRef) loadingRef->LoadLevel(scene);
        });
        // Both lists grow together, and a copy without a button was skipped before either, so the
        // same index means the same level in both.
        checker->levelButtons.push_back(button);
        checker->levelWonMarks.push_back(copy.Require("WonMark"));
    }
}

void BuildSettings(Scene& s) {
    BuildBackdrop(s, kMenuMapType);
    MenuScript* ms = MenuController(s);
    auto* settings = ms->gameObject()->AddComponent<SettingsScreen>();
    ScreenBindings b = MenuBindings(ms);
    ui::BindMethods<MenuScript>(b, ms,
                                {{"SoundButtonClicked", &MenuScript::SoundButtonClicked},
                                 {"MusicButtonClicked", &MenuScript::MusicButtonClicked}});
    ui::BindMethods<SettingsScreen>(b, settings,
                                    {{"ToggleFullscreen", &SettingsScreen::ToggleFullscreen},
                                     {"ToggleColourBlindSides", &SettingsScreen::ToggleColourBlindSides},
                                     {"UiScaleDown", &SettingsScreen::UiScaleDown},
                                     {"UiScaleUp", &SettingsScreen::UiScaleUp}});
    Ref<MenuScript> ref(ms);
    // Texts are chosen when a screen is built, so the screen is built again in the new language.
    b.On("ChooseLanguage", std::function<void(int)>([ref](int language) {
             if (!ref) return;
             ref->LanguageSelectionClick(language);
             ref->ButtonClicked(Scenes::Settings);
         }));
    Screen screen = ui::BuildScreen(s, nullptr, "settings", b);
    ui::ReportUnusedHandlers(b, "settings");
    LanguageScreen::AttachMarks(screen,
                                {"LanguageEnglishButton", "LanguageRussianButton", "LanguageFrenchButton",
                                 "LanguageSpanishButton", "LanguageChineseButton"});
    ms->soundButtonImg = screen.Require<Image>("SoundButtonImg");
    ms->musicButtonImg = screen.Require<Image>("MusicButtonImg");
    // The order fixes the positions: 0 sound on, 1 sound off, 2 music on, 3 music off. A sprite
    // put in between would shift those after it.
    for (const char* sprite :
         {"ui/icon/sound_on", "ui/icon/sound_off", "ui/icon/music_on", "ui/icon/music_off"})
        ms->soundAndMusicButtonSprites.push_back(SpriteNamed(sprite));
    settings->fullscreenOn = screen.Require("FullscreenOn");
    settings->fullscreenOff = screen.Require("FullscreenOff");
    settings->colourBlindOn = screen.Require("ColourBlindOn");
    settings->colourBlindOff = screen.Require("ColourBlindOff");
    settings->uiScaleText = screen.Require<Text>("UiScaleText");
}

void BuildInterimScreen(Scene& s, const std::string& title, const std::string& subtitle) {
    BuildBackdrop(s, kMenuMapType);
    MenuScript* ms = MenuController(s);
    ScreenBindings b = MenuBindings(ms);
    // Both texts are translated here, before the build, so callers pass the untranslated ones.
    b.AddValue("title", LanguageTable::Translate(title))
        .AddValue("subtitle", LanguageTable::Translate(subtitle));
    ui::BuildScreen(s, nullptr, "interim", b);
    ui::ReportUnusedHandlers(b, "interim");
}
