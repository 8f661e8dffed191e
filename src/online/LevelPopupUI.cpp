// The level page: its settings read from the level data, Play with the hand-over into the editor
// battlefield, the report question and the creator's delete button.
#include "online/LevelPopupUI.h"

#include <charconv>

#include "battle/Vocabulary.h"
#include "editor/CustomLevelManager.h"
#include "editor/LevelDataString.h"
#include "editor/SaveLoadManager.h"
#include "menus/LanguageTable.h"
#include "menus/LoadingScreen.h"
#include "online/DatabaseManager.h"
#include "online/DeleteLevelUI.h"
#include "online/OnlineLevelsListing.h"
#include "online/OnlineLevelsManagerUI.h"
#include "online/OnlineLevelsPanelUI.h"
#include "online/PauseMenuOnlineCreativeUI.h"
#include "online/ReportLevelUI.h"
#include "online/ServiceReplies.h"
#include "platform/ProcessState.h"
#include "platform/SceneManager.h"

// Static, so there is one set of settings for every instance of the page. LoadLevelData fills it
// when a page is enabled and PlayBtnClicked copies it into CustomLevelManager.
int LevelPopupUI::levelPlayerCountry = 0;
int LevelPopupUI::levelEnemyCountry = 0;
int LevelPopupUI::levelStartMoney = 0;
int LevelPopupUI::levelDifficulty = 0;
int LevelPopupUI::levelIncludeRifleman = 0;
int LevelPopupUI::levelIncludeAssault = 0;
int LevelPopupUI::levelIncludeMachinegunner = 0;
int LevelPopupUI::levelIncludeSpecialunit = 0;
int LevelPopupUI::levelIncludeTank = 0;
int LevelPopupUI::levelIncludeArtillery = 0;
int LevelPopupUI::levelIncludeGas = 0;
int LevelPopupUI::levelMapType = 0;
int LevelPopupUI::levelLength = 0;
int LevelPopupUI::levelWeather = 0;

namespace {
// Only the initialiser matters: it hands ResetLevelFields to ProcessState during static
// initialisation. The constant itself is not read, hence maybe_unused.
[[maybe_unused]] const bool kResetRegistered =
    ProcessState::Register("level page settings", &LevelPopupUI::ResetLevelFields);

void Show(const Ref<GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}
// A null name leaves the label with the text it had.
void ShowName(const Ref<Text>& label, const char* name) {
    if (label && name) label->text = LanguageTable::Translate(name);
}
// A country outside the list leaves the image as it was: with 5 flags, 0 to 4 are drawn and 5 is
// skipped.
void ShowFlag(const Ref<Image>& img, const std::vector<Sprite>& flags, int country) {
    if (img && country >= 0 && country < int(flags.size())) img->sprite = flags[size_t(country)];
}
// Reads the number at the start of a label: "12" and "12 x" both give 12. Empty text, text that
// starts with a space or a letter, and a number too large for int all give 0.
int Parse(const Ref<Text>& label) {
    int v = 0;
    if (!label) return 0;
    const std::string& t = label->text;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() ? v : 0;
}
}  // namespace

// A setting added to the page has to be added to this list as well, or it keeps its old value
// through a reset.
void LevelPopupUI::ResetLevelFields() {
    for (int* f :
         {&levelPlayerCountry, &levelEnemyCountry, &levelStartMoney, &levelDifficulty, &levelIncludeRifleman,
          &levelIncludeAssault, &levelIncludeMachinegunner, &levelIncludeSpecialunit, &levelIncludeTank,
          &levelIncludeArtillery, &levelIncludeGas, &levelMapType, &levelLength, &levelWeather})
        *f = 0;
}

bool LevelPopupUI::LoadLevelData() {
    // A level from the service indexes flag and name tables with these: one whose settings are not
    // whole numbers in their domains is shown as it was and never played.
    std::optional<LevelSettings> s = level_data::ReadSettings(LoadedLevelData);
    // Leaves before the first assignment, so the static fields still hold the previous level's
    // settings. The false result, kept in readable_, is what stops the page from showing or
    // playing them.
    if (!s) return false;
    levelPlayerCountry = s->playerCountry;
    levelEnemyCountry = s->enemyCountry;
    levelStartMoney = s->startMoney;
    levelDifficulty = s->difficulty;
    // The position in include decides the unit, from 0 for rifleman to 6 for gas. PlayBtnClicked
    // builds its list in the same order, so the two must change together.
    levelIncludeRifleman = s->include[0];
    levelIncludeAssault = s->include[1];
    levelIncludeMachinegunner = s->include[2];
    levelIncludeSpecialunit = s->include[3];
    levelIncludeTank = s->include[4];
    levelIncludeArtillery = s->include[5];
    levelIncludeGas = s->include[6];
    levelMapType = s->mapType;
    levelLength = s->length;
    levelWeather = s->weather;
    return true;
}

// LoadedLevelData and levelCreatorUserID are read here, so whoever opens the page has to fill them
// before activating it.
void LevelPopupUI::OnEnable() {
    readable_ = LoadLevelData();
    if (readable_) {
        if (levelStartMoneyTxt) levelStartMoneyTxt->text = std::to_string(levelStartMoney);
        ShowName(levelMapTypeTxt, MapTypeDisplayName(levelMapType));
        ShowName(levelLengthTxt, LevelLengthDisplayName(levelLength));
        ShowName(levelWeatherTxt, WeatherDisplayName(levelWeather));
        ShowName(levelDifficultyTxt, DifficultyDisplayName(levelDifficulty));
        ShowFlag(playerCountryImg, playerCountryFlags, levelPlayerCountry);
        ShowFlag(enemyCountryImg, enemyCountryFlags, levelEnemyCountry);
    }
    // Outside the readable_ test, so creators can still delete a level whose settings cannot be
    // read.
    Show(buttonDeleteLevel, DatabaseManager::signedIn && DatabaseManager::userID == levelCreatorUserID);
}

