// One weapon of the survival weapon menu: owned or for sale, equipped or not, and what its button says.
#include "survival/SurvivalWeaponInfo.h"

#include <string>

#include "menus/LanguageTable.h"
#include "menus/LanguageText.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "survival/WeaponManager.h"

namespace {
// UpdateWeaponUI picks between these three from isOwned and isEquipped; the for-sale colour is
// used only while the weapon is not owned and has a price.
constexpr Color kEquippedColor{0.06505875f, 0.392294f, 0.8113208f, 1};
constexpr Color kOwnedColor{0.1254902f, 0.6669778f, 0.8117647f, 1};
constexpr Color kForSaleColor{0.2454641f, 0.6037736f, 0.09398364f, 1};

void SetButtonColor(Button* b, Color c) {
    if (b && b->targetGraphic) b->targetGraphic->color = c;
}
}  // namespace

// References that were already assigned are kept; only empty ones are looked up, and the caption
// lookup needs buyEquipBtn to be set.
void SurvivalWeaponInfo::Awake() {
    selectedLanguage = PlayerPrefs::GetInt(LanguageText::kLanguageKey, 0);
    if (!weaponManager) weaponManager = scene()->FindObjectOfType<WeaponManager>();
    if (!audioSource) audioSource = GetComponent<AudioSource>();
    if (!buyEquipBtnTxt && buyEquipBtn)
        buyEquipBtnTxt = buyEquipBtn->gameObject()->GetComponentInChildren<Text>();
    survivalWeapon = this;
}

void SurvivalWeaponInfo::Start() {
    // This must come before the read below: a weapon whose weaponSaveName is this key then finds
    // itself owned in the same call, even with nothing stored yet.
    PlayerPrefs::SetInt(kPistolKey, 1);
    if (PlayerPrefs::GetInt(weaponSaveName, 0) == 1) {
        isOwned = true;
        // Ownership comes from the preferences, but being equipped does not: it depends on which
        // weapon the manager has selected at this moment.
        if (weaponManager && weaponManager->survivalWeaponSelected.get() == this) isEquipped = true;
    }
    UpdateWeaponUI();
}

void SurvivalWeaponInfo::OnEnable() {
    if (weaponImgUI) weaponImgUI->sprite = weaponSprite;
}

void SurvivalWeaponInfo::UpdateWeaponUI() {
    if (isOwned) {
        // Without the points symbol the caption takes the whole button.
        if (buyEquipBtnTxt && buyEquipBtn) {
            auto* textRect = buyEquipBtnTxt->rectTransform();
            auto* buttonRect = As<RectTransform>(buyEquipBtn->transform());
            if (textRect && buttonRect) {
                // With both anchors on one point, sizeDelta is the text's full size and no longer
                // an offset from a stretched parent.
                textRect->anchorMin = textRect->anchorMax = {0.5f, 0.5f};
                textRect->anchoredPosition = {0, 0};
                textRect->sizeDelta = buttonRect->sizeDelta;
            }
        }
        if (currencyImg) currencyImg->SetActive(false);
        equipTxt = LanguageTable::Text(isEquipped ? "weapons.equipped" : "weapons.equip", selectedLanguage);
        if (buyEquipBtnTxt) buyEquipBtnTxt->text = equipTxt;
        SetButtonColor(buyEquipBtn.get(), isEquipped ? kEquippedColor : kOwnedColor);
    } else if (price > 0) {
        SetButtonColor(buyEquipBtn.get(), kForSaleColor);
        if (buyEquipBtnTxt) buyEquipBtnTxt->text = std::to_string(price);
    }
}

// Keeps at most one listed weapon equipped by clearing the flag on the others and redrawing them.
// This weapon's own button is left to the caller, which redraws it once everything has changed.
void SurvivalWeaponInfo::EquipThis() {
    isEquipped = true;
    if (weaponManager) {
        for (auto& other : weaponManager->survivalWeapons) {
            if (!other || other.get() == this) continue;
            other->isEquipped = false;
            other->UpdateWeaponUI();
        }
    }
}

void SurvivalWeaponInfo::BuyEquipWeapon() {
    // Pressing the equipped weapon must stop here, because ChangeWeapon would abandon a running
    // cooldown or reload.
    if (isOwned && isEquipped) return;
    if (isOwned) {
        EquipThis();
        if (audioSource && weaponManager) audioSource->PlayOneShot(weaponManager->equipSound);
    } else {
        // A price equal to the balance is enough: with 300 points a price of 300 leaves 0, while
        // 301 returns with nothing changed. The null test also covers the later uses of
        // weaponManager in this branch.
        if (!weaponManager || weaponManager->SurvivalPoints() < price) return;
        weaponManager->SetSurvivalPoints(weaponManager->SurvivalPoints() - price);
        // Start compares the stored value with 1, so this is what keeps the weapon owned in later
        // runs.
        PlayerPrefs::SetInt(weaponSaveName, 1);
        isOwned = true;
        if (audioSource) audioSource->PlayOneShot(weaponManager->buySound);
        EquipThis();
    }
    if (weaponManager) weaponManager->ChangeWeapon(this);
    UpdateWeaponUI();
}
