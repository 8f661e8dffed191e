// The account windows as the main menu builds them, against a real service on the loopback interface:
// the checks of every window in their order, what reaches the service, and what a player sees.
#include <gtest/gtest.h>

#include <httplib.h>

#include <algorithm>

#include "ServiceFixture.h"
#include "online/AccountWindows.h"
#include "online/AutoSignInUI.h"
#include "online/ChangePasswordUI.h"
#include "online/CreateAccount.h"
#include "online/DatabaseManager.h"
#include "online/DeleteAccountUI.h"
#include "online/MyAccountUI.h"
#include "online/SignInUI.h"
#include "online/UserAccountManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/AccountScreens.h"

namespace {

using D = DatabaseManager;

class AccountScreens : public ServiceFixture {
protected:
    UserAccountManager* manager = nullptr;

    void SetUp() override {
        ServiceFixture::SetUp();
        if (IsSkipped()) return;
        GameObject* canvas = scene->CreateUIObject("Canvas");
        canvas->AddComponent<Canvas>();
        manager = BuildAccountScreens(*scene, canvas->transform(), canvas->transform());
        ASSERT_NE(manager, nullptr);
        Step();
    }
    template <class T>
    T* Window() {
        auto all = scene->FindObjectsOfType<T>(true);
        return all.empty() ? nullptr : all.front();
    }
    GameObject* Find(const std::string& name) { return scene->Find(name); }
    std::string Label(const std::string& name) {
        GameObject* g = Find(name);
        ::Text* t = g ? g->GetComponent<::Text>() : nullptr;
        return t ? t->text : "<no label " + name + ">";
    }
    bool Shown(const std::string& name) {
        GameObject* g = Find(name);
        return g && g->activeInHierarchy();
    }
    // Requests of one endpoint that reached the service so far.
    int Sent(const std::string& endpoint) {
        auto log = Log();
        return int(std::count_if(log.begin(), log.end(), [&](const std::string& l) {
            return l.find(endpoint) != std::string::npos;
        }));
    }
    // Steps frames until the condition holds (a guard against a hung service, not a speed check).
    bool Until(std::function<bool()> condition) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!condition() && std::chrono::steady_clock::now() < deadline) {
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return condition();
    }
    // Frames enough for any reply on the loopback interface; used where nothing must arrive.
    void Settle() {
        for (int i = 0; i < 50; ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    void Fill(CreateAccount* c, const std::string& user, const std::string& email,
              const std::string& password, const std::string& repeated) {
        c->usernameInputField->SetText(user);
        c->emailInputField->SetText(email);
        c->passwordInputField->SetText(password);
        c->repeatPasswordInputField->SetText(repeated);
    }
};

// The checks run in their order and stop at the first that fails; an empty field stops them all at once.
TEST_P(AccountScreens, CreatingAnAccountChecksItsFieldsInOrder) {
    struct Case {
        const char* name;
        const char *user, *email, *password, *repeated;
        const char *userError, *emailError, *passwordError, *repeatError;
    };
    // clang-format off
    const Case cases[] = {
        {"all empty", "", "", "", "",
         "please enter a username", "please enter an email address", "please enter a password", "please repeat the password"},
        {"name and address empty", "", "", "secret1", "secret1",
         "please enter a username", "please enter an email address", "", ""},
        {"malformed address before a short password", "Tommy", "tommy.example.org", "12345", "1234",
         "", "invalid email address", "", ""},
        {"five characters", "Tommy", "tommy@example.org", "12345", "12345",
         "", "", "Password must be at least 6 characters", ""},
        {"five letters of two bytes each", "Tommy", "tommy@example.org", "ééééé", "ééééé",
         "", "", "Password must be at least 6 characters", ""},
        {"repetition differs", "Tommy", "tommy@example.org", "123456", "123457",
         "", "", "passwords do not match", "passwords do not match"},
    };
    // clang-format on
    manager->signInOrCreateAccountWindow->SetActive(false);
    CreateAccount* c = Window<CreateAccount>();
    ASSERT_NE(c, nullptr);
    c->gameObject()->SetActive(true);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Fill(c, k.user, k.email, k.password, k.repeated);
        c->CreateAccountBtnClicked();
        EXPECT_EQ(Label("UsernameError"), k.userError);
        EXPECT_EQ(Label("EmailError"), k.emailError);
        EXPECT_EQ(Label("PasswordError"), k.passwordError);
        EXPECT_EQ(Label("RepeatPasswordError"), k.repeatError);
    }
    Settle();
    EXPECT_EQ(Sent("CreateAccount"), 0);

    // Six characters pass; the account is made, signed in, given a token, and welcomed.
    c->SelectProfilePictureBtnClicked(4);
    Fill(c, "Tommy", "tommy@example.org", "123456", "123456");
    c->CreateAccountBtnClicked();
    ASSERT_TRUE(Until([&] { return Shown("AccountCreatedWindow"); }));
    EXPECT_FALSE(Shown("CreateAccountWindow"));
    EXPECT_TRUE(D::signedIn);
    EXPECT_EQ(D::userName, "Tommy");
    EXPECT_EQ(D::userProfileSprite, manager->ProfilePicture(4));
    EXPECT_EQ(manager->accountBtnImg->sprite, manager->ProfilePicture(4));
    EXPECT_EQ(Label("AccountCreatedHeadline"), "Welcome Tommy");
    EXPECT_EQ(PlayerPrefs::GetString(D::playPrefsAutoSignInAuthenticationKey).size(), 64u);

    // The same name or address again: the service says which, under its field.
    D::SignOut();
    c->gameObject()->SetActive(true);
    Fill(c, "tommy", "other@example.org", "123456", "123456");
    c->CreateAccountBtnClicked();
    EXPECT_TRUE(Until([&] { return Label("UsernameError") == "Username already taken"; }));
    Fill(c, "Atkins", "TOMMY@example.org", "123456", "123456");
    c->CreateAccountBtnClicked();
    EXPECT_TRUE(Until([&] { return Label("EmailError") == "Email already taken"; }));
    EXPECT_FALSE(D::signedIn);
}

TEST_P(AccountScreens, SigningInSaysWhatWentWrongAndKeepsTheToken) {
    User u = NewUser("Marie");
    D::SignOut();
    D::sessionToken.clear();
    SignInUI* w = Window<SignInUI>();
    manager->UserBtnClicked();
    ASSERT_TRUE(Shown("SignInWindow"));
    const int before = Sent("SignIn");

    w->emailInputField->SetText("marie.example.org");
    w->passwordInputField->SetText(u.password);
    w->SignInBtnClicked();
    EXPECT_EQ(Label("SignInError"), "Not a valid email address");
    w->emailInputField->SetText(u.email);
    w->passwordInputField->SetText("");
    w->SignInBtnClicked();  // an empty field: nothing at all
    Settle();
    EXPECT_EQ(Sent("SignIn") - before, 0);

    w->passwordInputField->SetText("wrong-password");
    w->SignInBtnClicked();
    EXPECT_TRUE(Until([&] { return Label("SignInError") == "Email address or password were incorrect."; }));
    // The field shows dots, never the password.
    EXPECT_EQ(Label("SignInPasswordFieldText"), "••••••••••••••");

    w->passwordInputField->SetText(u.password);
    w->SignInBtnClicked();
    ASSERT_TRUE(Until([&] { return Shown("MyAccountWindow"); }));
    EXPECT_FALSE(Shown("SignInWindow"));
    EXPECT_TRUE(D::signedIn);
    EXPECT_EQ(D::userID, u.id);
    EXPECT_EQ(D::userEmail, u.email);
    const std::string token = PlayerPrefs::GetString(D::playPrefsAutoSignInAuthenticationKey);
    EXPECT_EQ(token.size(), 64u);
    // The page writes to the cloud as it opens, with this device's token.
    EXPECT_TRUE(Until([&] { return Label("MyAccountSyncedStatus").rfind("Last synced \n", 0) == 0; }));
    EXPECT_EQ(Label("MyAccountSyncedStatus").size(), std::string("Last synced \n24/12/26 - 08:12").size());

    // Signing out keeps the token and shows the silhouette again; the button then opens the sign-in.
    Window<MyAccountUI>()->SignOutBtnClicked();
    EXPECT_FALSE(D::signedIn);
    EXPECT_EQ(PlayerPrefs::GetString(D::playPrefsAutoSignInAuthenticationKey), token);
    EXPECT_FALSE(Shown("MyAccountWindow"));
    EXPECT_NE(manager->accountBtnImg->color.r, 1.0f);
    manager->UserBtnClicked();
    EXPECT_TRUE(Shown("SignInWindow"));
}

TEST_P(AccountScreens, AnOlderBuildRefusesToSignInAndSendsNothing) {
    User u = NewUser("Old");
    D::SignOut();
    SignInUI* w = Window<SignInUI>();
    w->newestApplicationVersion = "999.0.0";
    manager->UserBtnClicked();
    w->emailInputField->SetText(u.email);
    w->passwordInputField->SetText(u.password);
    const int before = Sent("SignIn");
    w->SignInBtnClicked();
    EXPECT_FALSE(Shown("SignInWindow"));
    EXPECT_TRUE(Shown("VersionErrorWindow"));
    CreateAccount* c = Window<CreateAccount>();
    c->newestApplicationVersion = "999.0.0";
    c->gameObject()->SetActive(true);  // the window checks as it opens
    EXPECT_FALSE(Shown("CreateAccountWindow"));
    Settle();
    EXPECT_EQ(Sent("SignIn") - before, 0);
    // The shipped data names this build's version, so a shipped build works.
    EXPECT_EQ(AccountWindows::NewestApplicationVersion(), AccountWindows::ApplicationVersion());
}

TEST_P(AccountScreens, ChangingThePasswordChecksThenKeepsTheDeviceSignedIn) {
    User u = NewUser("Pierre");
    PlayerPrefs::SetString(D::playPrefsAutoSignInAuthenticationKey, u.token);
    D::userEmail = u.email;
    ChangePasswordUI* w = Window<ChangePasswordUI>();
    w->gameObject()->SetActive(true);
    struct Case {
        const char *current, *next, *currentError, *nextError;
    };
    const Case cases[] = {
        {"", "", "You need to type in your current password", "You need to type in a new password"},
        {u.password.c_str(), "", "", "You need to type in a new password"},
        {u.password.c_str(), "12345", "",
         "Your new password must be at least 8 characters, contain at least 1 uppercase letter and at least "
         "1 number"},
        {u.password.c_str(), u.password.c_str(), "", "New password can't be the same as the current"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.current) + " / " + k.next);
        w->currentPasswordInputField->SetText(k.current);
        w->newPasswordInputField->SetText(k.next);
        w->ChangePasswordBtnClicked();
        EXPECT_EQ(Label("CurrentPasswordError"), k.currentError);
        EXPECT_EQ(Label("NewPasswordError"), k.nextError);
    }
    Settle();
    EXPECT_EQ(Sent("ChangePassword"), 0);

