// The menus' shared controller: unlock keys from the rules, campaign buttons, scene changes, the sound and
// music switches, the hand-over of a new custom level, and the links out of the game.
#include "menus/MenuScript.h"

#include <charconv>

#include "battle/Vocabulary.h"
#include "editor/CustomLevelManager.h"
#include "menus/CampaignProgress.h"
#include "platform/Analytics.h"
#include "platform/Audio.h"
#include "platform/Device.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "units/AudioManager.h"

namespace {
constexpr int kNewLevelStartMoney = 100;  // funds, when the player typed none
constexpr const char* kStartMoneyWhenEmpty = "100";
constexpr int kClickSound = 0;  // entry of the game and interface sounds a menu button plays

// The built-in addresses behind the settings; a search page rather than an account that could change
// hands.
constexpr const char* kOtherGameStoreDefault = "https://play.google.com/store/search?q=Brassveil&c=apps";
struct SocialLink {
    const char* name;
    const char* address;
};
constexpr SocialLink kSocialLinks[] = {
    {"YouTube", "https://www.youtube.com/results?search_query=Firestep+game"},
    {"Reddit", "https://www.reddit.com/search/?q=Firestep"},
    {"Discord", "https://discord.com/servers?query=Firestep"},
};
}  // namespace

std::string MenuScript::OtherGameStoreAddress() {
    std::string s = PlayerPrefs::GetString(kOtherGameStoreKey, "");
    return s.empty() ? kOtherGameStoreDefault : s;
}

std::string MenuScript::SocialMediaAddress(const std::string& link) {
    if (Device::IsWebAddress(link)) return link;
    std::string s = PlayerPrefs::GetString(kSocialLinkKeyPrefix + link, "");
    if (!s.empty()) return s;
    for (const SocialLink& l : kSocialLinks)
        if (link == l.name) return l.address;
    return link;
}

const std::array<MenuScript::CampaignButtonFields, 9>& MenuScript::CampaignButtons() {
    using M = MenuScript;
    static const std::array<CampaignButtonFields, 9> k = {{
        {"German", "GermanCampaignButtonButtonUnlocked", "GermanCampaignButtonLocked",
         &M::GermanCampaignButtonButtonUnlocked, &M::GermanCampaignButtonLocked},
        {"French", "FrenchCampaignButtonButtonUnlocked", "FrenchCampaignButtonLocked",
         &M::FrenchCampaignButtonButtonUnlocked, &M::FrenchCampaignButtonLocked},
        {"Russian", "RussianCampaignButtonButtonUnlocked", "RussianCampaignButtonLocked",
         &M::RussianCampaignButtonButtonUnlocked, &M::RussianCampaignButtonLocked},
        {"Ottoman", "OttomanCampaignButtonButtonUnlocked", "OttomanCampaignButtonLocked",
         &M::OttomanCampaignButtonButtonUnlocked, &M::OttomanCampaignButtonLocked},
        {"AustriaHungary", "AustriaHungaryCampaignButtonButtonUnlocked", "AustriaHungaryCampaignButtonLocked",
         &M::AustriaHungaryCampaignButtonButtonUnlocked, &M::AustriaHungaryCampaignButtonLocked},
        {"USA", "USACampaignButtonUnlocked", "USACampaignButtonLocked", &M::USACampaignButtonUnlocked,
         &M::USACampaignButtonLocked},
        {"Italy", "ItalyCampaignButtonUnlocked", "ItalyCampaignButtonLocked", &M::ItalyCampaignButtonUnlocked,
         &M::ItalyCampaignButtonLocked},
        {"RedArmy", "RedArmyCampaignButtonUnlocked", "RedArmyCampaignButtonLocked",
         &M::RedArmyCampaignButtonUnlocked, &M::RedArmyCampaignButtonLocked},
        {"WhiteArmy", "WhiteArmyCampaignButtonUnlocked", "WhiteArmyCampaignButtonLocked",
         &M::WhiteArmyCampaignButtonUnlocked, &M::WhiteArmyCampaignButtonLocked},
    }};
    return k;
}

void MenuScript::Awake() {
    if (!PlayerPrefs::HasKey("levelAt")) PlayerPrefs::SetInt("levelAt", 2);
    // A battle left while frozen or paused must not keep the menu frozen.
    Time::SetTimeScale(1);
    // A player who muted the game must not hear the menus either.
    AudioListener::SetVolume(PlayerPrefs::GetInt("soundMuted", 0) != 0 ? 0.0f : 1.0f);
    CampaignProgress::RecomputeUnlockKeys();
    if (scene()->buildIndex() != Scenes::CampaignSelection) return;
    // kCampaigns lists British first; the buttons run German to White Army, as the campaigns do.
    for (size_t i = 0; i < CampaignButtons().size(); ++i) {
        const CampaignInfo& c = kCampaigns[i + 1];
        const CampaignButtonFields& f = CampaignButtons()[i];
        bool open = PlayerPrefs::GetInt(c.unlockKey, 0) == 1;
        if (GameObject* u = (this->*f.unlocked).get()) u->SetActive(open);
        if (GameObject* l = (this->*f.locked).get()) l->SetActive(!open);
    }
}

