// One entry of the browser: its labels, the star that flips at once, and the pages it opens.
#include "online/OnlineLevelListingUI.h"

#include <charconv>
#include <cstdio>

#include "online/LevelPopupUI.h"
#include "online/OnlineLevelsManagerUI.h"
#include "online/OnlineLevelsUserPageUI.h"
#include "online/ServiceReplies.h"
#include "platform/Scene.h"

namespace {
// An empty reference is skipped, so a screen object that was not assigned does not stop the steps
// after it.
void Show(const Ref<GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}
// Gives nullptr both for an empty reference and for an object at the top of the hierarchy, so the
// caller needs a single check.
GameObject* ParentOf(const Ref<GameObject>& g) {
    Transform* p = g ? g->transform()->parent() : nullptr;
    return p ? p->gameObject() : nullptr;
}
}  // namespace

// The four buttons go through one helper that pairs a button with a member function. The creator's
// name and picture share a handler, so either one opens the creator's page.
void OnlineLevelListingUI::Awake() {
    Ref<OnlineLevelListingUI> self(this);
    auto bind = [&](const Ref<Button>& b, void (OnlineLevelListingUI::*m)()) {
        if (b)
            b->AddListener([self, m] {
                // Checked at the moment of the click, because the button keeps this handler for as
                // long as it likes and the entry may be gone by then.
                if (self) (self.get()->*m)();
            });
    };
    bind(levelBtn, &OnlineLevelListingUI::LevelBtnClicked);
    bind(userBtn, &OnlineLevelListingUI::UserBtnClicked);
    bind(userPictureBtn, &OnlineLevelListingUI::UserBtnClicked);
    bind(favoriteBtn, &OnlineLevelListingUI::AddRemoveLevelToUserFavoritesBtnClicked);
}

// This setter and the four after it store the value first and then write the label if there is
// one. An entry without a label still hands the right value to the pages it opens.
void OnlineLevelListingUI::SetLevelCreatorUsername(const std::string& v) {
    levelCreatorUsername_ = v;
    if (levelCreatorUsernameTxt) levelCreatorUsernameTxt->text = v;
}
void OnlineLevelListingUI::SetLevelName(const std::string& v) {
    levelName_ = v;
    if (levelNameTxt) levelNameTxt->text = v;
}
void OnlineLevelListingUI::SetLevelLikes(int v) {
    levelLikes_ = v;
    if (levelLikesTxt) levelLikesTxt->text = std::to_string(v);
}
void OnlineLevelListingUI::SetLevelViews(int v) {
    levelViews_ = v;
    if (levelViewsTxt) levelViewsTxt->text = std::to_string(v);
}
void OnlineLevelListingUI::SetLevelCreateDate(DateTime v) {
    levelCreateDate_ = v;
    // "/" whatever the device writes between the parts of a date.
    if (levelCreateDateTxt) levelCreateDateTxt->text = ShortDate(v, '/');
}

// Fills the whole entry in one call. LevelImage is only stored here: the picture shown is
// terrainSprite, which the caller has already chosen.
void OnlineLevelListingUI::SetDetails(int levelID, int levelCreatorUserID,
                                      const std::string& levelCreatorUsername, const std::string& levelName,
                                      DateTime levelCreateDate, int levelLikes, int levelViews,
                                      int levelImage, bool isLevelUserFavorite,
                                      const std::string& loadedLevelData, Sprite terrainSprite,
                                      Sprite creatorSprite, const std::string& levelDescription,
                                      bool hasUserReported) {
    LevelID = levelID;
    LevelCreatorUserID = levelCreatorUserID;
    SetLevelCreatorUsername(levelCreatorUsername);
    SetLevelName(levelName);
    SetLevelCreateDate(levelCreateDate);
    SetLevelLikes(levelLikes);
    SetLevelViews(levelViews);
    LevelImage = levelImage;
    IsLevelUserFavorite = isLevelUserFavorite;
    LoadedLevelData = loadedLevelData;
    LevelDescription = levelDescription;
    hasUserReportedLevel = hasUserReported;
    if (levelImg) levelImg->sprite = terrainSprite;
    if (levelCreatorProfilePictureImg) levelCreatorProfilePictureImg->sprite = creatorSprite;
    if (favoriteIconImg) favoriteIconImg->sprite = IsLevelUserFavorite ? favoriteSelected : favoriteDefault;
}

