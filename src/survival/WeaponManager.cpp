// The survival player's gun: touch to shoot an enemy, cooldown and reload on the sounds' lengths, the
// aiming switch, the weapon menu that freezes the battle, and the survival points kept across runs.
#include "survival/WeaponManager.h"

#include <string>

#include "battle/Vocabulary.h"
#include "menus/LanguageTable.h"
#include "menus/LanguageText.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Physics2D.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "survival/SurvivalWeaponInfo.h"
#include "units/Health.h"

namespace {
constexpr Color kBloodHitColor{1, 0, 0, 1};
constexpr int kCooldownOneShot = 0;
constexpr int kCooldown = 1;
constexpr int kReload = 2;
}  // namespace

void WeaponManager::SetSurvivalPoints(int value) {
    survivalPoints = value;
    PlayerPrefs::SetInt(kSurvivalPointsKey, value);
    if (survivalPointsTxt) survivalPointsTxt->text = std::to_string(value);
}

void WeaponManager::SetAmmoLeft(int value) {
    int type;
    if (value <= 0) {
        ammoLeft = 0;
        type = kReload;
    } else {
        ammoLeft = value;
        type =
            survivalWeaponSelected && survivalWeaponSelected->isOneShotWeapon ? kCooldownOneShot : kCooldown;
    }
    if (survivalWeaponSelected) survivalWeaponSelected->ammoLeft = ammoLeft;
    isReloading = true;
    // The label is written before the routine starts: a reload refills the magazine as it begins, and
    // the label must read empty (0/6) until the reload is over.
    ShowAmmo();
    // One cooldown or reload at a time: a reload asked for during a cooldown would otherwise be cut
    // short when the cooldown ended, letting the gun fire in the middle of the reload.
    StopAllCoroutines();
    StartCoroutine(Reload(type));
}

Routine WeaponManager::Reload(int type) {
    SurvivalWeaponInfo* weapon = survivalWeaponSelected.get();
    if (ammoLeft <= 0) {
        if (reloadBtnClicked) {
            // A reload asked for by the button leaves the hit effect where the view is, not on the last
            // enemy shot.
            Vector3 p = transform()->position();
            if (mainCamera) p.x = mainCamera->transform()->position().x;
            transform()->SetPosition({p.x, 0, 0});
            reloadBtnClicked = false;
        }
        if (weaponMenuBtn) weaponMenuBtn->interactable = false;
        SetScopeAlpha(1);
        ammoLeft = ammo;
        AudioClip clip = weapon ? weapon->reloadSound : nullptr;
        if (reloadingAudioSource) {
            reloadingAudioSource->clip = clip;
            reloadingAudioSource->Play();
        }
        reloadLength = clip ? clip->length() : 0;
        SetReloadMessages(reloadingTxtTranslation);
    } else {
        AudioClip clip = weapon ? weapon->fireSound : nullptr;
        if (firingAudioSource) {
            firingAudioSource->clip = clip;
            firingAudioSource->Play();
        }
        if (type == kCooldown)
            reloadLength = weapon ? weapon->fireRate : 0;
        else
            reloadLength = clip ? clip->length() : 0;
    }
    timeLeft = reloadLength;
    co_await WaitForSeconds(reloadLength);
    ShowAmmo();
    if (sniperScopeImg) sniperScopeImg->fillAmount = 1;
    SetReloadMessages("");
    isReloading = false;
    if (weapon && weapon == survivalWeaponSelected.get()) weapon->ammoLeft = weapon->ammoCapacity;
    SetScopeAlpha(0);
    if (weaponMenuBtn) weaponMenuBtn->interactable = true;
}

void WeaponManager::ChangeWeapon(SurvivalWeaponInfo* weapon) {
    survivalWeaponSelected = weapon;
    if (!weapon) return;
    if (currentWeaponImg) currentWeaponImg->sprite = weapon->weaponSprite;
    ammo = weapon->ammoCapacity;
    ammoLeft = weapon->ammoLeft;
    ShowAmmo();
    // A running cooldown or reload is abandoned with the weapon it belonged to.
    StopAllCoroutines();
    if (sniperScopeImg) sniperScopeImg->fillAmount = 1;
    SetReloadMessages("");
    isReloading = false;
    if (weaponMenuBtn) weaponMenuBtn->interactable = true;
}

void WeaponManager::EquipWeapon() {
    if (mainCamera) {
        Vector3 c = mainCamera->transform()->position();
        transform()->SetPosition({c.x, c.y, 0});
    }
    isReloading = false;
}

