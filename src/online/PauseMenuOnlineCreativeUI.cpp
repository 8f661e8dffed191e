// The online pause menu: figures read from the level data and the hand-over fields, like and favourite
// that switch when the service answers, and the browser's return state kept up to date.
#include "online/PauseMenuOnlineCreativeUI.h"

#include "editor/LevelDataString.h"
#include "editor/SaveLoadManager.h"
#include "menus/LanguageTable.h"
#include "online/DatabaseManager.h"
#include "online/OnlineLevelsManagerUI.h"
#include "online/ReportLevelUI.h"
#include "platform/ProcessState.h"

// Runs the pause panel of a played online level. The static fields belong to no instance, so the
// values set before the scene change are still there when OnEnable reads them, together with the
// settings in the loaded level data, and fills the panel. Like and favourite send a request and
// change the static state only when the service confirms it, then redraw their button. The same
// values are copied to OnlineLevelsManagerUI's return fields, from which the main listing corrects
// the played level's row.
int PauseMenuOnlineCreativeUI::levelID = 0;
int PauseMenuOnlineCreativeUI::levelCreatorUserID = 0;
std::string PauseMenuOnlineCreativeUI::levelCreatorUsername;
std::string PauseMenuOnlineCreativeUI::levelName;
Sprite PauseMenuOnlineCreativeUI::levelCreatorImageSprite = nullptr;
int PauseMenuOnlineCreativeUI::levelLikes = 0;
int PauseMenuOnlineCreativeUI::levelViews = 0;
std::string PauseMenuOnlineCreativeUI::levelCreateDate;
bool PauseMenuOnlineCreativeUI::userHasLikedLevel = false;
bool PauseMenuOnlineCreativeUI::userHasFavoritedLevel = false;
bool PauseMenuOnlineCreativeUI::userHasReportedLevel = false;

namespace {
constexpr Color kNotLikedTint{0.45f, 0.45f, 0.45f, 1};  // the like icon while the level is not liked

// The service answers "0" when it changed something and "1" when it already was so: both are done. Any
// other text (a broken service, a proxy's page) stored nothing, so the button must not say it did.
bool Done(const std::string& reply) {
    // The whole reply must match: "0" followed by a line break already counts as not done.
    return reply == "0" || reply == "1";
}

// Nothing reads this constant; it exists because its initialisation registers the reset.
[[maybe_unused]] const bool kResetRegistered =
    ProcessState::Register("online level hand-over", &PauseMenuOnlineCreativeUI::ResetLevelFields);

void Write(const Ref<Text>& t, const std::string& s) {
    if (t) t->text = s;
}
// A null name leaves the label's present text in place.
void ShowName(const Ref<Text>& label, const char* name) {
    if (label && name) label->text = LanguageTable::Translate(name);
}
// An index outside the list keeps the present picture: with 10 flags, 0 to 9 are shown, while 10
// or -1 changes nothing.
void ShowFlag(const Ref<Image>& img, const std::vector<Sprite>& flags, int country) {
    if (img && country >= 0 && country < int(flags.size())) img->sprite = flags[size_t(country)];
}
}  // namespace

// Lists every static level field of the class. A new one has to be added here too, or its value
// would outlive the reset.
void PauseMenuOnlineCreativeUI::ResetLevelFields() {
    levelID = levelCreatorUserID = levelLikes = levelViews = 0;
    levelCreatorUsername.clear();
    levelName.clear();
    levelCreateDate.clear();
    levelCreatorImageSprite = nullptr;
    userHasLikedLevel = userHasFavoritedLevel = userHasReportedLevel = false;
}

// Copies the settings out of the loaded level's data. If they can't be read, all seven members
// keep their earlier values, which are 0 on a new panel.
void PauseMenuOnlineCreativeUI::LoadLevelData() {
    std::optional<LevelSettings> s = level_data::ReadSettings(SaveLoadManager::loadedLevelData);
    if (!s) return;
    levelPlayerCountry = s->playerCountry;
    levelEnemyCountry = s->enemyCountry;
    levelStartMoney = s->startMoney;
    levelDifficulty = s->difficulty;
    levelMapType = s->mapType;
    levelLength = s->length;
    levelWeather = s->weather;
}

// Draws the button and the total from the static fields alone, so it must be called after each
// change to them. OnEnable and the like reply both do so.
void PauseMenuOnlineCreativeUI::ShowLike() {
    if (likeBtnImg) {
        likeBtnImg->sprite = userHasLikedLevel ? likedSprite : notLikedSprite;
        // Greyed while not liked, so that one picture can serve both states.
        likeBtnImg->color = userHasLikedLevel ? Color::white() : kNotLikedTint;
    }
    Write(addToLikedLevelsBtnText,
          LanguageTable::Text(userHasLikedLevel ? "browser.levelLiked" : "browser.likeLevel"));
    Write(levelTotalLikesTxt, std::to_string(levelLikes));
}