void MenuScript::Start() {
    if (_popupBrassveil && PlayerPrefs::GetInt("ShowedBrassveilPopup", 0) == 0) {
        _popupBrassveil->SetActive(true);
        PlayerPrefs::SetInt("ShowedBrassveilPopup", 1);
    }
    auto music = scene()->FindGameObjectsWithTag(Tags::BackgroundMusic);
    for (GameObject* g : music)
        if (g->activeSelf()) backgroundMusic = g;
    if (scene()->buildIndex() == Scenes::Settings) {
        ShowSprite(soundButtonImg.get(), PlayerPrefs::GetInt("soundMuted", 0) != 0 ? 1 : 0);
        ShowSprite(musicButtonImg.get(), PlayerPrefs::GetInt("musicMuted", 0) != 0 ? 3 : 2);
    }
    // The screen is kept awake by the window backend for the whole run.
}

void MenuScript::ShowSprite(Image* img, size_t index) {
    if (img && index < soundAndMusicButtonSprites.size()) img->sprite = soundAndMusicButtonSprites[index];
}

void MenuScript::ButtonClicked(int index) {
    SceneManager::LoadScene(index);
    if (audioManager) audioManager->PlayGameAndUserInterfaceSounds(kClickSound);
}

void MenuScript::LevelButtonClicked(int index) {
    SceneManager::LoadScene(index);
}

void MenuScript::MainMenuButton() {
    SceneManager::LoadScene(Scenes::MainMenu);
}

void MenuScript::AnalyticsTrackerButtonClick(int sceneBuildIndex) {
    Analytics::CustomEvent(SceneManager::NameOf(sceneBuildIndex) + "ButtonClicked");
}

void MenuScript::ClickMoneyTextFieldSelect() {
    // A phone opens its number pad over the field; a desktop types on its own keyboard.
    if (!Device::HasOnScreenKeyboard()) return;
}

void MenuScript::ClickSocialMedia(const std::string& link) {
    Device::OpenURL(SocialMediaAddress(link));
}

void MenuScript::LanguageSelectionClick(int languageSelected) {
    PlayerPrefs::SetInt("language", languageSelected);
}

void MenuScript::SoundButtonClicked() {
    if (PlayerPrefs::GetInt("soundMuted", 0) != 0) {
        AudioListener::SetVolume(1);
        ShowSprite(soundButtonImg.get(), 0);
        PlayerPrefs::SetInt("soundMuted", 0);
    } else {
        AudioListener::SetVolume(0);
        ShowSprite(soundButtonImg.get(), 1);
        PlayerPrefs::SetInt("soundMuted", 1);
    }
}

void MenuScript::MusicButtonClicked() {
    AudioSource* music = backgroundMusic ? backgroundMusic->GetComponent<AudioSource>() : nullptr;
    if (PlayerPrefs::GetInt("musicMuted", 0) != 0) {
        if (music) music->Play();
        ShowSprite(musicButtonImg.get(), 2);
        PlayerPrefs::SetInt("musicMuted", 0);
    } else {
        if (music) music->Stop();
        ShowSprite(musicButtonImg.get(), 3);
        PlayerPrefs::SetInt("musicMuted", 1);
    }
}

void MenuScript::CreativeSelectPlayerCountry(int countryID) {
    CustomLevelManager::levelPlayerCountry = countryID;
}
void MenuScript::CreativeSelectEnemyCountry(int countryID) {
    CustomLevelManager::levelEnemyCountry = countryID;
}
void MenuScript::CreativeSelectMapType(int mapID) {
    CustomLevelManager::levelMapType = mapID;
}

void MenuScript::CreativeOpenScene() {
    std::string money = inputField ? inputField->text : std::string();
    if (money.empty()) {
        money = kStartMoneyWhenEmpty;
        if (inputField) inputField->SetText(money);
    }
    PlayerPrefs::DeleteKey("TempSave");
    CustomLevelManager::levelCreativeGameType = 0;
    int parsed = kNewLevelStartMoney;
    auto [end, err] = std::from_chars(money.data(), money.data() + money.size(), parsed);
    // The field takes whole numbers only; anything it let through that is no number keeps the default
    // instead of failing the hand-over.
    if (err != std::errc() || end != money.data() + money.size()) parsed = kNewLevelStartMoney;
    CustomLevelManager::levelStartMoney = parsed;
}

void MenuScript::OpenLinkBrassveil() {
    Device::OpenURL(OtherGameStoreAddress());
}

void MenuScript::CloseBrassveilPopup() {
    if (_popupBrassveil) _popupBrassveil->SetActive(false);
}
