// The shipped weapons: data/weapons.json read and refused, and the weapon menu built from it with the
// game's own clips, pictures and texts, bought with survival points and reloading on its real sounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIFixture.h"
#include "battle/Vocabulary.h"
#include "menus/LanguageTable.h"
#include "platform/Assets.h"
#include "platform/Camera.h"
#include "platform/ContentErrors.h"
#include "platform/GameObject.h"
#include "platform/Physics2D.h"
#include "platform/Render.h"
#include "scenes/SurvivalWeapons.h"
#include "survival/SurvivalEnemyGameHandler.h"
#include "survival/SurvivalWeaponInfo.h"
#include "survival/WeaponManager.h"
#include "units/Health.h"

namespace {

// Checks the weapon list at two levels. Text written in the test goes through ParseWeapons, which
// must either fill its list or name the entry and field it refused and leave the list alone. The
// shipped list is then built into a scene by BuildSurvivalWeapons and worked through its buttons,
// its automatic player and a survival director. Those scene tests share one manager pointer, which
// is null until the test builds the menu, so building comes before any lookup of an entry. Points
// and ownership are also checked in PlayerPrefs.
const char* kPistolEntry =
    R"({"name": "pistol", "saveName": "pistolSurvival", "price": 0, "damage": 35, "magazine": 6,
        "fireRate": 0.4, "oneShot": false, "fireSound": "pistol", "reloadSound": "reload_revolver",
        "sprite": "ui/weapon/pistol"})";

// Wraps comma-separated entries in the top-level object; an empty string gives a valid file with
// an empty weapon list.
std::string File(const std::string& entries) {
    return std::string(R"({"weapons": [)") + entries + "]}";
}

