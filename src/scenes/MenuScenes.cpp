// The interim main menu (campaign battles, lifetime statistics, quit) and the plain placeholder screens.
#include "scenes/MenuScenes.h"

#include <string>

#include "battle/Vocabulary.h"
#include "platform/SceneManager.h"
#include "scenes/AppControl.h"
#include "scenes/BattleScene.h"
#include "scenes/InterimMenu.h"
#include "scenes/SceneAudio.h"
#include "scenes/UiKit.h"
#include "stats/GameStatistics.h"
#include "units/AudioManager.h"

namespace {
constexpr MapType kMenuMapType = MapType::Mud;  // behind the menus
constexpr int kCampaignColumns = 4;
constexpr float kCampaignButtonW = 250;  // canvas pixels
constexpr float kCampaignButtonH = 64;
constexpr float kCampaignGap = 14;

const char* DisplayName(int campaign) {
    static const char* names[kCampaignCount] = {"British",  "German",           "French",   "Russian",
                                                "Ottoman",  "Austro-Hungarian", "American", "Italian",
                                                "Red Army", "White Army",       "Christmas"};
    return names[campaign];
}

// Opening a scene from a menu plays the game sound as the menus do.
std::function<void()> Open(AudioManager* am, int scene) {
    Ref<AudioManager> ref(am);
    return [ref, scene] {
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

Text* Title(Scene& s, Transform* canvas, const std::string& text, int size, float y) {
    Text* t = ui::MakeText(s, canvas, "Title", text, size, TextAnchor::MiddleCenter, ui::kGold);
    t->bold = true;
    ui::Place(t->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, y}, {1100, float(size) + 30});
    return t;
}

Text* Label(Scene& s, Transform* parent, const std::string& name, const std::string& text, TextAnchor align,
            Vector2 pos, Vector2 size, int fontSize, Color color = ui::kText) {
    Text* t = ui::MakeText(s, parent, name, text, fontSize, align, color);
    ui::Place(t->gameObject(), {0, 1}, {0, 1}, pos, size);
    return t;
}

void BuildStatisticsPanel(Scene& s, Transform* canvas, GameStatistics* gs) {
    Image* shade = ui::MakeShade(s, canvas, MenuObjects::StatisticsPanel);
    gs->statisticsPanel = shade->gameObject();
    Image* panel = ui::MakePanel(s, shade->transform(), "StatisticsFrame");
    ui::Place(panel->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {700, 580});
    Transform* p = panel->transform();
    Text* t = ui::MakeText(s, p, "StatisticsTitle", "STATISTICS", 54, TextAnchor::MiddleCenter, ui::kGold);
    t->bold = true;
    ui::Place(t->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -22}, {640, 70});
    Image* box = ui::MakeImage(s, p, "StatisticsBox", "", ui::kInset);
    ui::Place(box->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -100}, {620, 350});
    Transform* b = box->transform();
    Label(s, b, "TotalMoneyCaption", "Money spent", TextAnchor::MiddleLeft, {30, -14}, {320, 40}, 28);
    gs->moneySpentTextUI = Label(s, b, "TotalMoneySpentText", "0", TextAnchor::MiddleRight, {290, -14},
                                 {300, 40}, 30, ui::kGold);
    Label(s, b, "TimePlayedCaption", "Time played", TextAnchor::MiddleLeft, {30, -58}, {320, 40}, 28);
    gs->timePlayedTextUI = Label(s, b, "TotalTimePlayedText", "00:00", TextAnchor::MiddleRight, {290, -58},
                                 {300, 40}, 30, ui::kGold);
    Label(s, b, "KilledCaption", "Killed", TextAnchor::MiddleCenter, {350, -106}, {130, 36}, 26, ui::kGold);
    Label(s, b, "LostCaption", "Lost", TextAnchor::MiddleCenter, {470, -106}, {130, 36}, 26, ui::kGold);
    gs->unitsTextUI = Label(s, b, "TotalUnitsText", "", TextAnchor::UpperLeft, {30, -142}, {330, 200}, 26);
    gs->unitsKilledTextUI =
        Label(s, b, "TotalUnitsKilledText", "", TextAnchor::UpperCenter, {350, -142}, {130, 200}, 26);
    gs->unitsLostTextUI =
        Label(s, b, "TotalUnitsLostText", "", TextAnchor::UpperCenter, {470, -142}, {130, 200}, 26);
    Ref<GameObject> shadeRef(shade->gameObject());
    Button* close = ui::MakeButton(s, p, "CloseStatisticsButton", "Close", [shadeRef] {
        if (shadeRef) shadeRef->SetActive(false);
    });
    ui::Place(close->gameObject(), {0.5f, 0}, {0.5f, 0}, {0, 24}, {240, 68});
    shade->gameObject()->SetActive(false);
}
}  // namespace

