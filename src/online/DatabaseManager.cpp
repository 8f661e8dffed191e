// DatabaseManager: forms in the protocol's field order; the reply goes to a callback on the game thread.
#include "online/DatabaseManager.h"

#include <cctype>
#include <cstdlib>

#include "online/LocalService.h"
#include "platform/Log.h"
#include "platform/ProcessState.h"
#include "platform/ScenarioRecorder.h"
#include "platform/prefs/PlayerPrefs.h"

// Each request takes the user it is about as `userID` (and `userEmail`), the protocol's own names, which
// are also the signed-in user's process-wide fields; inside a request they mean the request's user. Clang
// reports a parameter that shares a static member's name, GCC does not.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wshadow"
#endif

namespace {

// Builds the online service's form requests and holds the signed-in user's state for the process.
// Configure picks the address and SetBaseAddress derives the URLs from it, which has to happen
// before they are used. The request methods only arrange fields and hand them to Send, or to
// SendAsUser when the player's token should go along. Send posts the form, waits as a coroutine
// and reports to one of two callbacks. SignOut clears the user's identity, counts and session
// token.
std::string gBase;

// The words that stand for an empty field, since the HTTP client sends no empty part.
std::string OrWord(const std::string& s, const char* word) {
    // An empty search goes out as "empty" and empty creative levels as "null"; other text passes
    // unchanged.
    return s.empty() ? word : s;
}

// Checks one side of an email address, from `from` up to but not including `to`. An empty range, a
// dot at either end and two dots in a row fail: "a.b" passes, while ".a", "a." and "a..b" do not.
bool AtomText(const std::string& s, size_t from, size_t to) {
    if (from >= to || s[from] == '.' || s[to - 1] == '.') return false;
    for (size_t i = from; i < to; ++i) {
        // Unsigned, because where char is signed the bytes from 0x80 up would be negative: they
        // would miss the UTF-8 test and be refused as control characters.
        auto c = static_cast<unsigned char>(s[i]);
        // s[i + 1] stays inside the range: a dot in the last place was refused above, so a dot
        // found here has a character after it.
        if (c == '.' && s[i + 1] == '.') return false;
        if (c >= 0x80) continue;  // UTF-8 letters are accepted, as mail systems now do
        if (c <= 0x20 || c == 0x7f) return false;
        if (std::string_view("()<>[]:;@\\,\"").find(char(c)) != std::string_view::npos) return false;
    }
    return true;
}

}  // namespace

// Rebuilds the URL_ fields from the new base. Trailing slashes go first, because the root adds its
// own: "host//" and "host" give the same URLs.
void DatabaseManager::SetBaseAddress(const std::string& base) {
    gBase = base;
    while (!gBase.empty() && gBase.back() == '/') gBase.pop_back();
    const std::string root = gBase + "/QuillmarkServer/";
    URL_SignIn = root + "SignIn.php";
    URL_CreateAccount = root + "CreateAccount.php";
    URL_AutoSignInCreateAuthenticationToken = root + "CreateSignInAuthenticationToken.php";
    URL_AutoSignIn = root + "AutoSignIn.php";
    URL_SaveLocalDataToCloud = root + "SaveLocalDataToCloud.php";
    URL_ResetPassword = root + "ResetPassword.php";
    URL_ChangePassword = root + "ChangePassword.php";
    URL_DeleteAccount = root + "DeleteAccount.php";
    URL_LikeLevel = root + "LikeLevel.php";
    URL_UnlikeLevel = root + "UnlikeLevel.php";
    URL_FavoriteLevel = root + "FavoriteLevel.php";
    URL_UnfavoriteLevel = root + "UnfavoriteLevel.php";
    URL_LevelPlayed = root + "LevelPlayed.php";
    URL_HasUserLikedLevel = root + "HasUserLikedLevel.php";
    URL_HasUserReportedLevel = root + "HasUserReportedLevel.php";
    URL_ReportLevel = root + "ReportLevel.php";
    URL_UploadLevel = root + "UploadLevel.php";
    URL_LoadLevels = root + "LoadLevels.php";
    URL_LoadUserLevels = root + "LoadUserLevels.php";
    URL_LoadUserProfile = root + "LoadUserProfile.php";
    URL_DeleteLevel = root + "DeleteLevel.php";
}

