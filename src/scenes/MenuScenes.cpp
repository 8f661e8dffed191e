// The interim main menu (campaign battles, lifetime statistics, quit) and the plain placeholder screens.
#include "scenes/MenuScenes.h"

#include <memory>
#include <string>

#include "battle/Vocabulary.h"
#include "platform/SceneManager.h"
#include "scenes/AppControl.h"
#include "scenes/BattleScene.h"
#include "scenes/InterimMenu.h"
#include "scenes/SceneAudio.h"
#include "scenes/ScreenKit.h"
#include "stats/GameStatistics.h"
#include "units/AudioManager.h"

namespace {
constexpr MapType kMenuMapType = MapType::Mud;  // behind the menus

// Opening a scene from a menu plays the game sound as the menus do.
std::function<void(int)> Open(AudioManager* am) {
    Ref<AudioManager> ref(am);
    return [ref](int scene) {
        if (ref) ref->PlayGameAndUserInterfaceSounds(0);
        SceneManager::LoadScene(scene);
    };
}

GameObject* MenuController(Scene& s, AudioManager** am) {
    GameObject* g = s.CreateObject("MenuController");
    g->AddComponent<InterimMenu>();
    *am = AddSoundBanks(s, g);
    AddBackgroundMusic(s);
    return g;
}

ScreenBindings MenuBindings(AudioManager* am) {
    ScreenBindings b = ui::ScreenKit();
    b.On("ButtonClicked", Open(am));
    return b;
}
}  // namespace

void BuildMainMenu(Scene& s) {
    BuildBackdrop(s, kMenuMapType);
    AudioManager* am = nullptr;
    GameObject* controller = MenuController(s, &am);
    GameStatistics* gs = controller->AddComponent<GameStatistics>();

    ScreenBindings b = MenuBindings(am);
    Ref<GameStatistics> gsRef(gs);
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
    auto askQuit = [question](bool shown) {
        if (*question) (*question)->SetActive(shown);
    };
    b.OnBack("AskQuit", [askQuit] { askQuit(QuitAvailable()); });
    b.On("KeepPlaying", std::function<void()>([askQuit] { askQuit(false); }));
    Screen menu = ui::BuildScreen(s, nullptr, "main_menu", b);
    if (GameObject* quitButton = QuitAvailable() ? nullptr : menu.Find("QuitButton"))
        quitButton->SetActive(false);
    GameObject* menuCanvas = menu.Require("MenuCanvas");
    Screen quit = ui::BuildScreen(s, menuCanvas ? menuCanvas->transform() : nullptr, "quit_confirm", b);
    *question = quit.Require(MenuObjects::QuitConfirm);
    ui::ReportUnusedHandlers(b, "main_menu");
    gs->statisticsPanel = menu.Require(MenuObjects::StatisticsPanel);
    gs->moneySpentTextUI = menu.Require<Text>("TotalMoneySpentText");
    gs->timePlayedTextUI = menu.Require<Text>("TotalTimePlayedText");
    gs->unitsTextUI = menu.Require<Text>("TotalUnitsText");
    gs->unitsKilledTextUI = menu.Require<Text>("TotalUnitsKilledText");
    gs->unitsLostTextUI = menu.Require<Text>("TotalUnitsLostText");
}

void BuildInterimScreen(Scene& s, const std::string& title, const std::string& subtitle) {
    BuildBackdrop(s, kMenuMapType);
    AudioManager* am = nullptr;
    MenuController(s, &am);
    ScreenBindings b = MenuBindings(am);
    b.AddValue("title", title).AddValue("subtitle", subtitle);
    ui::BuildScreen(s, nullptr, "interim", b);
    ui::ReportUnusedHandlers(b, "interim");
}
