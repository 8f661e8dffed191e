// Building the account windows from their layout and wiring every window's component to its widgets.
#include "scenes/AccountScreens.h"

#include <memory>
#include <string>

#include "online/AccountCreatedUI.h"
#include "online/AccountWindows.h"
#include "online/AutoSignInUI.h"
#include "online/ChangePasswordUI.h"
#include "online/CreateAccount.h"
#include "online/DeleteAccountUI.h"
#include "online/LocalDataCloudDataManager.h"
#include "online/MyAccountUI.h"
#include "online/ProfilePictures.h"
#include "online/ProgressHistoryUI.h"
#include "online/ResetPasswordUI.h"
#include "online/SignInUI.h"
#include "online/UserAccountManager.h"
#include "platform/UI.h"
#include "scenes/ScreenKit.h"

namespace {
// The service would take 30, so this field is the stricter of the two: a longer name is never
// entered through the create window.
constexpr int kUsernameLimit = 20;  // characters of a user name (the service takes up to 30)
constexpr int kEmailLimit = 254;    // characters of an address, as the service allows
// Reaches the fields through Secret(), so the sign-in, create, repeat, current and new password
// fields share one limit.
constexpr int kPasswordLimit = 64;  // characters of a password typed here

using Opened = std::shared_ptr<Ref<GameObject>>;

// Captures the shared holder, not the object in it. The handler can therefore be registered while
// the holder is still empty, and it shows or hides whatever window the holder has when it is
// clicked.
std::function<void()> Shower(const Opened& target, bool on) {
    return [target, on] { AccountWindows::Show(*target, on); };
}

// Binds a no-argument handler to a member of a component that is attached after the screen is built.
template <class T>
void Bind(ScreenBindings& b, const char* name, std::shared_ptr<Ref<T>> target, void (T::*m)()) {
    // The lambda owns a copy of the shared_ptr, so the holder lives as long as the handler does.
    // The check runs at each click: until a component has been stored in the holder, the click
    // does nothing.
    b.On(name, std::function<void()>([target, m] {
             if (*target) ((*target).get()->*m)();
         }));
}

// Masks a password field and caps its length. Null is accepted, so callers can pass the get() of a
// lookup that found nothing.
void Secret(InputField* f) {
    if (!f) return;
    f->contentType = InputField::ContentType::Password;
    f->characterLimit = kPasswordLimit;
}
}  // namespace

