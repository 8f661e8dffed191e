// MenuScript: on every menu scene. Keeps the campaign unlock keys up to date, shows each campaign's
// button locked or unlocked, opens scenes, switches sound and music, hands a new custom level to the
// editor, and shows the one-time popup of the maker's other game.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/UI.h"

class AudioManager;

class MenuScript : public Behaviour<MenuScript> {
public:
    // Settings: the store page of the other game, and the social-media pages by name. Each is a
    // preference string; a missing or empty one means the built-in address.
    static inline const std::string kOtherGameStoreKey = "OtherGameStoreAddress";
    static inline const std::string kSocialLinkKeyPrefix = "SocialMediaLink";
    static std::string OtherGameStoreAddress();
    // The address of a social-media page named by a button ("YouTube"), or the argument itself when it
    // already is an address.
    static std::string SocialMediaAddress(const std::string& link);

    Ref<GameObject> _popupBrassveil;
    Ref<AudioManager> audioManager;
    Ref<GameObject> keyboard;    // the on-screen keyboard last opened (none on a desktop)
    Ref<InputField> inputField;  // the start money of a new custom level
    Ref<GameObject> GermanCampaignButtonButtonUnlocked, GermanCampaignButtonLocked;
    Ref<GameObject> FrenchCampaignButtonButtonUnlocked, FrenchCampaignButtonLocked;
    Ref<GameObject> RussianCampaignButtonButtonUnlocked, RussianCampaignButtonLocked;
    Ref<GameObject> OttomanCampaignButtonButtonUnlocked, OttomanCampaignButtonLocked;
    Ref<GameObject> AustriaHungaryCampaignButtonButtonUnlocked, AustriaHungaryCampaignButtonLocked;
    Ref<GameObject> USACampaignButtonUnlocked, USACampaignButtonLocked;
    Ref<GameObject> ItalyCampaignButtonUnlocked, ItalyCampaignButtonLocked;
    Ref<GameObject> RedArmyCampaignButtonUnlocked, RedArmyCampaignButtonLocked;
    Ref<GameObject> WhiteArmyCampaignButtonUnlocked, WhiteArmyCampaignButtonLocked;
    Ref<Image> soundButtonImg, musicButtonImg;
    std::vector<Sprite> soundAndMusicButtonSprites;  // 0 sound on, 1 sound off, 2 music on, 3 music off
    Ref<GameObject> backgroundMusic;

    // The field names of each campaign's two buttons, German to White Army (as the screens name them).
    struct CampaignButtonFields {
        const char* campaign;
        const char* unlockedName;
        const char* lockedName;
        Ref<GameObject> MenuScript::*unlocked;
        Ref<GameObject> MenuScript::*locked;
    };
    static const std::array<CampaignButtonFields, 9>& CampaignButtons();

    void ButtonClicked(int index);
    void LevelButtonClicked(int index);
    void MainMenuButton();
    void AnalyticsTrackerButtonClick(int sceneBuildIndex);
    void ClickMoneyTextFieldSelect();
    void ClickSocialMedia(const std::string& link);
    void LanguageSelectionClick(int languageSelected);
    void SoundButtonClicked();
    void MusicButtonClicked();
    void CreativeSelectPlayerCountry(int countryID);
    void CreativeSelectEnemyCountry(int countryID);
    void CreativeSelectMapType(int mapID);
    void CreativeOpenScene();
    void OpenLinkBrassveil();
    void CloseBrassveilPopup();

    void Awake() override;
    void Start() override;

private:
    void ShowSprite(Image* img, size_t index);
};