void OnlineLevelListingUI::AddRemoveLevelToUserFavoritesBtnClicked() {
    // The star follows the tap at once; what the service answers is not read.
    IsLevelUserFavorite = !IsLevelUserFavorite;
    if (favoriteIconImg) favoriteIconImg->sprite = IsLevelUserFavorite ? favoriteSelected : favoriteDefault;
    using D = DatabaseManager;
    // The flag was flipped above, so it now holds the wanted state: true sends the favourite
    // request, false the one that removes it.
    if (IsLevelUserFavorite)
        StartCoroutine(D::FavoriteLevel(D::URL_FavoriteLevel, D::userID, LevelID, nullptr, nullptr));
    else
        StartCoroutine(D::UnfavoriteLevel(D::URL_UnfavoriteLevel, D::userID, LevelID, nullptr, nullptr));
}

// Asks the service for the creator's profile and does the rest in the reply. Until a usable reply
// arrives the listing stays as it is, since each check comes before the first change to the
// screen.
void OnlineLevelListingUI::UserBtnClicked() {
    Ref<OnlineLevelListingUI> self(this);
    using D = DatabaseManager;
    StartCoroutine(
        D::LoadUser(D::URL_LoadUserProfile, LevelCreatorUserID, nullptr, [self](const std::string& reply) {
            // The entry can be destroyed while the request runs, so the reference is tested before
            // anything is read through it.
            if (!self || reply == "error" || reply == "1") return;
            std::vector<std::string> f = ServiceReplies::Fields(reply);
            // The first field is the joining date; an empty list is ruled out before f[0] is read.
            std::optional<DateTime> joined = f.empty() ? std::nullopt : ParseDateTime(f[0]);
            // Four fields are needed, as f[1] to f[3] are read further down without another check.
            if (f.size() < 4 || !joined) return;  // no profile record: nothing changes
            Scene* s = self->scene();
            auto* manager = s ? s->FindObjectOfType<OnlineLevelsManagerUI>() : nullptr;
            if (!manager || !manager->onlineLevelsUserContent) return;
            auto* page =
                manager->onlineLevelsUserContent->GetComponentInChildren<OnlineLevelsUserPageUI>(true);
            if (!page) return;
            Sprite picture =
                self->levelCreatorProfilePictureImg ? self->levelCreatorProfilePictureImg->sprite : nullptr;
            const int creator = self->LevelCreatorUserID;
            const std::string name = self->LevelCreatorUsername();
            Show(manager->onlineLevelsMain, false);
            Show(manager->onlineLevelsMainContent, false);
            // The entry went with the main listing's content; only copies of its values are used from here.
            page->FakeConstructor(creator, name, picture, *joined, Number(f[1]), Number(f[2]), Number(f[3]));
            // Comes after FakeConstructor, because enabling the page is what loads the levels, and
            // by then it must hold this creator's values.
            if (GameObject* container = ParentOf(manager->onlineLevelsUserContent))
                container->SetActive(true);
        }));
}