    w->currentPasswordInputField->SetText("not-the-password");
    w->newPasswordInputField->SetText("123456");
    w->ChangePasswordBtnClicked();
    EXPECT_TRUE(Until([&] { return Label("CurrentPasswordError") == "Wrong password. Try again!"; }));

    // Six characters are enough. The change revokes the old token; the device signs in again by itself,
    // so writing to the cloud still works and the next start signs in automatically.
    w->currentPasswordInputField->SetText(u.password);
    w->newPasswordInputField->SetText("123456");
    w->ChangePasswordBtnClicked();
    ASSERT_TRUE(
        Until([&] { return PlayerPrefs::GetString(D::playPrefsAutoSignInAuthenticationKey) != u.token; }));
    EXPECT_EQ(Label("CurrentPasswordError"), "");
    EXPECT_EQ(w->newPasswordInputField->text, "");
    std::string stored = Text([&](auto e, auto s) {
        return D::SaveLocalDataToCloud(D::URL_SaveLocalDataToCloud, D::userID, "0*0*0*0*0*0*0*0*0*0*0", 5,
                                       "0*0*0*0*0*0", "0*0*0*0*0", "0*0*0*0*0*0", "", e, s);
    });
    EXPECT_EQ(stored, "0");
}

TEST_P(AccountScreens, TheDeleteButtonCountsDownSixSecondsThenDeletesAndSignsOut) {
    User u = NewUser("Hans");
    PlayerPrefs::SetString(D::playPrefsAutoSignInAuthenticationKey, u.token);
    D::userEmail = u.email;
    DeleteAccountUI* w = Window<DeleteAccountUI>();
    w->gameObject()->SetActive(true);
    std::vector<std::string> shown;
    for (int frame = 0; frame < 6 * 60 + 30; ++frame) {
        if (shown.empty() || shown.back() != w->deleteAccountButtonText->text) {
            shown.push_back(w->deleteAccountButtonText->text);
            EXPECT_EQ(w->deleteAccountButton->interactable, shown.back() == "DELETE ACCOUNT") << shown.back();
        }
        Step();
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{"DELETE ACCOUNT (5)", "DELETE ACCOUNT (4)", "DELETE ACCOUNT (3)",
                                        "DELETE ACCOUNT (2)", "DELETE ACCOUNT (1)", "DELETE ACCOUNT (0)",
                                        "DELETE ACCOUNT"}));
    w->DeleteAccountButtonClicked();
    ASSERT_TRUE(Until([&] { return Shown("AccountDeletedWindow"); }));
    EXPECT_EQ(Label("AccountDeletedEmail"), "A confirmation email has been sent to \nHans@example.org");
    EXPECT_FALSE(D::signedIn);
    EXPECT_FALSE(PlayerPrefs::HasKey(D::playPrefsAutoSignInAuthenticationKey));
}