TEST(WeaponData, ABadFileIsRefusedWithTheEntryAndTheField) {
    struct Case {
        std::string text;
        std::string error;  // a part of the message
    };
    const std::string rifle =
        R"({"name": "rifle", "saveName": "rifleSurvival", "price": 6, "damage": 100, "magazine": 5,
            "fireRate": 0.3, "oneShot": true, "fireSound": "rifle_bolt", "reloadSound": "reload_stripper",
            "sprite": "ui/weapon/rifle"})";
    // Swaps one piece of the rifle entry and puts the result after the valid pistol, so the faulty
    // entry has index 1 in the messages. The piece must occur in the rifle text exactly as
    // written, spaces included, because replace throws when find returns npos.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string r = rifle;
        r.replace(r.find(from), from.size(), to);
        return File(std::string(kPistolEntry) + "," + r);
    };
    // Each text breaks one rule. A price of 6.5 is refused for not being whole, and a oneShot of 1
    // because a number is not taken as a boolean. The last case has a sound rifle entry, but it
    // stands first and costs 6, where a free weapon is required.
    const Case cases[] = {
        {"not json", "not a JSON object"},
        {File(""), "at least one weapon"},
        {replaced(R"("magazine": 5)", R"("magazine": 0)"), "weapons[1]: magazine"},
        {replaced(R"("damage": 100)", R"("damage": -1)"), "weapons[1]: damage"},
        {replaced(R"("price": 6)", R"("price": 6.5)"), "weapons[1]: price"},
        {replaced(R"("oneShot": true)", R"("oneShot": 1)"), "weapons[1]: oneShot"},
        {replaced(R"("fireSound": "rifle_bolt")", R"("fireSound": "")"), "weapons[1]: fireSound"},
        {replaced(R"("rifleSurvival")", R"("pistolSurvival")"), "given twice"},
        {File(rifle), "weapons[0]: the first weapon is the free one"},
    };
    for (const Case& c : cases) {
        // The list starts with one default entry, so a parser that cleared it or appended to it
        // before failing would change the size checked below.
        std::vector<WeaponData> out{WeaponData{}};
        std::string error;
        EXPECT_FALSE(ParseWeapons(c.text, out, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(out.size(), 1u) << "left as it was";
    }
    std::vector<WeaponData> out;
    std::string error;
    ASSERT_TRUE(ParseWeapons(File(std::string(kPistolEntry) + "," + rifle), out, error)) << error;
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE(out[1].oneShot);
    EXPECT_EQ(out[1].magazine, 5);
    EXPECT_FLOAT_EQ(out[1].damage, 100);
}

class WeaponMenuTest : public UIFixture {
protected:
    WeaponManager* wm = nullptr;
    // Finds a menu entry by its save name and returns null when there is none. Empty references in
    // the list are skipped.
    SurvivalWeaponInfo* Entry(const std::string& saveName) {
        for (auto& w : wm->survivalWeapons)
            if (w && w->weaponSaveName == saveName) return w.get();
        return nullptr;
    }
    // Builds the shipped menu with the one canvas standing in for all three panels, then runs a
    // frame. The director stays unset here; the test that needs one wires its own parts.
    void Build() {
        Make("Main Camera", {0, 0, -10})->AddComponent<Camera>();
        SurvivalScreens parts;
        parts.gamePanel = parts.betweenWavesPanel = parts.menuCanvas = canvas;
        wm = BuildSurvivalWeapons(*scene, parts);
        Step();
    }
    // Returns null both when no object has the name and when the object carries no Button, so a
    // test can assert on it before clicking.
    Button* ButtonNamed(const std::string& name) {
        GameObject* g = scene->Find(name);
        return g ? g->GetComponent<Button>() : nullptr;
    }
};

TEST_F(WeaponMenuTest, EveryShippedWeaponHasItsPictureSoundsAndName) {
    const auto& weapons = ShippedWeapons();
    ASSERT_GE(weapons.size(), 5u);
    EXPECT_EQ(weapons.front().saveName, "pistolSurvival");
    for (const WeaponData& w : weapons) {
        EXPECT_NE(SpriteNamed(w.sprite), nullptr) << w.name;
        EXPECT_NE(ClipNamed(w.fireSound), nullptr) << w.name;
        EXPECT_NE(ClipNamed(w.reloadSound), nullptr) << w.name;
        EXPECT_TRUE(LanguageTable::Find("weapons." + w.name).has_value()) << w.name;
    }
    Build();
    EXPECT_EQ(wm->survivalWeapons.size(), weapons.size());
    // Comparing with an empty list, not just testing for emptiness, makes a failure print the
    // content errors themselves.
    EXPECT_EQ(ContentErrors::All(), std::vector<std::string>{});
}

TEST_F(WeaponMenuTest, TheMenuBuysWithPointsFreezesTheBattleAndReloadsOnTheRealSound) {
    Build();
    ASSERT_NE(ButtonNamed("WeaponMenuButton"), nullptr);
    ButtonNamed("WeaponMenuButton")->Click();
    EXPECT_EQ(Time::timeScale(), 0);
    Step();
    SurvivalWeaponInfo* shotgun = Entry("shotgunSurvival");
    ASSERT_NE(shotgun, nullptr);
    // A weapon not yet owned shows its price as the caption, while the one in use shows
    // "Equipped".
    EXPECT_EQ(shotgun->buyEquipBtnTxt->text, std::to_string(shotgun->price));
    EXPECT_EQ(Entry("pistolSurvival")->buyEquipBtnTxt->text, "Equipped");

    shotgun->buyEquipBtn->Click();  // no points yet
    EXPECT_FALSE(shotgun->isOwned);
    // One point above the price, so the remainder of 1 shows that exactly the price was taken.
    wm->SetSurvivalPoints(shotgun->price + 1);
    shotgun->buyEquipBtn->Click();
    EXPECT_TRUE(shotgun->isOwned);
    EXPECT_EQ(wm->SurvivalPoints(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("shotgunSurvival"), 1);
    // Buying also equips: the ammunition label already shows the shotgun's full magazine.
    EXPECT_EQ(wm->currentAmmoTxt->text,
              std::to_string(shotgun->ammoCapacity) + "/" + std::to_string(shotgun->ammoCapacity));
    ButtonNamed("WeaponMenuCloseButton")->Click();
    EXPECT_EQ(Time::timeScale(), 1);

    const float reload = shotgun->reloadSound->length();
    ButtonNamed("ReloadButton")->Click();
    EXPECT_EQ(wm->currentAmmoTxt->text, "0/" + std::to_string(shotgun->ammoCapacity));
    EXPECT_FALSE(wm->weaponMenuBtn->interactable);
    // Looks 0.1 s before the end of the clip and then 0.1 s after it, which ties the reload time
    // to the real sound's length.
    StepSeconds(reload - 0.1f);
    EXPECT_EQ(wm->currentAmmoTxt->text, "0/" + std::to_string(shotgun->ammoCapacity));
    StepSeconds(0.2f);
    EXPECT_EQ(wm->currentAmmoTxt->text,
              std::to_string(shotgun->ammoCapacity) + "/" + std::to_string(shotgun->ammoCapacity));
    EXPECT_TRUE(wm->weaponMenuBtn->interactable);
}

TEST_F(WeaponMenuTest, TheAutomaticPlayerBuysTheDearestItCanAndAimsAtTheLeadingEnemy) {
    Build();
    wm->SetSurvivalPoints(20);  // the shotgun (14), not the machine pistol (24)
    EXPECT_TRUE(SurvivalWeaponsAuto::BuyBest(*scene));
    EXPECT_EQ(wm->survivalWeaponSelected.get(), Entry("shotgunSurvival"));
    // 20 points less the shotgun's 14 leave 6. That would just pay for the rifle, so the refusal
    // that follows is not for lack of points.
    EXPECT_EQ(wm->SurvivalPoints(), 6);
    EXPECT_FALSE(SurvivalWeaponsAuto::BuyBest(*scene)) << "the rifle is cheaper than what it holds";
    EXPECT_EQ(wm->SurvivalPoints(), 6);

    Vector2 aim;
    // With no enemy in the scene there is no target, and the result is false.
    EXPECT_FALSE(SurvivalWeaponsAuto::Target(*scene, aim));
    Health* hit = nullptr;
    for (float x : {3.0f, 1.5f}) {  // the second is nearer the player's end
        GameObject* g = Make("EnemyGermanRifleman", {x, -1, 0});
        g->layer = Layers::Enemy;
        g->AddComponent<SpriteRenderer>();
        auto* body = g->AddComponent<BoxCollider2D>();
        body->size = {0.5f, 1.2f};
        body->offset = {0, 0.6f};
        body->isTrigger = true;
        hit = g->AddComponent<Health>();
        // Enough health to survive the shot, so the damage can be read off. After the loop hit
        // points to the second enemy, at x 1.5, which is the one that must be aimed at.
        hit->health = 1000;
        AddWeaponTouchBox(g);
    }
    Step(2);
    ASSERT_TRUE(SurvivalWeaponsAuto::Target(*scene, aim));
    Tap(aim);
    EXPECT_FLOAT_EQ(hit->health, 1000 - Entry("shotgunSurvival")->damage);
}

TEST_F(WeaponMenuTest, ThePointsOfAClearedWaveCanBeSpentAtOnce) {
    // Stored before the manager is built, which starts from this balance: 4 points and the 2 for
    // the wave give the 6 expected below.
    PlayerPrefs::SetInt(WeaponManager::kSurvivalPointsKey, 4);
    Make("Main Camera", {0, 0, -10})->AddComponent<Camera>();
    auto* director = Make("SurvivalEnemyGameHandler")->AddComponent<SurvivalEnemyGameHandler>();
    director->maxWaves = 50;
    SurvivalScreens parts;
    parts.director = director;
    parts.gamePanel = parts.betweenWavesPanel = parts.menuCanvas = canvas;
    wm = BuildSurvivalWeapons(*scene, parts);
    Step();
    // Building with a director also hands it the manager, and through that link the wave's points
    // arrive.
    ASSERT_EQ(director->weaponManager.get(), wm);
    // Puts the director at the last enemy of wave 1, so a single decrease clears the wave without
    // playing it.
    director->currentWave = 1;
    director->enemiesLeft = 1;
    director->DecreaseEnemiesLeft();  // wave 1 cleared: 2 points
    EXPECT_EQ(wm->SurvivalPoints(), 6);
    EXPECT_EQ(wm->survivalPointsTxt->text, "6");
    SurvivalWeaponInfo* rifle = Entry("rifleSurvival");
    rifle->BuyEquipWeapon();  // 6 points
    EXPECT_TRUE(rifle->isOwned);
    EXPECT_EQ(PlayerPrefs::GetInt(WeaponManager::kSurvivalPointsKey), 0);
}

}  // namespace