// Opens the level page from what the entry already holds, with no request of its own. The popup is
// filled first and enabled last.
void OnlineLevelListingUI::LevelBtnClicked() {
    Scene* s = scene();
    auto* manager = s ? s->FindObjectOfType<OnlineLevelsManagerUI>() : nullptr;
    if (!manager || !manager->onlineLevelsPopupPanel) return;
    auto* popup = manager->onlineLevelsPopupPanel->GetComponent<LevelPopupUI>();
    if (!popup) return;
    // Reported and favourite states are taken from the entry as they are now, so a star tapped a
    // moment ago shows on the popup too.
    popup->isReported = hasUserReportedLevel;
    popup->levelID = LevelID;
    popup->levelCreatorUserID = LevelCreatorUserID;
    popup->isUserFavorite = IsLevelUserFavorite;
    if (popup->levelNameTxt) popup->levelNameTxt->text = LevelName();
    if (popup->levelDescriptionTxt) popup->levelDescriptionTxt->text = LevelDescription;
    // Without a picture on the entry the popup's is set to nullptr, so that the creator of the
    // level opened before does not remain.
    if (popup->levelCreatorProfileImg)
        popup->levelCreatorProfileImg->sprite =
            levelCreatorProfilePictureImg ? levelCreatorProfilePictureImg->sprite : nullptr;
    if (popup->levelTotalLikesTxt) popup->levelTotalLikesTxt->text = std::to_string(LevelLikes());
    if (popup->levelTotalViewsTxt) popup->levelTotalViewsTxt->text = std::to_string(LevelViews());
    // The device's own date separator; this game writes "/" on every device.
    if (popup->levelCreateDateTxt) popup->levelCreateDateTxt->text = ShortDate(LevelCreateDate(), '/');
    if (popup->levelCreatorUsernameTxt) popup->levelCreatorUsernameTxt->text = LevelCreatorUsername();
    popup->LoadedLevelData = LoadedLevelData;
    Show(manager->onlineLevelsPopupBackground, true);
    // Shown afresh, so that the page reads this level even when it was open already.
    manager->onlineLevelsPopupPanel->SetActive(false);
    manager->onlineLevelsPopupPanel->SetActive(true);
}

std::optional<DateTime> OnlineLevelListingUI::ParseDateTime(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    char tail = 0;
    // The result counts the parts read: 3 for a date alone, 6 with a time, 7 when one more
    // character follows.
    int n = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &sec, &tail);
    // A time cut short is refused: "2026-12-24T07:53" reads 5 parts.
    if (n != 3 && n != 7 && !(n == 6)) return std::nullopt;
    // The extra character may only be Z, so "07:53:30.5Z" is refused at its point.
    if (n == 7 && tail != 'Z') return std::nullopt;
    using namespace std::chrono;
    year_month_day ymd{year{y}, month{unsigned(mo)}, day{unsigned(d)}};
    // The calendar check refuses days such as 30 February. A second of 60 is let through for leap
    // seconds and carries over in the sum: 23:59:60 becomes 00:00:00 of the next day.
    if (!ymd.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || sec < 0 || sec > 60) return std::nullopt;
    return time_point_cast<seconds>(sys_days{ymd}) + hours{h} + minutes{mi} + seconds{sec};
}

std::string OnlineLevelListingUI::ShortDate(DateTime t, char sep) {
    using namespace std::chrono;
    // Rounds down, not towards zero, so a moment before 1970 keeps its own day instead of moving
    // to the next.
    year_month_day ymd{floor<days>(t)};
    if (!ymd.ok()) return "";
    char buf[16];
    // The remainder is taken twice because it is negative for a negative year: -1 gives -1, then
    // 99, while 2026 gives 26.
    std::snprintf(buf, sizeof buf, "%02u%c%02u%c%02d", unsigned(ymd.day()), sep, unsigned(ymd.month()), sep,
                  ((int(ymd.year()) % 100) + 100) % 100);
    return buf;
}

int OnlineLevelListingUI::Number(const std::string& field, int fallback) {
    int v = 0;
    auto [p, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
    // The whole field must be used up: "12" gives 12 and "-3" gives -3, but "12a", " 12", an empty
    // field and a number too large for an int give the fallback.
    return ec == std::errc() && p == field.data() + field.size() ? v : fallback;
}

bool OnlineLevelListingUI::Word(const std::string& field) {
    // Leaves the decision to the reply reader, so that boolean fields follow one rule.
    return ServiceReplies::HasLiked(field);
}