// No service: every window says so and the game goes on; the automatic sign-in in red, with its close
// button.
TEST_P(AccountScreens, WithoutTheServiceEveryWindowSaysSo) {
    User u = NewUser("Ivan");
    D::SignOut();
    StopServer();
    SignInUI* w = Window<SignInUI>();
    manager->UserBtnClicked();
    w->emailInputField->SetText(u.email);
    w->passwordInputField->SetText(u.password);
    w->SignInBtnClicked();
    EXPECT_TRUE(Until([&] { return Shown("NoInternetWindow"); }));
    manager->noInternetErrorWindow->SetActive(false);

    PlayerPrefs::SetString(D::playPrefsAutoSignInAuthenticationKey, u.token);
    AutoSignInUI::firstBootUp = true;
    AutoSignInUI* a = Window<AutoSignInUI>();
    a->gameObject()->SetActive(true);
    EXPECT_EQ(Label("AutoSignInStatus"), "signing in...");
    EXPECT_TRUE(
        Until([&] { return Label("AutoSignInStatus") == "No internet connection! Could not sign in"; }));
    EXPECT_EQ(a->textAutoSignInStatus->color, AccountWindows::kStatusRed);
    EXPECT_TRUE(Shown("AutoSignInCloseButton"));
    EXPECT_TRUE(Shown("NoInternetWindow"));
    // Once per process: opened again, it does nothing.
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    EXPECT_FALSE(a->gameObject()->activeSelf());
}