// The address in use, without trailing slashes. The reference follows later calls of
// SetBaseAddress, so copy the text to keep a value.
const std::string& DatabaseManager::BaseAddress() {
    return gBase;
}

// Tries the environment variable, then the stored setting, then a service started on the spot.
// Returns the base as it was found, before SetBaseAddress strips its slashes; it is empty only
// when the game's own service was needed and did not start.
std::string DatabaseManager::Configure() {
    // The environment wins over the stored setting, so that one run can be pointed elsewhere.
    const char* env = std::getenv("FIRESTEP_ONLINE_SERVICE");
    // A variable that is set but empty counts as unset. The null test comes first, since getenv
    // gives null for a variable that does not exist.
    std::string base = env && *env ? std::string(env) : PlayerPrefs::GetString(kBaseAddressKey);
    if (base.empty()) {
        base = LocalService::Start(PlayerPrefs::Directory());
        if (base.empty()) Log::Warn("the game's own online service did not start; online screens will fail");
    } else if (!HttpClient::AddressAllowed(base)) {
        Log::Warn("the online service address must be https (plain http only on this machine): {}", base);
    }
    SetBaseAddress(base);
    return base;
}

// The session's token wins over the stored one, which serves while the session has none. The
// result is empty when neither exists, and SendAsUser then adds no token.
std::string DatabaseManager::AuthenticationToken() {
    if (!sessionToken.empty()) return sessionToken;
    return PlayerPrefs::GetString(playPrefsAutoSignInAuthenticationKey);
}

// A coroutine, so its parameters are taken by value: they live in its frame across the wait, where
// references to a caller's temporaries would dangle. One outcome is reported per request, and a
// callback that is not set is skipped.
Routine DatabaseManager::Send(std::string url, std::vector<HttpFormPart> form, Callback onError,
                              Callback onSuccess) {
    auto transfer = HttpClient::Post(url, std::move(form));
    // The frame keeps the transfer alive; the wait only looks at it. (A shared_ptr copied into a
    // temporary inside the co_await expression is released twice by g++ 12.)
    HttpTransfer* pending = transfer.get();
    // Asked again until the transfer reports done; its error, status and body are read only after
    // that, when the transfer has finished with them.
    auto wait = WaitUntil([pending] { return pending->done.load(); });
    co_await wait;
    // A failed transfer and a status other than 200 both go to onError, so onSuccess gets only the
    // body of a 200 reply. That body can still be a refusal such as "1" or "error", which the
    // caller has to tell apart.
    if (transfer->failed) {
        if (onError) onError(transfer->error);
    } else if (transfer->status != 200) {
        if (onError) onError("the service answered HTTP " + std::to_string(transfer->status));
    } else if (onSuccess) {
        onSuccess(transfer->body);
    }
}

// Not a coroutine itself: the token is read and added at the moment of the call, and Send's
// routine is handed back. A sign-in or sign-out after the call no longer changes this form.
Routine DatabaseManager::SendAsUser(std::string url, std::vector<HttpFormPart> form, Callback onError,
                                    Callback onSuccess) {
    std::string token = AuthenticationToken();
    // The request goes out either way; without a token the part is left out.
    if (!token.empty()) form.push_back({"authentication_token", token});
    return Send(std::move(url), std::move(form), std::move(onError), std::move(onSuccess));
}

// Plain Send, as the email and password identify the user and no token need exist yet.
Routine DatabaseManager::SignIn(std::string url, std::string inputEmail, std::string inputPassword,
                                Callback onError, Callback onSuccess) {
    return Send(std::move(url), {{"email", inputEmail}, {"password", inputPassword}}, std::move(onError),
                std::move(onSuccess));
}

