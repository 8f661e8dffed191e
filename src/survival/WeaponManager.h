// WeaponManager: the survival player's own gun (touch an enemy to shoot it), its magazine, cooldown and
// reload, the aiming switch, the weapon menu and the survival points that buy weapons across runs.
#pragma once
#include <string>

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/UI.h"

class AudioSource;
class Camera;
class ParticleSystem;
class SurvivalWeaponInfo;

class WeaponManager : public Behaviour<WeaponManager> {
public:
    // The preferences key of the points; the cloud copy carries it too.
    static constexpr const char* kSurvivalPointsKey = "survivalPoints";

    Ref<Camera> mainCamera;
    Ref<AudioSource> firingAudioSource;
    Ref<AudioSource> reloadingAudioSource;
    int hitCheckerMask = 0;
    bool isReloading = false;
    Ref<ParticleSystem> hitEffect;
    Color vehicleHitEffectColor{0.7755806f, 1, 0, 0.5f};
    int ammo = 0;
    int ammoLeft = 0;
    float nextFire = 0;
    float timeLeft = 0;
    Ref<Text> reloadIndicatorTxt;
    Ref<Text> currentAmmoTxt;
    Ref<Image> sniperScopeImg;
    Ref<Image> currentWeaponImg;
    RefList<SurvivalWeaponInfo> survivalWeapons;
    Ref<SurvivalWeaponInfo> survivalWeaponSelected;
    int survivalPoints = 0;
    AudioClip buySound = nullptr;
    AudioClip equipSound = nullptr;
    float reloadLength = 0;
    bool weaponInUse = false;
    Ref<Text> survivalPointsTxt;
    Ref<Button> weaponMenuBtn;
    Color tempColor;
    Ref<Text> currentWeaponBtnReloadTxt;
    std::string reloadingTxtTranslation;
    bool reloadBtnClicked = false;

    int AmmoLeft() const { return ammoLeft; }
    // Starts the cooldown after a shot, or the reload once the magazine is empty.
    void SetAmmoLeft(int value);
    int SurvivalPoints() const { return survivalPoints; }
    // Stores the points under "survivalPoints" and shows them.
    void SetSurvivalPoints(int value);

    void ChangeWeapon(SurvivalWeaponInfo* weapon);
    void EquipWeapon();
    void SniperModeHideShow();
    void ReloadBtnClicked();
    // Opening the menu freezes the battle; closing it resumes at normal speed, even from double speed.
    void WeaponMenuHideShow(GameObject* menu);
    void PlayHitEffect(float r, float g, float b, float a);
    bool IsPointerOverUIObject() const;
    // 0: the cooldown of a one-shot weapon (its fire sound's length), 1: the cooldown of any other
    // (its fire rate), 2: the reload (the reload sound's length).
    Routine Reload(int type);

    void Awake() override;
    void Update() override;

private:
    void Fire(Vector2 worldPoint, class Collider2D* hit);
    void SetScopeAlpha(float a);
    void ShowAmmo();
    void SetReloadMessages(const std::string& text);
};