// A service that answers every request with a text it never sends: each window reads it as the service
// failing, by its own rule, and nobody is signed in.
TEST_P(AccountScreens, ABrokenServiceIsTheServiceFailingInEveryWindow) {
    User u = NewUser("Jean");
    httplib::Server broken;
    broken.Post(".*", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("\x7f<html>garbage|*[", "text/plain");
    });
    const int port = broken.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { broken.listen_after_bind(); });
    D::SetBaseAddress("http://127.0.0.1:" + std::to_string(port));
    D::SignOut();

    SignInUI* w = Window<SignInUI>();
    manager->UserBtnClicked();
    w->emailInputField->SetText(u.email);
    w->passwordInputField->SetText(u.password);
    w->SignInBtnClicked();
    EXPECT_TRUE(Until([&] { return Shown("ServiceErrorWindow"); }));
    EXPECT_FALSE(D::signedIn);
    manager->signInOrCreateAccountWindow->SetActive(false);
    Find("ServiceErrorWindow")->SetActive(false);

    CreateAccount* c = Window<CreateAccount>();
    c->gameObject()->SetActive(true);
    Fill(c, "Jeanne", "jeanne@example.org", "123456", "123456");
    c->CreateAccountBtnClicked();
    EXPECT_TRUE(Until([&] { return Shown("ServiceErrorWindow"); }));
    EXPECT_FALSE(Shown("AccountCreatedWindow"));
    c->gameObject()->SetActive(false);

    PlayerPrefs::SetString(D::playPrefsAutoSignInAuthenticationKey, u.token);
    AutoSignInUI::firstBootUp = true;
    Window<AutoSignInUI>()->gameObject()->SetActive(true);
    EXPECT_TRUE(Until([&] { return Label("AutoSignInStatus") == "Auto sign in failed. Log in manually"; }));
    EXPECT_TRUE(Shown("AutoSignInCloseButton"));
    EXPECT_FALSE(D::signedIn);

    // Signed in before the service broke: the page keeps "Syncing..." rather than claim a write.
    ActAs(u);
    D::signedIn = true;
    manager->myAccountWindow->SetActive(true);
    Settle();
    EXPECT_EQ(Label("MyAccountSyncedStatus"), "Syncing...");
    HttpClient::Shutdown();  // the client's kept-alive connections first, so the server can stop at once
    broken.stop();
    serving.join();
}

INSTANTIATE_TEST_SUITE_P(Backends, AccountScreens, ::testing::Values("sqlite"), BackendName);

}  // namespace