// The order matters. Empty holders come first, then the handlers that capture them, then the two
// layouts built with those handlers, and only then are the holders filled and the components
// wired. The auto sign-in window is shown last, when the other windows already have their
// components. Returns the manager attached to the AccountWindows root, or nullptr when the layout
// has no such root.
UserAccountManager* BuildAccountScreens(Scene& s, Transform* buttonParent, Transform* windowParent) {
    // One empty holder for each component whose methods a handler calls. They are shared because
    // the handlers outlive this function and must see the value stored later.
    auto manager = std::make_shared<Ref<UserAccountManager>>();
    auto signIn = std::make_shared<Ref<SignInUI>>();
    auto create = std::make_shared<Ref<CreateAccount>>();
    auto page = std::make_shared<Ref<MyAccountUI>>();
    auto change = std::make_shared<Ref<ChangePasswordUI>>();
    auto reset = std::make_shared<Ref<ResetPasswordUI>>();
    auto remove = std::make_shared<Ref<DeleteAccountUI>>();
    auto history = std::make_shared<Ref<ProgressHistoryUI>>();
    // The same kind of holder for the windows. Handlers get the shared_ptr, while the components
    // wired below get the object itself, copied out with *, so those copies must be made after the
    // holders are filled.
    Opened autoWindow = std::make_shared<Ref<GameObject>>(),
           signInWindow = std::make_shared<Ref<GameObject>>(),
           createWindow = std::make_shared<Ref<GameObject>>(),
           createdWindow = std::make_shared<Ref<GameObject>>(),
           pageWindow = std::make_shared<Ref<GameObject>>(),
           changeWindow = std::make_shared<Ref<GameObject>>(),
           resetWindow = std::make_shared<Ref<GameObject>>(),
           sentWindow = std::make_shared<Ref<GameObject>>(),
           deleteWindow = std::make_shared<Ref<GameObject>>(),
           deletedWindow = std::make_shared<Ref<GameObject>>(),
           historyWindow = std::make_shared<Ref<GameObject>>(),
           noInternet = std::make_shared<Ref<GameObject>>(),
           serviceError = std::make_shared<Ref<GameObject>>(),
           versionError = std::make_shared<Ref<GameObject>>();

    // Everything the layouts refer to by name has to be in here before the first BuildScreen call
    // below.
    ScreenBindings b = ui::ScreenKit();
    // Gives the layout the picture names as picture0, picture1 and so on; with three pictures the
    // last is picture2. The index is the same one that orders the manager's sprite list further
    // down.
    for (int i = 0; i < ProfilePictures::Count(); ++i)
        b.AddValue("picture" + std::to_string(i), ProfilePictures::Names()[size_t(i)]);
    Bind(b, "UserBtnClicked", manager, &UserAccountManager::UserBtnClicked);
    Bind(b, "SignInBtnClicked", signIn, &SignInUI::SignInBtnClicked);
    Bind(b, "CreateAccountBtnClicked", create, &CreateAccount::CreateAccountBtnClicked);
    // Bind() only takes methods without arguments, so this one is written out, with the same check
    // for an empty holder.
    b.On("SelectProfilePicture", std::function<void(int)>([create](int i) {
             if (*create) (*create)->SelectProfilePictureBtnClicked(i);
         }));
    Bind(b, "SyncDataBtnClicked", page, &MyAccountUI::SyncDataBtnClicked);
    Bind(b, "SignOutBtnClicked", page, &MyAccountUI::SignOutBtnClicked);
    Bind(b, "ChangePasswordBtnClicked", change, &ChangePasswordUI::ChangePasswordBtnClicked);
    Bind(b, "ResetPasswordBtnClicked", reset, &ResetPasswordUI::ResetPasswordBtnClicked);
    Bind(b, "DeleteAccountButtonClicked", remove, &DeleteAccountUI::DeleteAccountButtonClicked);
    // The number from the layout is handed on unchanged, so the layout and RestoreBtnClicked must
    // agree on where the rows start counting.
    b.On("RestoreProgress", std::function<void(int)>([history](int i) {
             if (*history) (*history)->RestoreBtnClicked(i);
         }));
    b.On("CloseAutoSignIn", Shower(autoWindow, false));
    b.On("CloseSignIn", Shower(signInWindow, false));
    // Swaps the two windows. Closing the create window later only hides it; that handler does not
    // bring the sign-in window back.
    b.On("OpenCreateAccount", std::function<void()>([signInWindow, createWindow] {
             AccountWindows::Show(*signInWindow, false);
             AccountWindows::Show(*createWindow, true);
         }));
    // Unlike the step to account creation, this hides nothing: the window that was open stays open
    // beneath. The three openers for history, password change and deletion work the same way.
    b.On("OpenResetPassword", Shower(resetWindow, true));
    b.On("CloseCreateAccount", Shower(createWindow, false));
    b.On("CloseAccountCreated", Shower(createdWindow, false));
    b.On("OpenRestoreProgress", Shower(historyWindow, true));
    b.On("OpenChangePassword", Shower(changeWindow, true));
    b.On("OpenDeleteAccount", Shower(deleteWindow, true));
    b.On("CloseMyAccount", Shower(pageWindow, false));
    b.On("CloseChangePassword", Shower(changeWindow, false));
    b.On("CloseResetPassword", Shower(resetWindow, false));
    b.On("CloseResetEmailSent", Shower(sentWindow, false));
    b.On("CloseDeleteAccount", Shower(deleteWindow, false));
    b.On("CloseAccountDeleted", Shower(deletedWindow, false));
    // Closing the history goes back to the page, which shows its restore button only while there is more.
    b.On("CloseRestoreProgress", std::function<void()>([historyWindow, page] {
             AccountWindows::Show(*historyWindow, false);
             if (*page && (*page)->restoreProgressButton)
                 (*page)->restoreProgressButton->SetActive(!LocalDataCloudDataManager::History().empty());
         }));
    b.On("CloseNoInternet", Shower(noInternet, false));
    b.On("CloseServiceError", Shower(serviceError, false));
    b.On("CloseVersionError", Shower(versionError, false));

    // Both layouts are built with the same bindings, so a handler named in either one reaches the
    // same holders. The holders are still empty at this point.
    Screen button = ui::BuildScreen(s, buttonParent, "account_button", b);
    Screen w = ui::BuildScreen(s, windowParent, "account_windows", b);
    // Comes after both builds because the bindings serve both layouts.
    ui::ReportUnusedHandlers(b, "account_windows");
    // Without the root there is nothing to attach the components to. The holders then stay empty,
    // so the component buttons of the layouts already built do nothing.
    GameObject* root = w.Require("AccountWindows");
    if (!root) return nullptr;
    *autoWindow = w.Require("AutoSignInWindow");
    *signInWindow = w.Require("SignInWindow");
    *createWindow = w.Require("CreateAccountWindow");
    *createdWindow = w.Require("AccountCreatedWindow");
    *pageWindow = w.Require("MyAccountWindow");
    *changeWindow = w.Require("ChangePasswordWindow");
    *resetWindow = w.Require("ResetPasswordWindow");
    *sentWindow = w.Require("ResetEmailSentWindow");
    *deleteWindow = w.Require("DeleteAccountWindow");
    *deletedWindow = w.Require("AccountDeletedWindow");
    *historyWindow = w.Require("RestoreProgressWindow");
    *noInternet = w.Require("NoInternetWindow");
    *serviceError = w.Require("ServiceErrorWindow");
    *versionError = w.Require("VersionErrorWindow");

    // These two sit on the root, not on one of the windows, and are created before the window
    // blocks because most of those store pointers to them.
    auto* cloud = root->AddComponent<LocalDataCloudDataManager>();
    auto* m = root->AddComponent<UserAccountManager>();
    *manager = m;
    m->localDataCloudDataManager = cloud;
    // The button comes from the other layout, so it is looked up in that screen and not in w. The
    // icon is optional: without it accountBtnImg is simply left unset.
    if (GameObject* btn = button.Require("AccountButton"))
        if (GameObject* icon =
                btn->transform()->Find("Icon") ? btn->transform()->Find("Icon")->gameObject() : nullptr)
            m->accountBtnImg = icon->GetComponent<Image>();
    // Pushed in index order, so entry i of the list is picture i.
    for (int i = 0; i < ProfilePictures::Count(); ++i)
        m->profilePictureSprites.push_back(ProfilePictures::Picture(i));
    // Asked for only after the loop above has filled the sprite list.
    m->defaultAccountImgSprite = m->ProfilePicture(0);  // as a silhouette while nobody is signed in
    m->signInOrCreateAccountWindow = *signInWindow;
    m->myAccountWindow = *pageWindow;
    m->noInternetErrorWindow = *noInternet;
    m->autoSignInWindow = *autoWindow;
    // Goes to the auto sign-in, sign-in and create components, the three that also receive the
    // version error window.
    const std::string& newest = AccountWindows::NewestApplicationVersion();

    // Each window block runs only if its window was found, so one absent window leaves the others
    // wired. No holder is set here because no handler calls a method of this component.
    if (GameObject* g = autoWindow->get()) {
        auto* a = g->AddComponent<AutoSignInUI>();
        a->userAccountManager = m;
        a->_localDataCloudDataManager = cloud;
        a->textAutoSignInStatus = w.Require<Text>("AutoSignInStatus");
        a->buttonClosePanel = w.Require("AutoSignInCloseButton");
        a->newestApplicationVersion = newest;
        a->applicationVersionError = *versionError;
    }
    if (GameObject* g = signInWindow->get()) {
        auto* c = g->AddComponent<SignInUI>();
        *signIn = c;
        c->userAccountManager = m;
        c->_localDataCloudDataManager = cloud;
        // The same window object is given to sign-in, create, change password and reset password,
        // so the single CloseServiceError handler serves all four.
        c->errorWindow = *serviceError;
        c->myAccountWindow = *pageWindow;
        c->emailInputField = w.Require<InputField>("SignInEmailField");
        c->passwordInputField = w.Require<InputField>("SignInPasswordField");
        c->errorMsgTxt = w.Require<Text>("SignInError");
        c->newestApplicationVersion = newest;
        c->applicationVersionError = *versionError;
        // The field is checked here because the lookup may have found nothing; Secret() does that
        // check itself.
        if (c->emailInputField) c->emailInputField->characterLimit = kEmailLimit;
        Secret(c->passwordInputField.get());
    }
    if (GameObject* g = createWindow->get()) {
        auto* c = g->AddComponent<CreateAccount>();
        *create = c;
        c->userAccountManager = m;
        c->_localDataCloudDataManager = cloud;
        c->errorWindow = *serviceError;
        c->accountCreatedWindow = *createdWindow;
        c->usernameInputField = w.Require<InputField>("UsernameField");
        c->emailInputField = w.Require<InputField>("CreateEmailField");
        c->passwordInputField = w.Require<InputField>("CreatePasswordField");
        c->repeatPasswordInputField = w.Require<InputField>("RepeatPasswordField");
        c->usernameErrorMsgTxt = w.Require<Text>("UsernameError");
        c->emailErrorMsgTxt = w.Require<Text>("EmailError");
        c->passwordErrorMsgTxt = w.Require<Text>("PasswordError");
        c->repeatPasswordErrorMsgTxt = w.Require<Text>("RepeatPasswordError");
        c->usernameCharactersLeft = w.Require<Text>("UsernameCharactersLeft");
        c->profilePictureImg = w.Require<Image>("CreateAccountPicture");
        c->newestApplicationVersion = newest;
        c->applicationVersionError = *versionError;
        if (c->usernameInputField) {
            c->usernameInputField->characterLimit = kUsernameLimit;
            // The listing rows and the account record separate their fields with these.
            c->usernameInputField->refusedCharacters = "|*[#$";
        }
        if (c->emailInputField) c->emailInputField->characterLimit = kEmailLimit;
        // Both fields get the same limit, so a password of the full 64 characters can also be
        // repeated in full.
        Secret(c->passwordInputField.get());
        Secret(c->repeatPasswordInputField.get());
    }
    // Needs neither the manager nor a holder: its one button only hides the window, and
    // CreateAccount was given the window object above.
    if (GameObject* g = createdWindow->get()) {
        auto* c = g->AddComponent<AccountCreatedUI>();
        c->profilePictureImg = w.Require<Image>("AccountCreatedPicture");
        c->headlineTxt = w.Require<Text>("AccountCreatedHeadline");
    }
    // Has to run before the history block, which copies this component out of its holder.
    if (GameObject* g = pageWindow->get()) {
        auto* c = g->AddComponent<MyAccountUI>();
        *page = c;
        c->userAccountManager = m;
        c->_localDataCloudDataManager = cloud;
        c->userProfilePictureImg = w.Require<Image>("MyAccountPicture");
        c->usernameTxt = w.Require<Text>("MyAccountUsername");
        c->emailTxt = w.Require<Text>("MyAccountEmail");
        c->userCreateDateTxt = w.Require<Text>("MyAccountCreateDate");
        c->textUserOnlineLevelsCreated = w.Require<Text>("MyAccountLevelsCreated");
        c->textUserOnlineLevelsTotalLikesRecieved = w.Require<Text>("MyAccountLikes");
        c->textUserOnlineLevelsTotalPlaysRecieved = w.Require<Text>("MyAccountPlays");
        c->syncedStatusTxt = w.Require<Text>("MyAccountSyncedStatus");
        // Kept as an object, not as a Button, because the CloseRestoreProgress handler switches it
        // on or off with SetActive, depending on whether any history is left.
        c->restoreProgressButton = w.Require("RestoreProgressButton");
    }
    if (GameObject* g = changeWindow->get()) {
        auto* c = g->AddComponent<ChangePasswordUI>();
        *change = c;
        c->userAccountManager = m;
        c->errorWindow = *serviceError;
        c->currentPasswordInputField = w.Require<InputField>("CurrentPasswordField");
        c->newPasswordInputField = w.Require<InputField>("NewPasswordField");
        c->errorMsgCurrentPasswordTxt = w.Require<Text>("CurrentPasswordError");
        c->errorMsgNewPasswordTxt = w.Require<Text>("NewPasswordError");
        Secret(c->currentPasswordInputField.get());
        Secret(c->newPasswordInputField.get());
    }
    if (GameObject* g = resetWindow->get()) {
        auto* c = g->AddComponent<ResetPasswordUI>();
        *reset = c;
        c->userAccountManager = m;
        c->errorWindow = *serviceError;
        c->emailInputField = w.Require<InputField>("ResetEmailField");
        c->errorMsgTxt = w.Require<Text>("ResetPasswordError");
        c->resetPasswordEmailSentWindow = *sentWindow;
        // w covers the whole account_windows layout, so a widget can be fetched by name here
        // whichever window it sits in.
        c->textResetEmailSentWindow = w.Require<Text>("ResetEmailSentText");
        if (c->emailInputField) c->emailInputField->characterLimit = kEmailLimit;
    }
    // Gets the page window as well as the confirmation window, but no manager.
    if (GameObject* g = deleteWindow->get()) {
        auto* c = g->AddComponent<DeleteAccountUI>();
        *remove = c;
        c->accountDeletedConfirmationWindow = *deletedWindow;
        c->myAccountWindow = *pageWindow;
        c->emailConfirmationTxt = w.Require<Text>("AccountDeletedEmail");
        c->deleteAccountButton = w.Require<Button>("DeleteAccountButton");
    }
    if (GameObject* g = historyWindow->get()) {
        auto* c = g->AddComponent<ProgressHistoryUI>();
        *history = c;
        c->localDataCloudDataManager = cloud;
        // Takes what the holder contains now; a page stored later would not reach this component.
        c->myAccountUI = *page;
        c->restoredTxt = w.Require<Text>("RestoreProgressDone");
        // The layout counts rows from 1 and the vectors from 0, so RestoreRow1 becomes rows[0] and
        // RestoreRowText1 becomes rowTexts[0]. Both vectors grow together on each pass, which
        // keeps a row and its text at the same index. Raising kHistoryLength means adding rows of
        // both names to the layout.
        for (int i = 1; i <= LocalDataCloudDataManager::kHistoryLength; ++i) {
            c->rows.push_back(w.Require("RestoreRow" + std::to_string(i)));
            c->rowTexts.push_back(w.Require<Text>("RestoreRowText" + std::to_string(i)));
        }
    }
    // Built hidden so that its component had its widgets before it woke; it decides at once whether to stay.
    AccountWindows::Show(*autoWindow, true);
    return m;
}