// Plain Send again: before the account exists there is neither a user id nor a token to send. The
// reply is a short code, with "0" for success.
Routine DatabaseManager::CreateAccount(std::string url, std::string inputUsername, std::string inputEmail,
                                       std::string inputPassword, int profilePictureIndex, Callback onError,
                                       Callback onSuccess) {
    return Send(std::move(url),
                {{"username", inputUsername},
                 {"email", inputEmail},
                 {"password", inputPassword},
                 {"profile_picture", std::to_string(profilePictureIndex)}},
                std::move(onError), std::move(onSuccess));
}

// Relies on the token that SendAsUser adds, so a sign-in has to set sessionToken first, as
// SignInAfterCreation does.
Routine DatabaseManager::CreateAutoSignInAuthenticationToken(std::string url, int userID, Callback onError,
                                                             Callback onSuccess) {
    return SendAsUser(std::move(url), {{"user_id", std::to_string(userID)}}, std::move(onError),
                      std::move(onSuccess));
}

// The token comes from the argument and not from AuthenticationToken, because the session token is
// set only after the reply has been accepted.
Routine DatabaseManager::AutoSignIn(std::string url, std::string autoSignInAuthenticationToken,
                                    Callback onError, Callback onSuccess) {
    return Send(std::move(url), {{"authentication_token", autoSignInAuthenticationToken}}, std::move(onError),
                std::move(onSuccess));
}

// Only the creative levels get a word when they are empty; the other texts go as the caller made
// them, and the numbers as decimal text.
Routine DatabaseManager::SaveLocalDataToCloud(std::string url, int userID, std::string saveData,
                                              int totalPlayTime, std::string survivalHighscores,
                                              std::string campaignsUnlocked,
                                              std::string campaignLevelsCompleted,
                                              std::string localCreativeLevels, Callback onError,
                                              Callback onSuccess) {
    return SendAsUser(std::move(url),
                      {{"user_id", std::to_string(userID)},
                       {"save_data", saveData},
                       {"save_data_total_play_time", std::to_string(totalPlayTime)},
                       {"save_data_survival_highscores", survivalHighscores},
                       {"save_data_campaigns_unlocked", campaignsUnlocked},
                       {"save_data_campaign_levels_completed", campaignLevelsCompleted},
                       {"save_data_local_creative_levels", OrWord(localCreativeLevels, "null")}},
                      std::move(onError), std::move(onSuccess));
}

// Sends the email alone, since a player who forgot the password may have no token to identify
// them.
Routine DatabaseManager::ForgotPassword(std::string url, std::string inputEmail, Callback onError,
                                        Callback onSuccess) {
    return Send(std::move(url), {{"email", inputEmail}}, std::move(onError), std::move(onSuccess));
}

// After reply "0" the caller has to sign in again: the token sent here is revoked together with
// the old password, and ChangePasswordUI fetches a new one.
Routine DatabaseManager::ChangePassword(std::string url, int userID, std::string inputCurrentPassword,
                                        std::string inputNewPassword, Callback onError, Callback onSuccess) {
    return SendAsUser(std::move(url),
                      {{"user_id", std::to_string(userID)},
                       {"current_password", inputCurrentPassword},
                       {"new_password", inputNewPassword}},
                      std::move(onError), std::move(onSuccess));
}

Routine DatabaseManager::DeleteAccount(std::string url, int userID, std::string userEmail, Callback onError,
                                       Callback onSuccess) {
    return SendAsUser(std::move(url), {{"user_id", std::to_string(userID)}, {"user_email", userEmail}},
                      std::move(onError), std::move(onSuccess));
}

// Shared by the requests about one user and one level. Their forms are identical, so the URL alone
// decides whether the level is liked, reported, counted as played or deleted; a caller must pass
// the URL_ field that belongs to the method it calls.
Routine DatabaseManager::UserLevel(std::string url, int userID, int levelID, Callback onError,
                                   Callback onSuccess) {
    return SendAsUser(std::move(url),
                      {{"user_id", std::to_string(userID)}, {"level_id", std::to_string(levelID)}},
                      std::move(onError), std::move(onSuccess));
}

