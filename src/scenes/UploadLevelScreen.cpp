// The upload window: its layout's handlers, its fields' limits and the flag tables of both sides.
#include "scenes/UploadLevelScreen.h"

#include <string>

#include "battle/Vocabulary.h"
#include "online/UploadLevelUI.h"
#include "platform/UI.h"
#include "scenes/ScreenKit.h"

namespace {
// Both limits go into the input fields' characterLimit once the layout has given up its fields.
constexpr int kLevelNameLimit = 30;          // characters
constexpr int kLevelDescriptionLimit = 100;  // characters; one line of a level page
}  // namespace

// The handler holds the shared Ref rather than the window it points to, and looks inside at each
// click. The opener can therefore be bound while the Ref is still empty; until it is filled, a
// click does nothing.
void BindUploadLevelOpener(ScreenBindings& b, const std::shared_ptr<Ref<GameObject>>& window) {
    b.On("OpenUploadLevel", std::function<void()>([window] {
             if (*window) (*window)->SetActive(true);
         }));
}

// The handlers must exist before the layout is built, yet the component they call can only be
// added to an object the layout creates. The shared Ref in ui bridges that gap: each handler
// copies the shared pointer, and the Ref is filled once the component exists. Returns nullptr when
// the layout has no root window, so callers must check.
UploadLevelUI* BuildUploadLevel(Scene& s, Transform* parent) {
    auto ui = std::make_shared<Ref<UploadLevelUI>>();
    ScreenBindings b = ui::ScreenKit();
    // Wraps a method without arguments as a click handler. The component is looked up when the
    // click comes, so an empty Ref turns the click into nothing instead of a call through null.
    auto call = [ui](void (UploadLevelUI::*method)()) {
        return std::function<void()>([ui, method] {
            if (*ui) ((*ui).get()->*method)();
        });
    };
    b.On("EnterLevelNamePopupNextBtnClicked", call(&UploadLevelUI::EnterLevelNamePopupNextBtnClicked));
    b.On("EnterLevelDescriptionNextBtnClicked", call(&UploadLevelUI::EnterLevelDescriptionNextBtnClicked));
    b.On("UploadLevelBtnClicked", call(&UploadLevelUI::UploadLevelBtnClicked));
    // Closing hides the window with every window in it, so that opening it again shows only what
    // opening decides (the wait alone, not the wait under the last upload's outcome); the request on
    // its way, if any, goes with the window (its reply is dropped).
    b.On("CloseUploadLevel", std::function<void()>([ui] {
             UploadLevelUI* u = ui->get();
             if (!u) return;
             // Each panel is tested before use, since a name the layout lacks can leave its Ref
             // empty.
             for (GameObject* g : {u->notSignedInWindow.get(), u->WaitBeforeNextUpload.get(),
                                   u->enterLevelNamePopup.get(), u->enterLevelDescriptionPopup.get(),
                                   u->uploadLevelPopup.get(), u->uploadLevelSuccessPopup.get(),
                                   u->uploadLevelErrorPopup.get(), u->uploadLevelNoInternetErrorPopup.get()})
                 if (g) g->SetActive(false);
             u->gameObject()->SetActive(false);
         }));
    // After a failed connection the summary comes back with a usable button, to try again.
    b.On("RetryUploadLevel", std::function<void()>([ui] {
             UploadLevelUI* u = ui->get();
             if (!u) return;
             // Only these two panels change places. The handler leaves the name and description
             // fields alone, so the player need not type them again.
             if (u->uploadLevelNoInternetErrorPopup) u->uploadLevelNoInternetErrorPopup->SetActive(false);
             if (u->uploadLevelPopup) u->uploadLevelPopup->SetActive(true);
         }));
    // The builder receives the finished bindings, so every handler has to be registered above this
    // call.
    Screen screen = ui::BuildScreen(s, parent, "upload_level", b);
    ui::ReportUnusedHandlers(b, "upload_level");
    GameObject* root = screen.Require("UploadLevelWindow");
    // Without the root the Ref stays empty, and every handler bound above remains harmless.
    if (!root) return nullptr;
    auto* u = root->AddComponent<UploadLevelUI>();
    *ui = u;
    // The object names are the only link between layout and component. Renaming one in the layout
    // means renaming it here too.
    u->notSignedInWindow = screen.Require("UploadNotSignedInPanel");
    u->WaitBeforeNextUpload = screen.Require("UploadWaitPanel");
    u->enterLevelNamePopup = screen.Require("UploadNamePanel");
    u->enterLevelDescriptionPopup = screen.Require("UploadDescriptionPanel");
    u->uploadLevelPopup = screen.Require("UploadSummaryPanel");
    u->uploadLevelSuccessPopup = screen.Require("UploadSuccessPanel");
    u->uploadLevelErrorPopup = screen.Require("UploadErrorPanel");
    u->uploadLevelNoInternetErrorPopup = screen.Require("UploadNoInternetPanel");
    u->levelNameInputField = screen.Require<InputField>("UploadNameField");
    u->levelDescriptionInputField = screen.Require<InputField>("UploadDescriptionField");
    if (u->levelNameInputField) u->levelNameInputField->characterLimit = kLevelNameLimit;
    if (u->levelDescriptionInputField) u->levelDescriptionInputField->characterLimit = kLevelDescriptionLimit;
    u->levelNameInputFieldErrorTxt = screen.Require<Text>("UploadNameError");
    u->levelDescriptionInputFieldErrorTxt = screen.Require<Text>("UploadDescriptionError");
    u->levelNameCharactersLeftTxt = screen.Require<Text>("UploadNameCharactersLeft");
    u->levelDescriptionCharactersLeftTxt = screen.Require<Text>("UploadDescriptionCharactersLeft");
    u->finalLevelNameTxt = screen.Require<Text>("UploadFinalName");
    u->finalLevelDescriptionTxt = screen.Require<Text>("UploadFinalDescription");
    u->textLevelMoney = screen.Require<Text>("UploadStartMoney");
    u->textLevelMaptype = screen.Require<Text>("UploadMapType");
    u->textLevelLength = screen.Require<Text>("UploadLength");
    u->textLevelWeather = screen.Require<Text>("UploadWeather");
    u->textLevelDifficulty = screen.Require<Text>("UploadDifficulty");
    u->imageLevelCountryPlayer = screen.Require<Image>("UploadPlayerFlag");
    u->imageLevelCountryEnemy = screen.Require<Image>("UploadEnemyFlag");
    // The flags are pushed in the order of the army list, so index i of the flags belongs to entry
    // i of kPlayerArmyArt. Reordering one without the other would show the wrong flag.
    for (const char* army : kPlayerArmyArt)
        u->playerCountryFlags.push_back(SpriteNamed(std::string("flag/") + army));
    // The enemy side has its own list and its own indices; an index from the player's list must
    // not be used here.
    for (const char* army : kEnemyArmyArt)
        u->enemyCountryFlags.push_back(SpriteNamed(std::string("flag/") + army));
    u->uploadLevelBtn = screen.Require<Button>("UploadLevelButton");
    // The label is found by searching below the button, so it needs no name of its own in the
    // layout.
    if (GameObject* button = screen.Require("UploadLevelButton"))
        u->uploadLevelBtnTxt = button->GetComponentInChildren<Text>(true);
    return u;
}
