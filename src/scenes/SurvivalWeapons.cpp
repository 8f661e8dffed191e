// The survival weapons in the survival scene: data/weapons.json, the manager with its sounds and hit effect,
// the controls on the battle interface, the weapon menu, the enemies' touch boxes, and the automatic
// player's two moves with them.
#include "scenes/SurvivalWeapons.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "battle/Vocabulary.h"
#include "menus/LanguageTable.h"
#include "platform/Assets.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/ContentErrors.h"
#include "platform/GameObject.h"
#include "platform/Physics2D.h"
#include "platform/Render.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/LevelDesc.h"
#include "scenes/ScreenKit.h"
#include "sound/Sounds.h"
#include "survival/SurvivalEnemyGameHandler.h"
#include "survival/SurvivalWeaponInfo.h"
#include "survival/WeaponManager.h"
#include "units/Health.h"

namespace {

constexpr float kTouchMargin = 0.25f;  // world units added round a unit's body: a fingertip is broad
constexpr int kHitEffectBurst = 14;    // particles of one hit
constexpr int kHitEffectOrder = 2100;  // above the units and their muzzle flashes
constexpr Color kAimOffTint{0.55f, 0.55f, 0.55f, 1};  // the aiming switch while aiming is off

using nlohmann::json;

// Checks and copies one entry field by field, stopping at the first bad one and naming it in
// wrong. On false, w may be partly filled, so the caller must drop it. Keys that are not asked for
// here are ignored.
bool ReadWeapon(const json& j, WeaponData& w, std::string& wrong) {
    if (!j.is_object()) {
        wrong = "not an object";
        return false;
    }
    // The three readers below share one pattern: a missing key, a wrong type and a value out of
    // range all end in the same message, and out is written only when the value passed.
    auto text = [&](const char* key, std::string& out) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_string() || it->get<std::string>().empty()) {
            wrong = std::string(key) + ": a name is needed";
            return false;
        }
        out = it->get<std::string>();
        return true;
    };
    // The range is tested on the double, before narrowing: 1e39 is a valid JSON number but above
    // the largest float (about 3.4e38), so it is refused here instead of being converted.
    auto number = [&](const char* key, float& out, float min) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_number() || it->get<double>() < min ||
            it->get<double>() > std::numeric_limits<float>::max()) {
            wrong = std::string(key) + ": a number of at least " + std::to_string(min) + " is needed";
            return false;
        }
        out = it->get<float>();
        return true;
    };
    // Only JSON integers pass, so 6.0 is refused where 6 is accepted. The value is compared as 64
    // bits, so 3000000000 is reported as wrong instead of being squeezed into an int.
    auto whole = [&](const char* key, int& out, int min) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer() || it->get<int64_t>() < min ||
            it->get<int64_t>() > std::numeric_limits<int>::max()) {
            wrong = std::string(key) + ": a whole number of at least " + std::to_string(min) + " is needed";
            return false;
        }
        out = int(it->get<int64_t>());
        return true;
    };
    if (!text("name", w.name) || !text("saveName", w.saveName) || !text("fireSound", w.fireSound) ||
        !text("reloadSound", w.reloadSound) || !text("sprite", w.sprite))
        return false;
    // A price, damage or fireRate of 0 is accepted, but a magazine must hold at least one round.
    if (!whole("price", w.price, 0) || !whole("magazine", w.magazine, 1) || !number("damage", w.damage, 0) ||
        !number("fireRate", w.fireRate, 0))
        return false;
    auto one = j.find("oneShot");
    if (one == j.end() || !one->is_boolean()) {
        wrong = "oneShot: true or false is needed";
        return false;
    }
    w.oneShot = one->get<bool>();
    return true;
}