void WeaponManager::SniperModeHideShow() {
    weaponInUse = !weaponInUse;
    if (!weaponInUse) {
        SetScopeAlpha(0);
    } else {
        SetScopeAlpha(1);
        EquipWeapon();
    }
}

void WeaponManager::ReloadBtnClicked() {
    reloadBtnClicked = true;
    SetAmmoLeft(0);
}

void WeaponManager::WeaponMenuHideShow(GameObject* menu) {
    if (!menu) return;
    if (menu->activeSelf()) {
        menu->SetActive(false);
        Time::SetTimeScale(1);
    } else {
        Time::SetTimeScale(0);
        menu->SetActive(true);
    }
}

void WeaponManager::PlayHitEffect(float r, float g, float b, float a) {
    if (!hitEffect) return;
    hitEffect->startColor = {r, g, b, a};
    hitEffect->Play();
}

bool WeaponManager::IsPointerOverUIObject() const {
    return Input::IsPointerOverUI();
}

void WeaponManager::Awake() {
    hitCheckerMask = LayerMask::GetMask({LayerNames::ExplosionCheckerLayer.c_str()});
    // The scene builder names the camera; a manager made outside a built scene takes the main one.
    if (!mainCamera) mainCamera = Camera::main();
    ChangeWeapon(survivalWeaponSelected.get());
    weaponInUse = true;
    SetSurvivalPoints(PlayerPrefs::GetInt(kSurvivalPointsKey, 0));
    if (currentWeaponBtnReloadTxt) currentWeaponBtnReloadTxt->text.clear();
    int language = PlayerPrefs::GetInt(LanguageText::kLanguageKey, 0);
    reloadingTxtTranslation = language >= 0 && language <= LanguageText::kChinese
                                  ? LanguageTable::Text("weapons.reloading", language)
                                  : std::string();
}

void WeaponManager::Update() {
    if (Input::GetMouseButton() && Time::time() > nextFire && !isReloading && weaponInUse &&
        !IsPointerOverUIObject() && mainCamera) {
        Vector3 w = mainCamera->ScreenToWorldPoint(Input::mousePosition());
        Vector2 point{w.x, w.y};
        if (Collider2D* hit = Physics2D::OverlapPoint(point, hitCheckerMask)) Fire(point, hit);
    }
    if (isReloading) {
        timeLeft -= Time::deltaTime();
        if (sniperScopeImg && reloadLength > 0) sniperScopeImg->fillAmount = timeLeft / reloadLength;
    }
}

void WeaponManager::Fire(Vector2 worldPoint, Collider2D* hit) {
    auto* sprite = hit->gameObject()->GetComponentInParent<SpriteRenderer>();
    if (!sprite || sprite->gameObject()->layer != Layers::Enemy) return;
    SetScopeAlpha(1);
    nextFire = Time::time() + (survivalWeaponSelected ? survivalWeaponSelected->fireRate : 0);
    transform()->SetPosition({worldPoint.x, worldPoint.y, 0});
    SetAmmoLeft(ammoLeft - 1);
    auto* health = hit->gameObject()->GetComponentInParent<Health>();
    if (!health) return;
    if (survivalWeaponSelected) health->health -= survivalWeaponSelected->damage;
    const std::string& name = health->gameObject()->name;
    if (name.find(NameWords::Tank) != std::string::npos || name.find(NameWords::Car) != std::string::npos)
        PlayHitEffect(vehicleHitEffectColor.r, vehicleHitEffectColor.g, vehicleHitEffectColor.b,
                      vehicleHitEffectColor.a);
    else
        PlayHitEffect(kBloodHitColor.r, kBloodHitColor.g, kBloodHitColor.b, kBloodHitColor.a);
}

void WeaponManager::SetScopeAlpha(float a) {
    if (!sniperScopeImg) return;
    tempColor = sniperScopeImg->color;
    tempColor.a = a;
    sniperScopeImg->color = tempColor;
}

void WeaponManager::ShowAmmo() {
    if (currentAmmoTxt) currentAmmoTxt->text = std::to_string(ammoLeft) + "/" + std::to_string(ammo);
}

void WeaponManager::SetReloadMessages(const std::string& text) {
    if (reloadIndicatorTxt) reloadIndicatorTxt->text = text;
    if (currentWeaponBtnReloadTxt) currentWeaponBtnReloadTxt->text = text;
}
