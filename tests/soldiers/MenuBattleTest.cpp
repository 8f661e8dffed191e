// The battle behind the main menu: the map type shown in turn, the armies and weather of each map type, the
// waves of both sides and the silent, bar-less tanks.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "SoldierFixture.h"
#include "platform/Camera.h"
#include "platform/Render.h"
#include "scenes/MenuBattle.h"
#include "scenes/UnitTemplates.h"
#include "units/AudioManager.h"
#include "units/DeathFade.h"
#include "units/Health.h"
#include "units/MainMenuBackgroundFightManager.h"
#include "units/TankShootingBase.h"

namespace {

class MenuBattleTest : public SoldierFixture {
protected:
    MainMenuBackgroundFightManager* Visit() {
        OpenWith(Scenes::MainMenu, [](Scene& s) { BuildMenuBattle(s); });
        return scene->FindObjectOfType<MainMenuBackgroundFightManager>();
    }
    // Active clones of the template of this name.
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& g : scene->objects())
            if (g->activeInHierarchy() && g->name == name + "(Clone)") ++n;
        return n;
    }
};

TEST_F(MenuBattleTest, EveryVisitShowsTheNextMapTypeAndStoresIt) {
    struct Case {
        int stored;  // -1: no key yet
        int shown;
    };
    const Case cases[] = {{-1, 1}, {0, 1}, {3, 4}, {6, 7}, {7, 0}, {42, 0}};
    for (const Case& c : cases) {
        PlayerPrefs::DeleteKey("MapTypeKey");
        if (c.stored >= 0) PlayerPrefs::SetInt("MapTypeKey", c.stored);
        auto* m = Visit();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->_mapType, c.shown) << "stored " << c.stored;
        EXPECT_EQ(PlayerPrefs::GetInt("MapTypeKey", -1), c.shown);
        ASSERT_EQ(m->mapTypes.size(), size_t(MenuBattle::kMapTypeCount));
        for (int i = 0; i < MenuBattle::kMapTypeCount; ++i)
            EXPECT_EQ(m->mapTypes[size_t(i)]->activeSelf(), i == c.shown) << "scenery " << i;
    }
}

// The armies of every map type, read across: which countries meet and which weather slot may fall.
TEST_F(MenuBattleTest, EachMapTypeBringsItsArmiesAndItsWeather) {
    struct Row {
        int player, enemy, weather;
        const char* playerRifleman;
        const char* enemyRifleman;
    };
    const std::array<Row, 8> rows = {{
        {0, 0, 0, "BritishRifleman", "EnemyGermanRifleman"},
        {1, 0, 0, "FrenchRifleman", "EnemyGermanRifleman"},
        {2, 2, 1, "RussianRifleman", "EnemyAustrianRifleman"},
        {0, 1, 2, "BritishRifleman", "EnemyOttomanRifleman"},
        {3, 3, 3, "RedArmyRifleman", "EnemyWhiteArmyRifleman"},
        {4, 0, 0, "AmericanRifleman", "EnemyGermanRifleman"},
        {5, 2, 0, "ItalianRifleman", "EnemyAustrianRifleman"},
        {6, 4, 3, "WhiteArmyRifleman", "EnemyRedArmyRifleman"},
    }};
    std::array<int, 8> withWeather{};
    for (int visit = 0; visit < 4 * 8; ++visit) {
        auto* m = Visit();
        ASSERT_NE(m, nullptr);
        const int k = m->_mapType;
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 8);
        const Row& r = rows[size_t(k)];
        EXPECT_EQ(m->_playerCountry, r.player) << "map type " << k;
        EXPECT_EQ(m->_enemyCountry, r.enemy) << "map type " << k;
        ASSERT_EQ(m->weatherTypes.size(), 4u);
        for (int w = 0; w < 4; ++w) {
            const bool shown = m->weatherTypes[size_t(w)] && m->weatherTypes[size_t(w)]->activeSelf();
            if (w != r.weather) {
                EXPECT_FALSE(shown) << "map type " << k << " shows weather " << w;
            }
            if (shown) ++withWeather[size_t(k)];
        }
        // The first rifle wave of each side, five or six men, is of the row's armies.
        StepSeconds(2.8f);
        EXPECT_GE(Count(r.playerRifleman), 5) << "map type " << k;
        EXPECT_LE(Count(r.playerRifleman), 6) << "map type " << k;
        EXPECT_GE(Count(r.enemyRifleman), 5) << "map type " << k;
        EXPECT_LE(Count(r.enemyRifleman), 6) << "map type " << k;
    }
    // Four visits to each map type: the coin of 50 in 100 shows weather on some of them, not on all.
    int total = 0;
    for (int n : withWeather) total += n;
    EXPECT_GT(total, 0);
    EXPECT_LT(total, 32);
}

TEST_F(MenuBattleTest, TanksComeSilentAndWithoutAHealthBar) {
    auto* m = Visit();
    ASSERT_NE(m, nullptr);
    AudioManager* silent = m->silentAudio.get();
    ASSERT_NE(silent, nullptr);
    EXPECT_TRUE(silent->GunSounds.empty() && silent->DeathSounds.empty());
    EXPECT_NE(scene->FindObjectOfType<AudioManager>(), silent) << "nobody else may find the silent banks";
    StepSeconds(15.6f);  // both sides' first vehicle is out
    int tanks = 0;
    for (const std::string& tag : {std::string(Tags::PlayerTank), std::string(Tags::EnemyTank)}) {
        for (GameObject* tank : scene->FindGameObjectsWithTag(tag)) {
            if (tank->isTemplate()) continue;
            ++tanks;
            for (TankShootingBase* gun : tank->GetComponentsInChildren<TankShootingBase>(true))
                EXPECT_EQ(gun->audioManager.get(), silent);
            GameObject* wreck = tank->GetComponent<Health>()->deadSoldier.get();
            ASSERT_NE(wreck, nullptr);
            for (DeathFade* fade : wreck->GetComponentsInChildren<DeathFade>(true))
                EXPECT_EQ(fade->audioManager.get(), silent);
            bool sawBar = false;
            for (Transform* t : tank->transform()->children()) {
                if (t->gameObject()->name != "HealthBar") continue;
                sawBar = true;
                for (SpriteRenderer* sr : t->gameObject()->GetComponentsInChildren<SpriteRenderer>(true))
                    EXPECT_EQ(sr->color.a, 0.0f);
            }
            EXPECT_TRUE(sawBar);
        }
    }
    EXPECT_EQ(tanks, 2);
}

// Switched off (as the fuzzing of scripts does), the menu keeps its camera, so taps and drawing still go
// through it, and builds none of the battle.
TEST_F(MenuBattleTest, SwitchedOffOnlyTheCameraIsBuilt) {
    MenuBattle::enabled = false;
    OpenWith(Scenes::MainMenu, [](Scene& s) { EXPECT_EQ(BuildMenuBattle(s), nullptr); });
    EXPECT_NE(Camera::main(), nullptr);
    EXPECT_EQ(scene->FindObjectOfType<MainMenuBackgroundFightManager>(), nullptr);
    StepSeconds(3);
    EXPECT_EQ(Count("BritishRifleman"), 0);
    EXPECT_TRUE(scene->FindGameObjectsWithTag(Tags::Player).empty());
}

}  // namespace
