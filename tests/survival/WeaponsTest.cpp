// The survival player's weapons: touch fire on enemies only, cooldown and reload on the sounds' lengths,
// ammunition labels, buying with survival points, the frozen weapon menu and hit effects by target kind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "battle/Vocabulary.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Physics2D.h"
#include "platform/Render.h"
#include "survival/SurvivalWeaponInfo.h"
#include "survival/WeaponManager.h"
#include "units/Health.h"

namespace {

// Tests the survival weapons with made-up values and silent clips, so that every duration is known
// to the test. Build turns a list of these values into a manager and its menu entries, Target
// places units, and Tap sends a touch through the camera into the input. The tests then read
// labels, health, the scope and PlayerPrefs after stepping the frames. Anything stored in
// PlayerPrefs is set before Build, and a cooldown has to be stepped over before the next shot can
// count.
struct WeaponValues {
    std::string saveName;
    int price;
    float damage;
    int magazine;
    float fireRate;
    float fireSoundLength;    // seconds
    float reloadSoundLength;  // seconds
    bool oneShot;
};

class WeaponsTest : public SceneFixture {
protected:
    // Owns the sample data, while the weapons only get plain pointers to it, so the clips must
    // last as long as the weapons play them. Holding each through a unique_ptr keeps its address
    // fixed when the vector grows.
    std::vector<std::unique_ptr<AudioClipData>> clips;
    Camera* camera = nullptr;
    WeaponManager* wm = nullptr;
    Text* ammoTxt = nullptr;
    Text* pointsTxt = nullptr;
    Text* reloadTxt = nullptr;
    Button* menuBtn = nullptr;
    Image* scope = nullptr;
    ParticleSystem* effect = nullptr;
    // In the order of the values given to Build, so weapons[1] is the second one listed.
    std::vector<SurvivalWeaponInfo*> weapons;

    // Makes a silent clip of the given length. Only the number of samples matters, seconds times
    // the sample rate rounded down, since the weapon code takes its waits from the clip's length.
    AudioClip Clip(float seconds) {
        auto c = std::make_unique<AudioClipData>();
        c->samples.assign(size_t(seconds * float(c->sampleRate)), 0);
        clips.push_back(std::move(c));
        return clips.back().get();
    }

    Text* Label(const std::string& name) { return Make(name)->AddComponent<Text>(); }

    // A survival field: the camera, the manager with its labels, scope and menu button, and one menu
    // entry per weapon; the first weapon is the one equipped at start.
    void Build(const std::vector<WeaponValues>& values) {
        camera = Make("Main Camera", {0, 0, -10})->AddComponent<Camera>();
        ammoTxt = Label("Ammo");
        pointsTxt = Label("Points");
        reloadTxt = Label("Reload");
        menuBtn = Make("WeaponMenuButton")->AddComponent<Button>();
        scope = Make("Scope")->AddComponent<Image>();
        GameObject* root = Make("WeaponManager");
        root->SetActive(false);  // wakes once it is wired, as a built scene does
        effect = root->AddComponent<ParticleSystem>();
        wm = root->AddComponent<WeaponManager>();
        wm->firingAudioSource = root->AddComponent<AudioSource>();
        wm->reloadingAudioSource = root->AddComponent<AudioSource>();
        wm->hitEffect = effect;
        wm->currentAmmoTxt = ammoTxt;
        wm->survivalPointsTxt = pointsTxt;
        wm->reloadIndicatorTxt = reloadTxt;
        wm->weaponMenuBtn = menuBtn;
        wm->sniperScopeImg = scope;
        for (const WeaponValues& v : values) {
            GameObject* e = Make("Weapon " + v.saveName);
            // Each entry stays inactive until all its fields and its button are set, as the
            // manager does.
            e->SetActive(false);
            auto* w = e->AddComponent<SurvivalWeaponInfo>();
            w->weaponManager = wm;
            w->weaponSaveName = v.saveName;
            w->price = v.price;
            w->damage = v.damage;
            // Capacity and rounds left start equal, so each weapon begins with a full magazine.
            w->ammoCapacity = w->ammoLeft = v.magazine;
            w->fireRate = v.fireRate;
            w->isOneShotWeapon = v.oneShot;
            w->fireSound = Clip(v.fireSoundLength);
            w->reloadSound = Clip(v.reloadSoundLength);
            auto* btn = Make("Buy " + v.saveName, {}, e)->AddComponent<Button>();
            btn->targetGraphic = btn->gameObject()->AddComponent<Image>();
            w->buyEquipBtn = btn;
            w->buyEquipBtnTxt = Make("Caption", {}, btn->gameObject())->AddComponent<Text>();
            wm->survivalWeapons.push_back(w);
            weapons.push_back(w);
        }
        // Needs at least one weapon in the list, since front() on an empty vector is undefined.
        wm->survivalWeaponSelected = weapons.front();
        // The manager wakes before the entries, which refer to it, and all of them are wired by
        // then.
        root->SetActive(true);
        for (auto* w : weapons) w->gameObject()->SetActive(true);
        Step();
    }

