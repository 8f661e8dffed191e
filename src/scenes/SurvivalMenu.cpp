// The survival menu: its country buttons are copies of one template, one per player country in country
// order, each carrying the component that shows the country's best wave and chooses it.
#include "scenes/SurvivalMenu.h"

#include <array>
#include <functional>
#include <string>

#include "battle/Vocabulary.h"
#include "menus/LanguageTable.h"
#include "menus/MenuScript.h"
#include "scenes/BattleScene.h"
#include "scenes/SceneAudio.h"
#include "scenes/ScreenKit.h"
#include "survival/SurvivalCoinManager.h"
#include "survival/SurvivalSelectCountryBtn.h"
#include "units/AudioManager.h"

namespace {
constexpr MapType kMenuMapType = MapType::Mud;  // behind the menu, as behind every other menu

// The countries' names as the campaign screen shows them, in country order.
constexpr std::array<const char*, kPlayerCountryCount> kCountryNameKeys = {
    "campaigns.britishName", "campaigns.frenchName", "campaigns.russianName",  "campaigns.redArmyName",
    "campaigns.uSAName",     "campaigns.italyName",  "campaigns.whiteArmyName"};
}  // namespace

void BuildSurvivalMenu(Scene& s) {
    BuildBackdrop(s, kMenuMapType);
    GameObject* controller = s.CreateObject("MenuController");
    auto* ms = controller->AddComponent<MenuScript>();
    ms->audioManager = AddSoundBanks(s, controller);
    AddBackgroundMusic(s);

    ScreenBindings b = ui::ScreenKit();
    Ref<MenuScript> menu(ms);
    b.On("ButtonClicked", std::function<void(int)>([menu](int i) {
             if (menu) menu->ButtonClicked(i);
         }));
    Screen screen = ui::BuildScreen(s, nullptr, "survival_menu", b);
    ui::ReportUnusedHandlers(b, "survival_menu");

    auto* coins = controller->AddComponent<SurvivalCoinManager>();
    coins->survivalCoinTxt = screen.Require<Text>(SurvivalMenuObjects::SurvivalPoints);

    GameObject* grid = screen.Require("CountryButtons");
    for (int c = 0; c < kPlayerCountryCount; ++c) {
        ScreenBindings item = ui::ScreenKit();
        item.AddValue("flag", std::string("flag/") + kPlayerArmyArt[size_t(c)])
            .AddValue("name", LanguageTable::Text(kCountryNameKeys[size_t(c)]));
        const std::string name = SurvivalMenuObjects::CountryButtonPrefix + std::to_string(c);
        Screen copy = screen.Instantiate(s, "CountryButton", grid ? grid->transform() : nullptr, item, name);
        auto* button = copy.Require<Button>(name);
        if (!button) continue;
        auto* country = button->gameObject()->AddComponent<SurvivalSelectCountryBtn>();
        country->countryID = c;
        // Every player country fought against the Central Powers or in Russia's civil war, so every one
        // meets the Central Powers' alliance.
        country->isCentralPower = false;
        country->highscoreSaveName = SurvivalSelectCountryBtn::kHighscoreKeyPrefix + std::to_string(c);
        country->highscoreTxt = copy.Require<Text>(SurvivalMenuObjects::BestWave);
        Ref<SurvivalSelectCountryBtn> ref(country);
        button->AddListener([ref] {
            if (ref) ref->SelectCountryBtnClicked();
        });
    }
}
