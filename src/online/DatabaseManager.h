// DatabaseManager: the sign-in state of the process and one request operation per service endpoint.
#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/Coroutine.h"
#include "platform/HttpClient.h"
#include "platform/Render.h"

using DateTime = std::chrono::sys_seconds;

// Static fields and operations only. Replies are handed to the callbacks unread; the screens read them
// by the protocol's reply tables. Each operation returns a timed routine that the calling component
// starts and owns: if that component goes before the reply arrives, neither callback runs.
class DatabaseManager {
public:
    using Callback = std::function<void(const std::string&)>;

    // ---- sign-in state (game thread only); defined with its process-wide reset in the .cpp
    static bool signedIn;
    static int userID;
    static std::string userName;
    static std::string userEmail;
    static DateTime userAccountCreateDate;
    static DateTime userGameLastSynced;
    static Sprite userProfileSprite;
    static int userOnlineLevelsCreated;
    static int userOnlineLevelsTotalLikesRecieved;
    static int userOnlineLevelsTotalPlaysRecieved;
    static inline std::string playPrefsAutoSignInAuthenticationKey = "AutoSignInAuthenticationToken";
    // The token of this sign-in, sent as "authentication_token" with every request that acts as the
    // user. The account screens set it when they take an account record (field 8 of a manual sign-in or
    // of the sign-in after account creation, the stored token for an automatic one, the reply of a token
    // request). Empty: the stored automatic sign-in token is sent instead.
    static inline std::string sessionToken;

    // ---- endpoint addresses: the base address followed by the fixed paths
    static inline std::string URL_SignIn, URL_CreateAccount, URL_AutoSignInCreateAuthenticationToken,
        URL_AutoSignIn, URL_SaveLocalDataToCloud, URL_ResetPassword, URL_ChangePassword, URL_DeleteAccount,
        URL_LikeLevel, URL_UnlikeLevel, URL_FavoriteLevel, URL_UnfavoriteLevel, URL_LevelPlayed,
        URL_HasUserLikedLevel, URL_HasUserReportedLevel, URL_ReportLevel, URL_UploadLevel, URL_LoadLevels,
        URL_LoadUserLevels, URL_LoadUserProfile, URL_DeleteLevel;
    // Sets every URL_ field under this base address ("https://host", no trailing "/").
    static void SetBaseAddress(const std::string& base);
    static const std::string& BaseAddress();
    // The preferences key of the base address setting (the environment variable FIRESTEP_ONLINE_SERVICE,
    // when set, wins); an empty or missing value means the game's own service on this machine.
    static inline const std::string kBaseAddressKey = "OnlineServiceAddress";
    // Reads the setting and, when it names no service, starts the game's own one. Returns the address.
    static std::string Configure();

    // ---- requests
    static Routine SignIn(std::string url, std::string inputEmail, std::string inputPassword,
                          Callback onError, Callback onSuccess);
    static Routine CreateAccount(std::string url, std::string inputUsername, std::string inputEmail,
                                 std::string inputPassword, int profilePictureIndex, Callback onError,
                                 Callback onSuccess);
    static Routine CreateAutoSignInAuthenticationToken(std::string url, int userID, Callback onError,
                                                       Callback onSuccess);
    static Routine AutoSignIn(std::string url, std::string autoSignInAuthenticationToken, Callback onError,
                              Callback onSuccess);
    static Routine SaveLocalDataToCloud(std::string url, int userID, std::string saveData, int totalPlayTime,
                                        std::string survivalHighscores, std::string campaignsUnlocked,
                                        std::string campaignLevelsCompleted, std::string localCreativeLevels,
                                        Callback onError, Callback onSuccess);
    static Routine ForgotPassword(std::string url, std::string inputEmail, Callback onError,
                                  Callback onSuccess);
    static Routine ChangePassword(std::string url, int userID, std::string inputCurrentPassword,
                                  std::string inputNewPassword, Callback onError, Callback onSuccess);
    static Routine DeleteAccount(std::string url, int userID, std::string userEmail, Callback onError,
                                 Callback onSuccess);
    static Routine LikeLevel(std::string url, int userID, int levelID, Callback onError, Callback onSuccess);
    static Routine UnlikeLevel(std::string url, int userID, int levelID, Callback onError,
                               Callback onSuccess);
    static Routine FavoriteLevel(std::string url, int userID, int levelID, Callback onError,
                                 Callback onSuccess);
    static Routine UnfavoriteLevel(std::string url, int userID, int levelID, Callback onError,
                                   Callback onSuccess);
    static Routine LevelPlayed(std::string url, int userID, int levelID, Callback onError,
                               Callback onSuccess);
    static Routine HasUserLikedLevel(std::string url, int userID, int levelID, Callback onError,
                                     Callback onSuccess);
    static Routine HasUserReportedLevel(std::string url, int userID, int levelID, Callback onError,
                                        Callback onSuccess);
    static Routine ReportLevel(std::string url, int userID, int levelID, Callback onError,
                               Callback onSuccess);
    static Routine DeleteLevel(std::string url, int userID, int levelID, Callback onError,
                               Callback onSuccess);
    static Routine UploadLevel(std::string url, int userID, std::string levelName,
                               std::string levelDescription, int levelImage, std::string levelData,
                               Callback onError, Callback onSuccess);
    static Routine LoadLevels(std::string url, int userID, int dropDownItemSelected, int loadLevelsOffset,
                              std::string inputSearch, Callback onError, Callback onSuccess);
    static Routine LoadUserLevels(std::string url, int signedInUserID, int clickedUserID,
                                  int dropDownItemSelected, int loadLevelsOffset, std::string inputSearch,
                                  Callback onError, Callback onSuccess);
    static Routine LoadUser(std::string url, int userID, Callback onError, Callback onSuccess);

    // ---- small operations of the account screens
    static bool IsValidEmailAddress(const std::string& emailaddress);
    static bool CheckPasswordStrength(const std::string& password);
    static void SignOut();

    // The token sent with requests that act as the user: `sessionToken`, else the stored one.
    static std::string AuthenticationToken();

private:
    static Routine Send(std::string url, std::vector<HttpFormPart> form, Callback onError,
                        Callback onSuccess);
    static Routine SendAsUser(std::string url, std::vector<HttpFormPart> form, Callback onError,
                              Callback onSuccess);
    static Routine UserLevel(std::string url, int userID, int levelID, Callback onError, Callback onSuccess);
};