    // The position is in world space even with a parent: Target gives the same point to a unit and
    // to its touch box, and the box must lie on the unit rather than at twice the distance.
    GameObject* Make(const std::string& name, Vector3 pos = {}, GameObject* parent = nullptr) {
        GameObject* g = scene->CreateObject(name, parent ? parent->transform() : nullptr);
        g->transform()->SetPosition(pos);
        return g;
    }

    // A unit as the survival templates carry it: its picture on its own layer and a touch box below it
    // on the hit-check layer.
    Health* Target(const std::string& name, int layer, Vector3 at) {
        GameObject* g = Make(name, at);
        g->layer = layer;
        g->AddComponent<SpriteRenderer>();
        auto* h = g->AddComponent<Health>();
        // High enough that no test here kills its target: six pistol shots take 150 and two sniper
        // shots 400.
        h->health = 1000;
        GameObject* touch = Make("TouchBox", at, g);
        touch->layer = Layers::ExplosionCheckerLayer;
        auto* box = touch->AddComponent<BoxCollider2D>();
        // One unit wide and two high, centred on the given point, so a tap on that point lands
        // inside it.
        box->size = {1, 2};
        box->isTrigger = true;
        touch->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
        return h;
    }

    // One touch at a world point, held for a single frame.
    void Tap(Vector2 world) {
        // Input takes screen points, so the world point goes through the camera first. The press
        // and the release each get a frame of their own, which means a tap also moves the clock on
        // by two frames.
        Vector2 p = camera->WorldToScreenPoint({world.x, world.y, 0});
        Input::PointerPressed(p);
        Step();
        Input::PointerReleased(p);
        Step();
    }
};

// Costs nothing and is owned from the start, so tests can use it without touching PlayerPrefs. Its
// cooldown is the 0.3 s fire rate, not the 0.2 s sound.
const WeaponValues kPistol{"pistolSurvival", 0, 25, 6, 0.3f, 0.2f, 1.5f, false};
// The one-shot weapon, with a fire sound eight times as long as its fire rate, so the two possible
// cooldowns cannot be confused.
const WeaponValues kSniper{"sniperSurvival", 20, 200, 4, 0.1f, 0.8f, 2.0f, true};
const WeaponValues kRifle{"rifleSurvival", 8, 60, 5, 0.6f, 0.3f, 1.8f, false};

TEST_F(WeaponsTest, OnlyAnEnemyUnderTheFingerIsShotAndCostsARound) {
    Build({kPistol});
    Health* enemy = Target("EnemyGermanyRifleman", Layers::Enemy, {3, 0, 0});
    Health* ours = Target("PlayerBritainRifleman", Layers::Player, {-3, 0, 0});
    Step(2);
    ASSERT_EQ(ammoTxt->text, "6/6");
    Tap({0, 3});  // empty ground
    Tap({-3, 0});
    // Longer than the pistol's 0.3 s cooldown. The later tap on the enemy therefore cannot be
    // blocked by anything the two earlier taps might have started.
    StepSeconds(0.5f);
    EXPECT_EQ(ammoTxt->text, "6/6");
    EXPECT_FLOAT_EQ(ours->health, 1000);
    Tap({3, 0});
    EXPECT_EQ(ammoTxt->text, "5/6");
    EXPECT_FLOAT_EQ(enemy->health, 1000 - kPistol.damage);
    // The manager moves to the point that was hit, because the hit effect sits on the same object.
    EXPECT_FLOAT_EQ(wm->transform()->position().x, 3);
}

TEST_F(WeaponsTest, TheSixthShotReloadsForTheReloadSoundsLength) {
    Build({kPistol});
    Health* enemy = Target("EnemyGermanyRifleman", Layers::Enemy, {2, 0, 0});
    Step(2);
    for (int shot = 1; shot <= 5; ++shot) {
        Tap({2, 0});
        EXPECT_EQ(ammoTxt->text, std::to_string(6 - shot) + "/6");
        // Steps past the 0.3 s cooldown, otherwise the next tap would not fire.
        StepSeconds(0.4f);
    }
    // The last round starts the reload by itself, with no press of the reload button. Until it
    // ends the weapon menu is locked.
    Tap({2, 0});
    EXPECT_EQ(ammoTxt->text, "0/6");
    EXPECT_FALSE(menuBtn->interactable);
    EXPECT_EQ(reloadTxt->text, "Reloading...");
    EXPECT_FLOAT_EQ(scope->color.a, 1);
    StepSeconds(1.3f);  // about 1.33 s of the 1.5 s reload have passed
    Tap({2, 0});
    EXPECT_EQ(ammoTxt->text, "0/6");
    EXPECT_FLOAT_EQ(enemy->health, 1000 - 6 * kPistol.damage);
    // The fill shows the share of the reload still to come: after about 1.35 s of 1.5 s roughly a
    // tenth is left. A fill that grew with the time passed would be near 0.9.
    EXPECT_LT(scope->fillAmount, 0.2f);
    // With the two frames of the tap this makes about 1.57 s, just past the end of the reload.
    StepSeconds(0.2f);
    EXPECT_EQ(ammoTxt->text, "6/6");
    EXPECT_TRUE(menuBtn->interactable);
    EXPECT_EQ(reloadTxt->text, "");
    EXPECT_FLOAT_EQ(scope->color.a, 0);
    Tap({2, 0});
    EXPECT_EQ(ammoTxt->text, "5/6");
}

TEST_F(WeaponsTest, TheCooldownIsTheFireRateOrTheFireSoundOfAOneShotWeapon) {
    struct Case {
        WeaponValues weapon;
        float stillCooling, ready;  // seconds after the first shot
    };
    const Case cases[] = {
        {kPistol, 0.2f, 0.35f},  // the fire rate (0.3 s) is longer than its sound
        {kSniper, 0.6f, 0.85f},  // waits for its 0.8 s sound though its fire rate is 0.1 s
    };
    for (const Case& c : cases) {
        SetUp();
        // These are the entries of the previous round. Build selects weapons.front(), so without
        // clearing, the sniper round would start with the old pistol selected.
        weapons.clear();
        clips.clear();
        // Marks the weapon as owned before its entry wakes; without this only the pistol would be.
        PlayerPrefs::SetInt(c.weapon.saveName, 1);
        Build({c.weapon});
        Health* enemy = Target("EnemyGermanyRifleman", Layers::Enemy, {2, 0, 0});
        Step(2);
        Vector2 p = camera->WorldToScreenPoint({2, 0, 0});
        // With the finger kept down, the weapon fires again by itself as soon as the cooldown
        // ends, so the second loss of health marks that moment.
        Input::PointerPressed(p);  // held down all along
        Step();
        ASSERT_FLOAT_EQ(enemy->health, 1000 - c.weapon.damage) << c.weapon.saveName;
        StepSeconds(c.stillCooling);
        EXPECT_FLOAT_EQ(enemy->health, 1000 - c.weapon.damage) << c.weapon.saveName;
        // Brings the total to the ready time. For the sniper that is 0.6 s and then 0.25 s more,
        // just past its 0.8 s sound. It is also too early for a third shot, so exactly two hits
        // are expected.
        StepSeconds(c.ready - c.stillCooling);
        EXPECT_FLOAT_EQ(enemy->health, 1000 - 2 * c.weapon.damage) << c.weapon.saveName;
        Input::PointerReleased(p);
        Step();
    }
}

TEST_F(WeaponsTest, TheReloadButtonRefillsAtOnceAndAChangedWeaponStartsFull) {
    PlayerPrefs::SetInt(kRifle.saveName, 1);
    Build({kPistol, kRifle});
    Target("EnemyGermanyRifleman", Layers::Enemy, {2, 0, 0});
    Step(2);
    Tap({2, 0});
    // Falls within the cooldown of the first tap and costs no round, which is why three taps leave
    // 4 of 6.
    Tap({2, 0});
    StepSeconds(0.4f);
    Tap({2, 0});
    ASSERT_EQ(ammoTxt->text, "4/6");
    // Asking for a reload empties the magazine at once; the 4 rounds left are not kept or added to
    // the new ones.
    wm->ReloadBtnClicked();
    EXPECT_EQ(ammoTxt->text, "0/6");
    StepSeconds(1.6f);
    EXPECT_EQ(ammoTxt->text, "6/6");
    Tap({2, 0});
    StepSeconds(0.4f);
    weapons[1]->BuyEquipWeapon();  // owned: equipped at once
    EXPECT_EQ(ammoTxt->text, "5/5");
    // The pistol was put away with 5 rounds and comes back with 6, since changing weapons fills
    // the magazine.
    weapons[0]->BuyEquipWeapon();
    EXPECT_EQ(ammoTxt->text, "6/6");
}

TEST_F(WeaponsTest, AReloadAskedForDuringACooldownIsNotCutShortByIt) {
    Build({kPistol});
    Health* enemy = Target("EnemyGermanyRifleman", Layers::Enemy, {2, 0, 0});
    Step(2);
    Tap({2, 0});  // a 0.3 s cooldown starts
    wm->ReloadBtnClicked();
    // If the end of the cooldown also ended the reload, the weapon could fire from 0.3 s on and
    // the next tap would hurt the enemy.
    StepSeconds(0.5f);  // the cooldown would be over by now
    Tap({2, 0});
    EXPECT_EQ(ammoTxt->text, "0/6");
    EXPECT_FLOAT_EQ(enemy->health, 1000 - kPistol.damage);
    EXPECT_FALSE(menuBtn->interactable);
    // About 1.63 s since the reload was asked for, past its 1.5 s.
    StepSeconds(1.1f);
    EXPECT_EQ(ammoTxt->text, "6/6");
    EXPECT_TRUE(menuBtn->interactable);
}

TEST_F(WeaponsTest, BuyingNeedsThePriceInSurvivalPoints) {
    PlayerPrefs::SetInt(WeaponManager::kSurvivalPointsKey, 5);
    Build({kPistol, kRifle});
    SurvivalWeaponInfo* pistol = weapons[0];
    SurvivalWeaponInfo* rifle = weapons[1];
    EXPECT_EQ(PlayerPrefs::GetInt(SurvivalWeaponInfo::kPistolKey), 1);  // owned on a fresh install
    EXPECT_TRUE(pistol->isOwned && pistol->isEquipped);
    EXPECT_EQ(pistol->buyEquipBtnTxt->text, "Equipped");
    EXPECT_EQ(rifle->buyEquipBtnTxt->text, "8");
    EXPECT_EQ(pointsTxt->text, "5");

    // A refused purchase must change nothing: not the ownership, the balance, the stored value or
    // the weapon in use.
    rifle->BuyEquipWeapon();  // 5 points, price 8
    EXPECT_FALSE(rifle->isOwned);
    EXPECT_EQ(wm->SurvivalPoints(), 5);
    EXPECT_EQ(PlayerPrefs::GetInt(kRifle.saveName), 0);
    EXPECT_EQ(wm->survivalWeaponSelected.get(), pistol);

    // 5 and 6 make 11 points, and the price of 8 leaves the 3 expected in the balance, in
    // PlayerPrefs and on the label.
    wm->SetSurvivalPoints(wm->SurvivalPoints() + 2 * 3);  // three waves cleared
    rifle->BuyEquipWeapon();
    EXPECT_TRUE(rifle->isOwned && rifle->isEquipped);
    EXPECT_EQ(wm->SurvivalPoints(), 3);
    EXPECT_EQ(PlayerPrefs::GetInt(WeaponManager::kSurvivalPointsKey), 3);
    EXPECT_EQ(pointsTxt->text, "3");
    EXPECT_EQ(PlayerPrefs::GetInt(kRifle.saveName), 1);
    EXPECT_EQ(wm->survivalWeaponSelected.get(), rifle);
    EXPECT_EQ(rifle->buyEquipBtnTxt->text, "Equipped");
    EXPECT_FALSE(pistol->isEquipped);
    // The replaced weapon stays owned, so its caption offers to equip it and does not show a
    // price.
    EXPECT_EQ(pistol->buyEquipBtnTxt->text, "Equip");
}

TEST_F(WeaponsTest, TheWeaponMenuFreezesTheBattleAndClosesToNormalSpeed) {
    Build({kPistol});
    GameObject* menu = Make("WeaponMenu");
    menu->SetActive(false);
    Time::SetTimeScale(2);  // double speed was on
    wm->WeaponMenuHideShow(menu);
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    // The same call opens and closes the menu, going by whether it is shown. The speed of 2 from
    // before is not restored.
    wm->WeaponMenuHideShow(menu);
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(WeaponsTest, AHitShowsTheEffectColourOfTheTargetKind) {
    struct Case {
        const char* name;
        Color colour;
    };
    const Case cases[] = {
        {"EnemyGermanyRifleman", {1, 0, 0, 1}},
        {"EnemyGermanyCar", {0.7755806f, 1, 0, 0.5f}},
        {"EnemyGermanyTank", {0.7755806f, 1, 0, 0.5f}},
    };
    Build({kPistol});
    float x = -4;
    // The units differ only in name and place, so the name alone must decide the colour. Earlier
    // targets stay in the scene, and 4 units between them keep their one-unit-wide boxes apart.
    for (const Case& c : cases) {
        Target(c.name, Layers::Enemy, {x, 0, 0});
        Step(2);
        // Resets the colour, so the tank cannot pass on the colour left behind by the car, which
        // is the same.
        effect->startColor = Color::white();
        Tap({x, 0});
        EXPECT_EQ(effect->startColor, c.colour) << c.name;
        EXPECT_TRUE(effect->isPlaying()) << c.name;
        StepSeconds(0.4f);
        x += 4;
    }
}

TEST_F(WeaponsTest, AimingOffHoldsFireAndHidesTheScope) {
    Build({kPistol});
    Health* enemy = Target("EnemyGermanyRifleman", Layers::Enemy, {2, 0, 0});
    Step(2);
    // Each call switches aiming over: the first turns it off and hides the scope, the second
    // brings both back.
    wm->SniperModeHideShow();
    EXPECT_FALSE(wm->weaponInUse);
    EXPECT_FLOAT_EQ(scope->color.a, 0);
    Tap({2, 0});
    EXPECT_FLOAT_EQ(enemy->health, 1000);
    wm->SniperModeHideShow();
    EXPECT_FLOAT_EQ(scope->color.a, 1);
    Tap({2, 0});
    EXPECT_FLOAT_EQ(enemy->health, 1000 - kPistol.damage);
}

}  // namespace