void LevelPopupUI::PlayBtnClicked() {
    if (!readable_) return;
    using P = PauseMenuOnlineCreativeUI;
    // These values go into static fields, which outlive this page when the battlefield scene is
    // loaded. They are written before the request is sent, so they stay set if it fails, and the
    // next press of Play overwrites them.
    P::levelID = levelID;
    P::levelCreatorUserID = levelCreatorUserID;
    P::userHasFavoritedLevel = isUserFavorite;
    P::userHasReportedLevel = isReported;
    P::levelCreatorUsername = levelCreatorUsernameTxt ? levelCreatorUsernameTxt->text : "";
    P::levelName = levelNameTxt ? levelNameTxt->text : "";
    P::levelCreateDate = levelCreateDateTxt ? levelCreateDateTxt->text : "";
    P::levelCreatorImageSprite = levelCreatorProfileImg ? levelCreatorProfileImg->sprite : nullptr;
    // The count comes from the text on the page, so a missing or unreadable label gives 0.
    P::levelLikes = Parse(levelTotalLikesTxt);

    using C = CustomLevelManager;
    C::levelPlayerCountry = levelPlayerCountry;
    C::levelEnemyCountry = levelEnemyCountry;
    C::levelStartMoney = levelStartMoney;
    C::levelDifficulty = levelDifficulty;
    C::unitsAndFireSupportInclude = {levelIncludeRifleman,    levelIncludeAssault, levelIncludeMachinegunner,
                                     levelIncludeSpecialunit, levelIncludeTank,    levelIncludeArtillery,
                                     levelIncludeGas};
    C::levelMapType = levelMapType;
    C::levelLength = levelLength;
    C::levelWeather = levelWeather;
    C::levelCreativeGameType = 2;
    SaveLoadManager::loadedLevelData = LoadedLevelData;

    // Kept for the return from the level: where the grid was scrolled to and which level was
    // opened.
    if (OnlineLevelsPanelUI* panel = onlineLevelsPanelUI.get())
        OnlineLevelsManagerUI::returnedFromLevelLevelsGridScrollRectPos = panel->GridPosition();
    OnlineLevelsManagerUI::returnedFromLevelID = levelID;

    Ref<LevelPopupUI> self(this);
    // The reply's text is ignored: whatever reaches the success callback starts the level.
    auto start = [self](const std::string&) {
        if (!self) return;
        // Adds the play just reported to the count on the page, so a label of "41" gives 42. It is
        // set here and not with the fields above because the play counts only once the request has
        // succeeded.
        P::levelViews = Parse(self->levelTotalViewsTxt) + 1;
        if (LoadingScreen* loading = self->loadingScreen.get())
            loading->LoadLevel(Scenes::EditorBattlefield);
        else
            SceneManager::LoadScene(Scenes::EditorBattlefield);
    };
    using D = DatabaseManager;
    // Without a connection nothing happens: the level does not start, and Play can be pressed again.
    StartCoroutine(D::LevelPlayed(D::URL_LevelPlayed, D::userID, levelID, nullptr, start));
}

void LevelPopupUI::ReportBtnClicked() {
    Ref<LevelPopupUI> self(this);
    // Looked up when the reply arrives, not at the click, and null if the page, its panel or the
    // component is missing by then.
    auto report = [self]() -> ReportLevelUI* {
        return self && self->panelReport ? self->panelReport->GetComponent<ReportLevelUI>() : nullptr;
    };
    using D = DatabaseManager;
    StartCoroutine(D::HasUserReportedLevel(
        D::URL_HasUserReportedLevel, D::userID, levelID,
        [self, report](const std::string&) {
            if (!self) return;
            Show(self->panelReport, true);
            if (ReportLevelUI* r = report()) Show(r->internetError, true);
        },
        [self, report](const std::string& reply) {
            if (!self) return;
            ReportLevelUI* r = report();
            // Tested before the reply is read as an answer, so a service error leaves isReported
            // unchanged.
            if (reply == "error") {
                Show(self->panelReport, true);
                if (r) Show(r->serverError, true);
                return;
            }
            const bool reported = ServiceReplies::HasReported(reply);
            self->isReported = reported;
            // Filled before the panel is switched on again, so that it is enabled with this
            // level's values.
            if (r) {
                r->isReported = reported;
                r->levelID = self->levelID;
            }
            // Shown afresh, so that the already-reported panel follows this answer.
            Show(self->panelReport, false);
            Show(self->panelReport, true);
        }));
}

void LevelPopupUI::DeleteBtnClicked() {
    // DeleteLevelUI sends whatever levelID it holds, so it must get this page's level before its
    // window can be used.
    if (panelDeleteLevel)
        if (auto* d = panelDeleteLevel->GetComponent<DeleteLevelUI>()) d->levelID = levelID;
    Show(panelDeleteLevel, true);
}

void LevelPopupUI::CloseBtnClicked() {
    // The inner windows are closed explicitly, so neither is still open when the page is next
    // shown. Closing the delete window also runs its OnDisable, which hides its background and
    // error messages.
    Show(panelReport, false);
    Show(panelDeleteLevel, false);
    Show(popupBackground, false);
    gameObject()->SetActive(false);
}