// The values are matched by position to the fields of WeaponData, so adding or moving a field
// there means changing this list too. Price 0 and the pistol's key are what ParseWeapons asks of a
// first weapon, so this fallback meets the same rule.
WeaponData Pistol() {
    return {
        "pistol",          SurvivalWeaponInfo::kPistolKey, 0, 35, 6, 0.4f, false, "pistol", "reload_revolver",
        "ui/weapon/pistol"};
}

// Settles a clip together with its variants, which are clips of their own and would otherwise be
// left out. A null clip is ignored, and there is nothing to do when sounds are not being made in
// the background.
void SettleNow(AudioClip c) {
    if (!c || !sfx::MakingInBackground()) return;
    c->Settle();
    for (AudioClip take : c->variants) take->Settle();
}

}  // namespace

bool ParseWeapons(const std::string& jsonText, std::vector<WeaponData>& out, std::string& error) {
    // The last argument turns exceptions off: malformed text gives a discarded value, which the
    // next line tests, instead of a throw.
    json j = json::parse(jsonText, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "weapons.json is not a JSON object";
        return false;
    }
    auto list = j.find("weapons");
    if (list == j.end() || !list->is_array() || list->empty()) {
        error = "weapons: a list of at least one weapon is needed";
        return false;
    }
    // Entries are gathered here and moved to out only after the last check, which is how a failure
    // leaves the caller's list untouched.
    std::vector<WeaponData> read;
    std::set<std::string> keys;
    for (size_t i = 0; i < list->size(); ++i) {
        WeaponData w;
        std::string wrong;
        // One bad entry refuses the whole list. The index in the message counts from 0: a magazine
        // of 0 in the third entry gives "weapons[2]: magazine: a whole number of at least 1 is
        // needed".
        if (!ReadWeapon((*list)[i], w, wrong)) {
            error = "weapons[" + std::to_string(i) + "]: " + wrong;
            return false;
        }
        // saveName is the preferences key that BuildSurvivalWeapons reads ownership from, so two
        // weapons sharing one would become owned together.
        if (!keys.insert(w.saveName).second) {
            error = "weapons[" + std::to_string(i) + "]: saveName '" + w.saveName + "' is given twice";
            return false;
        }
        read.push_back(w);
    }
    // The first is the weapon every run starts with, so it must be the one that is always owned.
    if (read.front().saveName != SurvivalWeaponInfo::kPistolKey || read.front().price != 0) {
        error = std::string("weapons[0]: the first weapon is the free one with saveName '") +
                SurvivalWeaponInfo::kPistolKey + "'";
        return false;
    }
    out = std::move(read);
    return true;
}

const std::vector<WeaponData>& ShippedWeapons() {
    // The lambda runs on the first call only, so later edits to the file show after a restart. The
    // list is never empty, since an empty one is refused by ParseWeapons and the fallback holds
    // one weapon, and the returned reference stays valid between calls.
    static const std::vector<WeaponData> weapons = [] {
        const std::string path = DataDirectory() + "/weapons.json";
        std::ifstream f(path);
        std::stringstream ss;
        ss << f.rdbuf();
        std::vector<WeaponData> w;
        // This text is reported only when the file could not be opened, because ParseWeapons is
        // then skipped. An empty file does open, and ParseWeapons replaces the text with its own
        // reason.
        std::string error = "it cannot be read";
        if (!f || !ParseWeapons(ss.str(), w, error)) {
            ContentErrors::Report(path + ": " + error + "; the survival weapons are the pistol alone");
            w = {Pistol()};
        }
        return w;
    }();
    return weapons;
}