void BuildMainMenu(Scene& s) {
    BuildBackdrop(s, kMenuMapType);
    AudioManager* am = nullptr;
    GameObject* controller = MenuController(s, &am);
    GameStatistics* gs = controller->AddComponent<GameStatistics>();

    GameObject* canvas = ui::MakeCanvas(s, "Canvas", 0);
    Transform* c = canvas->transform();
    Title(s, c, "FIRESTEP", 110, -40);
    Text* sub = ui::MakeText(s, c, "Subtitle", "Trench warfare on every front, 1914 - 1918", 30);
    ui::Place(sub->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -170}, {1000, 44});

    Image* panel = ui::MakePanel(s, c, "CampaignPanel");
    int rows = (kCampaignCount + kCampaignColumns - 1) / kCampaignColumns;
    float w = kCampaignColumns * kCampaignButtonW + (kCampaignColumns + 1) * kCampaignGap;
    float h = rows * kCampaignButtonH + (rows + 1) * kCampaignGap + 50;
    ui::Place(panel->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {w, h});
    Text* cap = ui::MakeText(s, panel->transform(), "CampaignCaption", "Campaigns", 28,
                             TextAnchor::MiddleCenter, ui::kGold);
    ui::Place(cap->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -8}, {w, 40});
    for (int i = 0; i < kCampaignCount; ++i) {
        const CampaignInfo& info = kCampaigns[size_t(i)];
        int row = i / kCampaignColumns, col = i % kCampaignColumns;
        Button* b = ui::MakeButton(s, panel->transform(), std::string(info.name) + "CampaignButton",
                                   DisplayName(i), Open(am, info.firstLevel), 28);
        ui::Place(b->gameObject(), {0, 1}, {0, 1},
                  {kCampaignGap + col * (kCampaignButtonW + kCampaignGap),
                   -50 - kCampaignGap - row * (kCampaignButtonH + kCampaignGap)},
                  {kCampaignButtonW, kCampaignButtonH});
    }

    Ref<GameStatistics> gsRef(gs);
    Button* stats = ui::MakeButton(s, c, MenuObjects::StatisticsButton, "Statistics", [gsRef] {
        if (!gsRef || !gsRef->statisticsPanel) return;
        gsRef->statisticsPanel->SetActive(true);
        gsRef->DisplayStatistics();
    });
    ui::Place(stats->gameObject(), {0.5f, 0}, {0.5f, 0}, {-140, 40}, {250, 68});
    Button* quit = ui::MakeButton(s, c, "QuitButton", "Quit", [] { RequestQuit(); });
    ui::Place(quit->gameObject(), {0.5f, 0}, {0.5f, 0}, {140, 40}, {250, 68});

    GameObject* overlay = ui::MakeCanvas(s, "MenuCanvas", 10);
    BuildStatisticsPanel(s, overlay->transform(), gs);
}

void BuildInterimScreen(Scene& s, const std::string& title, const std::string& subtitle) {
    BuildBackdrop(s, kMenuMapType);
    AudioManager* am = nullptr;
    MenuController(s, &am);
    GameObject* canvas = ui::MakeCanvas(s, "Canvas", 0);
    Transform* c = canvas->transform();
    Image* panel = ui::MakePanel(s, c, "ScreenPanel");
    ui::Place(panel->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {760, 360});
    Text* t = ui::MakeText(s, panel->transform(), "Title", title, 56, TextAnchor::MiddleCenter, ui::kGold);
    t->bold = true;
    ui::Place(t->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -30}, {720, 80});
    Text* sub = ui::MakeText(s, panel->transform(), "Subtitle", subtitle, 28);
    ui::Place(sub->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {700, 90});
    Button* back = ui::MakeButton(s, panel->transform(), "BackButton", "Back", Open(am, Scenes::MainMenu));
    ui::Place(back->gameObject(), {0.5f, 0}, {0.5f, 0}, {0, 30}, {240, 68});
}