Routine DatabaseManager::LikeLevel(std::string url, int userID, int levelID, Callback onError,
                                   Callback onSuccess) {
    return UserLevel(std::move(url), userID, levelID, std::move(onError), std::move(onSuccess));
}
Routine DatabaseManager::UnlikeLevel(std::string url, int userID, int levelID, Callback onError,
                                     Callback onSuccess) {
    return UserLevel(std::move(url), userID, levelID, std::move(onError), std::move(onSuccess));
}
Routine DatabaseManager::FavoriteLevel(std::string url, int userID, int levelID, Callback onError,
                                       Callback onSuccess) {
    return UserLevel(std::move(url), userID, levelID, std::move(onError), std::move(onSuccess));
}
Routine DatabaseManager::UnfavoriteLevel(std::string url, int userID, int levelID, Callback onError,
                                         Callback onSuccess) {
    return UserLevel(std::move(url), userID, levelID, std::move(onError), std::move(onSuccess));
}
Routine DatabaseManager::LevelPlayed(std::string url, int userID, int levelID, Callback onError,
                                     Callback onSuccess) {
    return UserLevel(std::move(url), userID, levelID, std::move(onError), std::move(onSuccess));
}
Routine DatabaseManager::HasUserLikedLevel(std::string url, int userID, int levelID, Callback onError,
                                           Callback onSuccess) {
    return UserLevel(std::move(url), userID, levelID, std::move(onError), std::move(onSuccess));
}
Routine DatabaseManager::HasUserReportedLevel(std::string url, int userID, int levelID, Callback onError,
                                              Callback onSuccess) {
    return UserLevel(std::move(url), userID, levelID, std::move(onError), std::move(onSuccess));
}
Routine DatabaseManager::ReportLevel(std::string url, int userID, int levelID, Callback onError,
                                     Callback onSuccess) {
    return UserLevel(std::move(url), userID, levelID, std::move(onError), std::move(onSuccess));
}
// Deleting needs no more than the user and level pair, so it uses the same form as a like or a
// report.
Routine DatabaseManager::DeleteLevel(std::string url, int userID, int levelID, Callback onError,
                                     Callback onSuccess) {
    return UserLevel(std::move(url), userID, levelID, std::move(onError), std::move(onSuccess));
}

// Name, description and data go out as passed in; a caller that wants them filtered or checked
// does so before this call.
Routine DatabaseManager::UploadLevel(std::string url, int userID, std::string levelName,
                                     std::string levelDescription, int levelImage, std::string levelData,
                                     Callback onError, Callback onSuccess) {
    return SendAsUser(std::move(url),
                      {{"user_id", std::to_string(userID)},
                       {"level_name", levelName},
                       {"level_description", levelDescription},
                       {"level_image", std::to_string(levelImage)},
                       {"level_data", levelData}},
                      std::move(onError), std::move(onSuccess));
}

// The listings are readable by anyone; the token goes along while signed in, for the per-user columns.
Routine DatabaseManager::LoadLevels(std::string url, int userID, int dropDownItemSelected,
                                    int loadLevelsOffset, std::string inputSearch, Callback onError,
                                    Callback onSuccess) {
    std::vector<HttpFormPart> form{{"user_id", std::to_string(userID)},
                                   {"sort", std::to_string(dropDownItemSelected)},
                                   {"offset", std::to_string(loadLevelsOffset)},
                                   {"search", OrWord(inputSearch, "empty")}};
    // signedIn decides and not the presence of a token, so a token that is merely stored does not
    // go along before the sign-in has been accepted.
    if (signedIn)
        return SendAsUser(std::move(url), std::move(form), std::move(onError), std::move(onSuccess));
    return Send(std::move(url), std::move(form), std::move(onError), std::move(onSuccess));
}

Routine DatabaseManager::LoadUserLevels(std::string url, int signedInUserID, int clickedUserID,
                                        int dropDownItemSelected, int loadLevelsOffset,
                                        std::string inputSearch, Callback onError, Callback onSuccess) {
    // Two users are named here, the one who looks and the one whose levels are listed, so the
    // first goes as "signed_in_user_id" where LoadLevels sends "user_id".
    std::vector<HttpFormPart> form{{"signed_in_user_id", std::to_string(signedInUserID)},
                                   {"clicked_user_id", std::to_string(clickedUserID)},
                                   {"sort", std::to_string(dropDownItemSelected)},
                                   {"offset", std::to_string(loadLevelsOffset)},
                                   {"search", OrWord(inputSearch, "empty")}};
    if (signedIn)
        return SendAsUser(std::move(url), std::move(form), std::move(onError), std::move(onSuccess));
    return Send(std::move(url), std::move(form), std::move(onError), std::move(onSuccess));
}