// Like ShowLike, this only reflects the static flag; the reply handler sets the flag first and
// then calls it.
void PauseMenuOnlineCreativeUI::ShowFavorite() {
    if (favoriteBtnImg) favoriteBtnImg->sprite = userHasFavoritedLevel ? favoritedSprite : notFavoriteSprite;
    Write(addToFavriteBtnText,
          LanguageTable::Text(userHasFavoritedLevel ? "browser.addedToFavorites" : "browser.addToFavorites"));
}

void PauseMenuOnlineCreativeUI::OnEnable() {
    // Must come first: the money, flag and name labels below show the members it fills.
    LoadLevelData();
    Write(levelStartMoneyTxt, std::to_string(levelStartMoney));
    Write(levelCreatorUsernameTxt, levelCreatorUsername);
    Write(levelNameTxt, levelName);
    Write(levelCreateDateTxt, levelCreateDate);
    Write(levelTotalViewsTxt, std::to_string(levelViews));
    if (levelCreatorProfileImg) levelCreatorProfileImg->sprite = levelCreatorImageSprite;
    ShowFlag(playerCountryImg, playerCountryFlags, levelPlayerCountry);
    ShowFlag(enemyCountryImg, enemyCountryFlags, levelEnemyCountry);
    ShowFavorite();
    ShowLike();
    // The report window works with its own copies: its OnEnable reads isReported and its request
    // sends levelID, so both have to be set before the window is opened.
    if (panelReportLevel)
        if (auto* r = panelReportLevel->GetComponent<ReportLevelUI>()) {
            r->levelID = levelID;
            r->isReported = userHasReportedLevel;
        }
    // Written on opening and not just after a button press, because the main listing puts these
    // values in place of the row's own when the player returns, even if nothing was pressed here.
    OnlineLevelsManagerUI::returnedFromLevelLikes = levelLikes;
    OnlineLevelsManagerUI::returnedFromLevelReported = userHasReportedLevel;
    OnlineLevelsManagerUI::returnedFromLevelFavorited = userHasFavoritedLevel;
    ShowName(levelMapTypeTxt, MapTypeDisplayName(levelMapType));
    ShowName(levelLengthTxt, LevelLengthDisplayName(levelLength));
    ShowName(levelWeatherTxt, WeatherDisplayName(levelWeather));
    ShowName(levelDifficultyTxt, DifficultyDisplayName(levelDifficulty));
}

void PauseMenuOnlineCreativeUI::LikeLevelBtnClicked() {
    // The reply arrives later, when the panel may be gone; the handle lets the callback test for
    // that.
    Ref<PauseMenuOnlineCreativeUI> self(this);
    using D = DatabaseManager;
    // The request matches the state when the button is pressed; the state switches with the answer.
    const bool unlike = userHasLikedLevel;
    // The direction is captured by value, so the reply is applied to the request that was sent.
    // With 7 likes, a confirmed unlike gives 6 and a confirmed like gives 8.
    auto done = [self, unlike](const std::string& reply) {
        if (!Done(reply)) return;
        userHasLikedLevel = !unlike;
        levelLikes += unlike ? -1 : 1;
        // The shared state is updated before self is tested, so the browser's figure does not
        // depend on the panel still existing; only the redraw does.
        OnlineLevelsManagerUI::returnedFromLevelLikes = levelLikes;
        if (self) self->ShowLike();
    };
    // No error callback is passed: a failed request leaves the button and the total as they were.
    if (unlike)
        StartCoroutine(D::UnlikeLevel(D::URL_UnlikeLevel, D::userID, levelID, nullptr, done));
    else
        StartCoroutine(D::LikeLevel(D::URL_LikeLevel, D::userID, levelID, nullptr, done));
}

void PauseMenuOnlineCreativeUI::AddToFavoriteBtnClicked() {
    Ref<PauseMenuOnlineCreativeUI> self(this);
    using D = DatabaseManager;
    const bool unfavorite = userHasFavoritedLevel;
    // Follows the like handler, but there is no total to adjust: only the flag and its copy for
    // the browser change.
    auto done = [self, unfavorite](const std::string& reply) {
        if (!Done(reply)) return;
        userHasFavoritedLevel = !unfavorite;
        OnlineLevelsManagerUI::returnedFromLevelFavorited = userHasFavoritedLevel;
        if (self) self->ShowFavorite();
    };
    if (unfavorite)
        StartCoroutine(D::UnfavoriteLevel(D::URL_UnfavoriteLevel, D::userID, levelID, nullptr, done));
    else
        StartCoroutine(D::FavoriteLevel(D::URL_FavoriteLevel, D::userID, levelID, nullptr, done));
}

void PauseMenuOnlineCreativeUI::ReportLevelBtnClicked() {
    // Activating the window runs its OnEnable, which uses the values handed over when this menu
    // was enabled.
    if (panelReportLevel) panelReportLevel->SetActive(true);
}
