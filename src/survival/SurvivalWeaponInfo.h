// SurvivalWeaponInfo: one weapon of the survival weapon menu, its values and its buy-or-equip entry.
#pragma once
#include <string>

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/UI.h"

class AudioSource;
class WeaponManager;

class SurvivalWeaponInfo : public Behaviour<SurvivalWeaponInfo> {
public:
    // The key that marks the pistol owned; it is written on every start, so it is owned on a fresh install.
    static constexpr const char* kPistolKey = "pistolSurvival";

    Ref<WeaponManager> weaponManager;
    Ref<AudioSource> audioSource;
    Ref<SurvivalWeaponInfo> survivalWeapon;
    int weaponID = 0;
    std::string weaponSaveName;
    int price = 0;  // survival points
    Sprite weaponSprite = nullptr;
    Ref<Image> weaponImgUI;
    Ref<Button> buyEquipBtn;
    Ref<Text> buyEquipBtnTxt;
    Ref<GameObject> currencyImg;
    float damage = 0;
    int ammoCapacity = 1;
    int ammoLeft = 1;
    float fireRate = 0.5f;  // seconds between shots
    AudioClip fireSound = nullptr;
    AudioClip reloadSound = nullptr;
    bool isEquipped = false;
    bool isOwned = false;
    bool isOneShotWeapon = false;
    int selectedLanguage = 0;
    std::string equipTxt;

    void BuyEquipWeapon();
    void UpdateWeaponUI();

    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    void EquipThis();
};