void AddWeaponTouchBox(GameObject* enemyTemplate) {
    if (!enemyTemplate) return;
    auto* body = enemyTemplate->GetComponent<BoxCollider2D>();
    // The box sits on a child because a layer belongs to a whole object: the enemy keeps its own
    // layer, which Target tests, while the box gets the hit-check layer. Target finds the child by
    // this name, so the two must match.
    GameObject* touch = enemyTemplate->scene()->CreateObject("WeaponTouchBox", enemyTemplate->transform());
    touch->layer = Layers::ExplosionCheckerLayer;
    auto* box = touch->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->size = body ? body->size : Vector2{0.5f, 1.2f};
    // The margin counts twice per axis, once for each side, and the offset stays the body's so the
    // box grows evenly. Without a body, 0.5 by 1.2 becomes 1.0 by 1.7, and with the offset of 0.6
    // it reaches from 0.25 below the origin to 1.45 above it.
    box->size = {box->size.x + 2 * kTouchMargin, box->size.y + 2 * kTouchMargin};
    box->offset = body ? body->offset : Vector2{0, 0.6f};
}

// Works in a fixed order: touch boxes, the manager on an inactive object, the handlers, the
// screens that use them, one menu entry per weapon, and last the activation. Without a director,
// the touch boxes and the director's link to the manager are left out.
WeaponManager* BuildSurvivalWeapons(Scene& s, const SurvivalScreens& parts) {
    if (parts.director)
        for (EnemiesToSpawn& e : parts.director->enemiesToSpawn)
            for (RefList<GameObject>* kind :
                 {&e.riflemen, &e.assault, &e.machinegunner, &e.specialman, &e.lightVehicle, &e.tank})
                for (auto& t : *kind) AddWeaponTouchBox(t.get());
    auto place = [](GameObject* g) { return g ? g->transform() : nullptr; };
    // The touch boxes are for the finger alone: no trigger of the battle should ever meet one.
    for (int layer = 0; layer < 32; ++layer)
        s.physics().IgnoreLayerCollision(Layers::ExplosionCheckerLayer, layer);

    GameObject* root = s.CreateObject("WeaponManager");
    root->SetActive(false);  // wakes once it is wired
    auto* effect = root->AddComponent<ParticleSystem>();
    // The preset comes first so that the settings below have the last word over it.
    ParticleSystem::ApplyPreset(*effect, ParticleSystem::Preset::Sparks);
    effect->playOnAwake = false;
    effect->burst = kHitEffectBurst;
    effect->sortingOrder = kHitEffectOrder;
    auto* wm = root->AddComponent<WeaponManager>();
    wm->hitEffect = effect;
    wm->firingAudioSource = root->AddComponent<AudioSource>();
    wm->reloadingAudioSource = root->AddComponent<AudioSource>();
    wm->mainCamera = s.FindObjectOfType<Camera>();
    wm->buySound = ClipNamed("buy");
    wm->equipSound = ClipNamed("click");
    SettleNow(wm->buySound);
    SettleNow(wm->equipSound);

    Ref<WeaponManager> manager(wm);
    ScreenBindings kit = ui::ScreenKit();
    // The handlers must exist before the screen that uses them, yet they need the menu which that
    // screen creates. They therefore share this holder, empty until the menu is built, and test it
    // before use. aimRef and entryRef work the same way.
    auto menuRef = std::make_shared<Ref<GameObject>>();
    kit.On("WeaponMenuHideShow", std::function<void()>([manager, menuRef] {
               if (manager && *menuRef) manager->WeaponMenuHideShow(menuRef->get());
           }));
    // Back goes through the same call as the menu button, but only while the menu is active, so
    // pressing it with the menu closed does nothing here.
    kit.OnBack("CloseWeaponMenu", std::function<void()>([manager, menuRef] {
                   if (manager && *menuRef && (*menuRef)->activeSelf())
                       manager->WeaponMenuHideShow(menuRef->get());
               }));
    ui::BindMethods<WeaponManager>(kit, wm, {{"ReloadBtnClicked", &WeaponManager::ReloadBtnClicked}});
    auto aimRef = std::make_shared<Ref<Button>>();
    kit.On("SniperModeHideShow", std::function<void()>([manager, aimRef] {
               if (!manager) return;
               manager->SniperModeHideShow();
               // Read after the switch has been made, so the tint follows the manager's own state
               // and no second flag has to be kept in step.
               if (*aimRef && (*aimRef)->targetGraphic)
                   (*aimRef)->targetGraphic->color = manager->weaponInUse ? Color::white() : kAimOffTint;
           }));

    // The screens below are built from this one kit, so a new shared handler has to be registered
    // above this line.
    Screen menu = ui::BuildScreen(s, place(parts.menuCanvas), "survival_weapons_menu", kit);
    *menuRef = menu.Require("WeaponMenu");
    wm->survivalPointsTxt = menu.Require<Text>("SurvivalPointsTxt");
    GameObject* grid = menu.Require("WeaponGrid");

    Screen controls = ui::BuildScreen(s, place(parts.gamePanel), "survival_weapons", kit);
    wm->sniperScopeImg = controls.Require<Image>("SniperScope");
    if (wm->sniperScopeImg) {
        wm->sniperScopeImg->type = Image::Type::Filled;
        wm->sniperScopeImg->fillMethod = Image::FillMethod::Radial360;
        wm->sniperScopeImg->fillOrigin = 2;
    }
    wm->currentWeaponImg = controls.Require<Image>("CurrentWeaponImg");
    wm->currentAmmoTxt = controls.Require<Text>("CurrentAmmoTxt");
    wm->reloadIndicatorTxt = controls.Require<Text>("ReloadIndicatorTxt");
    wm->currentWeaponBtnReloadTxt = controls.Require<Text>("CurrentWeaponBtnReloadTxt");
    wm->weaponMenuBtn = controls.Require<Button>("WeaponMenuButton");
    *aimRef = controls.Require<Button>("AimButton");
    if (parts.betweenWavesPanel)
        ui::BuildScreen(s, place(parts.betweenWavesPanel), "survival_weapons_shop", kit);

    const std::vector<WeaponData>& weapons = ShippedWeapons();
    for (size_t i = 0; i < weapons.size() && grid; ++i) {
        const WeaponData& d = weapons[i];
        // Each weapon gets its own copy of the kit: the shared handlers stay available, while the
        // texts and the buy handler of one entry cannot leak into the next.
        ScreenBindings entryKit = kit;
        const std::string nameKey = "weapons." + d.name;
        entryKit.AddValue("weaponName", LanguageTable::Text(nameKey));
        // The menu shows damage without its fraction, 12.5 as "12"; the weapon itself gets the
        // full value further down.
        entryKit.AddValue("weaponStats",
                          LanguageTable::Format("weapons.stats", {{"damage", std::to_string(int(d.damage))},
                                                                  {"rounds", std::to_string(d.magazine)}}));
        auto entryRef = std::make_shared<Ref<SurvivalWeaponInfo>>();
        entryKit.On("BuyEquipWeapon", std::function<void()>([entryRef] {
                        if (*entryRef) (*entryRef)->BuyEquipWeapon();
                    }));
        Screen entry = menu.Instantiate(s, "WeaponEntry", grid->transform(), entryKit, "Weapon_" + d.name);
        GameObject* entryRoot = entry.roots.empty() ? nullptr : entry.roots.front();
        if (!entryRoot) continue;
        auto* w = entryRoot->AddComponent<SurvivalWeaponInfo>();
        w->weaponManager = wm;
        w->audioSource = entryRoot->AddComponent<AudioSource>();
        w->weaponID = int(i);
        w->weaponSaveName = d.saveName;
        w->price = d.price;
        w->weaponSprite = SpriteNamed(d.sprite);
        w->weaponImgUI = entry.Require<Image>("WeaponImg");
        w->buyEquipBtn = entry.Require<Button>("BuyEquipBtn");
        w->buyEquipBtnTxt = entry.Require<Text>("BuyEquipBtnTxt");
        w->currencyImg = entry.Require("CurrencyImg");
        w->damage = d.damage;
        // A weapon starts with a full magazine: capacity and rounds left are both set from the
        // data.
        w->ammoCapacity = w->ammoLeft = d.magazine;
        w->fireRate = d.fireRate;
        w->isOneShotWeapon = d.oneShot;
        w->fireSound = ClipNamed(d.fireSound);
        w->reloadSound = ClipNamed(d.reloadSound);
        SettleNow(w->fireSound);
        SettleNow(w->reloadSound);
        // The entries start only when the menu is first opened; what they own is known from the start, so
        // that nothing asks to buy a weapon that is already paid for.
        w->isOwned = i == 0 || PlayerPrefs::GetInt(d.saveName, 0) == 1;
        w->isEquipped = i == 0;
        if (w->weaponImgUI) w->weaponImgUI->sprite = w->weaponSprite;
        *entryRef = w;
        wm->survivalWeapons.push_back(w);
        if (i == 0) wm->survivalWeaponSelected = w;
    }
    // Has to follow the last screen, or handlers used by a later one would still count as unused.
    ui::ReportUnusedHandlers(kit, "the survival weapons");
    if (parts.director) parts.director->weaponManager = wm;
    // Comes last because the manager wakes here and should find its widgets, its weapon list and
    // the selected weapon already in place.
    root->SetActive(true);
    return wm;
}