// Goes without a token even while signed in: the form names only the user asked about, not the one
// who asks.
Routine DatabaseManager::LoadUser(std::string url, int userID, Callback onError, Callback onSuccess) {
    return Send(std::move(url), {{"user_id", std::to_string(userID)}}, std::move(onError),
                std::move(onSuccess));
}

// Splits at the last "@" and applies AtomText to both sides. "a@b" passes, as no dot is required;
// "@b" and "a@" fail for an empty side. "a@b@c" splits at index 3 and fails because the left side
// "a@b" still holds an "@".
bool DatabaseManager::IsValidEmailAddress(const std::string& e) {
    size_t at = e.rfind('@');
    if (at == std::string::npos || at == 0 || at + 1 >= e.size()) return false;
    if (!AtomText(e, 0, at) || !AtomText(e, at + 1, e.size())) return false;
    for (size_t i = at + 1; i < e.size(); ++i) {
        auto c = static_cast<unsigned char>(e[i]);
        // The domain is held to a narrower set than the name: ASCII letters, digits, "-" and ".",
        // besides UTF-8 bytes. An underscore therefore passes before the "@" and fails after it.
        if (c < 0x80 && !std::isalnum(c) && c != '-' && c != '.') return false;
    }
    return true;
}

// Counts characters and not bytes: a UTF-8 continuation byte has the top bits 10, so it is
// skipped. Four letters of two bytes each are 8 bytes but count as 4 and fail; six characters are
// the least that passes.
bool DatabaseManager::CheckPasswordStrength(const std::string& password) {
    size_t characters = 0;
    for (unsigned char c : password)
        if ((c & 0xC0) != 0x80) ++characters;
    return characters > 5;
}

bool DatabaseManager::signedIn = false;
// SignOut goes back to 1 as well, so the id alone does not tell whether somebody is signed in;
// signedIn does.
int DatabaseManager::userID = 1;
std::string DatabaseManager::userName;
std::string DatabaseManager::userEmail;
DateTime DatabaseManager::userAccountCreateDate = DateTime::min();
DateTime DatabaseManager::userGameLastSynced = DateTime::min();
Sprite DatabaseManager::userProfileSprite = nullptr;
int DatabaseManager::userOnlineLevelsCreated = 0;
int DatabaseManager::userOnlineLevelsTotalLikesRecieved = 0;
int DatabaseManager::userOnlineLevelsTotalPlaysRecieved = 0;

namespace {
// The token signs its holder in as the player: a recording of a game (a file for bug reports) leaves it out.
[[maybe_unused]] const bool kTokenWithheld =
    (ScenarioRecorder::Withhold(DatabaseManager::playPrefsAutoSignInAuthenticationKey), true);

// Nobody signed in, as the process starts.
[[maybe_unused]] const bool kResetRegistered = ProcessState::Register("signed-in user", [] {
    // SignOut leaves the two dates and the picture as they are, so the reset puts them back
    // itself.
    DatabaseManager::SignOut();
    DatabaseManager::userAccountCreateDate = DateTime::min();
    DatabaseManager::userGameLastSynced = DateTime::min();
    DatabaseManager::userProfileSprite = nullptr;
});
}  // namespace

// Clears memory only: the sign-in token in the preferences stays, so ending the automatic sign-in
// as well is a separate step for the caller.
void DatabaseManager::SignOut() {
    signedIn = false;
    userID = 1;
    userOnlineLevelsCreated = 0;
    userOnlineLevelsTotalLikesRecieved = 0;
    userOnlineLevelsTotalPlaysRecieved = 0;
    userName.clear();
    userEmail.clear();
    sessionToken.clear();
}