namespace SurvivalWeaponsAuto {

// Owned and affordable weapons compete in one search by price, so a cheaper gun is never bought
// while a dearer one is owned. With 300 points, the pistol at 0 and others at 250 and 400, it
// picks the 250 one; if the 400 one is already owned, it picks that instead.
bool BuyBest(Scene& s) {
    auto* wm = s.FindObjectOfType<WeaponManager>();
    if (!wm) return false;
    SurvivalWeaponInfo* best = nullptr;
    for (auto& w : wm->survivalWeapons) {
        if (!w || (!w->isOwned && w->price > wm->SurvivalPoints())) continue;
        // On equal prices the earlier weapon in the list stays chosen.
        if (!best || w->price > best->price) best = w.get();
    }
    // Nothing to do once the best choice is in hand. A best weapon that is owned but not equipped
    // goes on, so a later call can still equip it.
    if (!best || (best->isOwned && best->isEquipped)) return false;
    best->BuyEquipWeapon();
    return true;
}

// Looks for the living enemy with the smallest x in view, taking low x as the player's end.
// screenPoint is written only when an enemy is found, so the caller must check the result first.
bool Target(Scene& s, Vector2& screenPoint) {
    auto* cam = s.FindObjectOfType<Camera>();
    if (!cam) return false;
    const Vector3 c = cam->transform()->position();
    const float halfWidth = cam->WorldWidth() / 2;
    bool found = false;
    float nearest = std::numeric_limits<float>::max();
    for (Health* h : s.FindObjectsOfType<Health>()) {
        GameObject* g = h->gameObject();
        if (g->layer != Layers::Enemy || h->health <= 0) continue;
        const Vector3 p = g->transform()->position();
        // Only the horizontal view counts, judged by the enemy's position and not its box. With
        // the camera at x 10 and a view 16 wide, enemies from 2 to 18 qualify, both edges
        // included.
        if (p.x < c.x - halfWidth || p.x > c.x + halfWidth || p.x >= nearest) continue;
        auto* touch = g->transform()->Find("WeaponTouchBox");
        if (!touch) continue;
        auto* box = touch->gameObject()->GetComponent<BoxCollider2D>();
        if (!box) continue;
        // Set only after the touch box was found, so that a nearer enemy without one does not hide
        // a farther enemy that can be hit.
        nearest = p.x;
        // Aims at the centre of the box, not at the enemy's origin: for an enemy at (4, -1) with
        // an offset of (0, 0.6) that is (4, -0.4). The offset is added as it is, with no scale or
        // rotation applied.
        screenPoint = cam->WorldToScreenPoint({p.x + box->offset.x, p.y + box->offset.y, 0});
        found = true;
    }
    return found;
}

}  // namespace SurvivalWeaponsAuto
