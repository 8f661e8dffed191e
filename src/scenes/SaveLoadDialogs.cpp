// Building the save and load dialogs, the main menu's saved levels and the editor's tour.
#include "scenes/SaveLoadDialogs.h"

#include <functional>
#include <optional>
#include <vector>

#include "battle/Vocabulary.h"
#include "editor/CustomLevelTutorialManager.h"
#include "editor/LevelFile.h"
#include "editor/LoadGamePopupUI.h"
#include "editor/LoadLevelsMenuManager.h"
#include "editor/LoadSlotUI.h"
#include "editor/SaveGamePopupUI.h"
#include "editor/SaveLoadManager.h"
#include "editor/SaveLoadSlot.h"
#include "menus/LanguageTable.h"
#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/ScreenKit.h"
#include "tutorials/HintPointer.h"

namespace {
// Builds the save, load and saved-levels windows and the editor's tour from named layouts, then
// attaches the components that run them. Handlers must be bound before a layout is built, while
// the objects they act on exist only afterwards, so they capture shared holders that start empty
// and are filled once the build returns. Slot buttons get their listeners after the build instead.
// The clicked slot and the loaded level's key are static members of SaveLoadManager, shared by
// these windows and the export.
constexpr int kSaveNameLimit = 24;  // characters a save name may have

// An empty or expired reference is skipped, so a widget missing from its layout makes the click do
// nothing.
void Show(const Ref<GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}

// Captures the holder, not the object in it: the target is read at click time, so a handler made
// before the build acts on what was put there later.
std::function<void()> Shower(std::shared_ptr<Ref<GameObject>> target, bool on) {
    return [target, on] { Show(*target, on); };
}

void Listen(GameObject* g, std::function<void()> fn) {
    if (Button* b = g ? g->GetComponent<Button>() : nullptr) b->AddListener(std::move(fn));
}

// The load question's labels and flags, the same in the editor and in the main menu.
LoadGamePopupUI* BindLoadQuestion(Scene& s, Transform* parent, ScreenBindings b, bool levelsMenu) {
    auto popupRef = std::make_shared<Ref<GameObject>>();
    auto ui = std::make_shared<Ref<LoadGamePopupUI>>();
    b.On("LoadGameBtnClicked", std::function<void()>([ui] {
             if (*ui) (*ui)->LoadGameBtnClicked();
         }));
    b.On("CloseLoadQuestion", Shower(popupRef, false));
    Screen screen = ui::BuildScreen(s, parent, "editor_load_popup", b);
    // Has to follow the build, because a handler counts as used once a button of a built layout
    // has named it.
    ui::ReportUnusedHandlers(b, "editor_load_popup");
    GameObject* popup = screen.Require("LoadGamePopup");
    // Leaving here keeps both holders empty, so the bound handlers do nothing; callers have to
    // accept a null question.
    if (!popup) return nullptr;
    *popupRef = popup;
    auto* q = popup->AddComponent<LoadGamePopupUI>();
    *ui = q;
    // One component serves both places: true for the main menu's list, false for the editor, whose
    // caller also sets saveLoadManager afterwards.
    q->isLevelsMenu = levelsMenu;
    q->headlineTxt = screen.Require<Text>("LoadGameHeadline");
    q->playerCountryImg = screen.Require<Image>("LoadPlayerFlag");
    q->enemyCountryImg = screen.Require<Image>("LoadEnemyFlag");
    q->startMoney = screen.Require<Text>("LoadStartMoney");
    q->mapType = screen.Require<Text>("LoadMapType");
    q->mapLength = screen.Require<Text>("LoadLength");
    q->mapWeather = screen.Require<Text>("LoadWeather");
    q->difficulty = screen.Require<Text>("LoadDifficulty");
    // Pushed in table order, so a flag has the same index in this list as its army has in
    // kPlayerArmyArt; the enemy list follows its own table the same way.
    for (const char* army : kPlayerArmyArt)
        q->playerCountryFlags.push_back(SpriteNamed(std::string("flag/") + army));
    for (const char* army : kEnemyArmyArt)
        q->enemyCountryFlags.push_back(SpriteNamed(std::string("flag/") + army));
    return q;
}

// The caption of a slot button, which shows the slot's name.
Text* SlotCaption(GameObject* slot) {
    if (!slot) return nullptr;
    // The first direct child with a Text wins and deeper labels are not searched, so a slot with
    // several labels needs its name label first.
    for (Transform* c : slot->transform()->children())
        if (auto* t = c->gameObject()->GetComponent<Text>()) return t;
    return nullptr;
}

// Slots count from 1: with prefix "SaveSlot", i = 1 finds "SaveSlot1" and gives it SaveSlotKey(1).
// A missing widget is skipped without a gap, so if slot 2 is absent, slot 3 sits at index 1 of the
// result; identify a slot by its key, not by its position.
std::vector<SaveLoadSlot*> BindSlots(Screen& screen, const std::string& prefix, bool load,
                                     SaveLoadManager* m) {
    std::vector<SaveLoadSlot*> slots;
    for (int i = 1; i <= kSaveSlotCount; ++i) {
        GameObject* g = screen.Require(prefix + std::to_string(i));
        if (!g) continue;
        auto* slot = g->AddComponent<SaveLoadSlot>();
        slot->key = SaveSlotKey(i);
        slot->isLoadSlot = load;
        slot->saveLoadManager = m;
        slot->saveSlotName = SlotCaption(g);
        // Weak reference, so a click after the slot component is gone does nothing.
        Ref<SaveLoadSlot> ref(slot);
        Listen(g, [ref, load] {
            if (!ref) return;
            if (load)
                ref->LoadGame();
            else
                ref->SaveGame();
        });
        slots.push_back(slot);
    }
    return slots;
}
}  // namespace

// dialogs must not be null, since a click dereferences it; its two members may still be empty, and
// then the click has no effect.
void BindSaveLoadOpeners(ScreenBindings& b, const EditorSaveLoadDialogsRef& dialogs) {
    b.On("OpenSaveDialog", std::function<void()>([dialogs] { Show(dialogs->saveDialog, true); }));
    b.On("OpenLoadDialog", std::function<void()>([dialogs] { Show(dialogs->loadDialog, true); }));
}

void BuildEditorSaveLoadDialogs(Scene& s, Transform* parent, SaveLoadManager* manager,
                                const EditorSaveLoadDialogsRef& dialogs) {
    // The save dialog: slots, the overwrite question and the name dialog.
    auto saveDialog = std::make_shared<Ref<GameObject>>();
    auto overwrite = std::make_shared<Ref<GameObject>>();
    auto namePopup = std::make_shared<Ref<GameObject>>();
    auto nameUI = std::make_shared<Ref<SaveGamePopupUI>>();
    ScreenBindings b = ui::ScreenKit();
    b.On("CloseSaveDialog", std::function<void()>([saveDialog] {
             // The clicked slot is static and would outlive this window, so closing clears it and
             // no earlier choice is left behind.
             SaveLoadManager::currentClickedSaveLoadSlot = nullptr;
             Show(*saveDialog, false);
         }));
    // Confirming stores nothing yet: it swaps the question for the name dialog, where
    // SaveGameBtnClicked takes over.
    b.On("ConfirmOverwrite", std::function<void()>([overwrite, namePopup] {
             Show(*overwrite, false);
             Show(*namePopup, true);
         }));
    b.On("CloseOverwriteQuestion", Shower(overwrite, false));
    b.On("CloseSaveNameDialog", Shower(namePopup, false));
    b.On("SaveGameBtnClicked", std::function<void()>([nameUI] {
             if (*nameUI) (*nameUI)->SaveGameBtnClicked();
         }));
    Screen save = ui::BuildScreen(s, parent, "editor_save", b);
    ui::ReportUnusedHandlers(b, "editor_save");
    *saveDialog = save.Require("SaveDialog");
    *overwrite = save.Require("OverwriteCurrentSavedGamePopup");
    *namePopup = save.Require("SaveGamePopup");
    BindSlots(save, "SaveSlot", false, manager);
    // Without the popup nameUI stays empty, and the save button's handler then does nothing.
    if (GameObject* popup = namePopup->get()) {
        auto* name = popup->AddComponent<SaveGamePopupUI>();
        *nameUI = name;
        name->saveLoadManager = manager;
        // The container is the whole save dialog, not the name popup this component sits on.
        name->container = *saveDialog;
        name->levelNameInputField = save.Require<InputField>("SaveNameField");
        name->levelNameInputFieldErrorTxt = save.Require<Text>("SaveNameError");
        name->levelNameCharactersLeftTxt = save.Require<Text>("SaveNameCharactersLeft");
        if (name->levelNameInputField) {
            name->levelNameInputField->characterLimit = kSaveNameLimit;
            name->levelNameInputField->refusedCharacters = kRefusedSaveNameCharacters;
        }
    }

    // The load dialog: slots and the load question.
    auto loadDialog = std::make_shared<Ref<GameObject>>();
    // A fresh set of bindings, so the unused-handler report below speaks of the load layout alone.
    ScreenBindings lb = ui::ScreenKit();
    lb.On("CloseLoadDialog", std::function<void()>([loadDialog] {
              SaveLoadManager::currentClickedSaveLoadSlot = nullptr;
              Show(*loadDialog, false);
          }));
    Screen load = ui::BuildScreen(s, parent, "editor_load", lb);
    ui::ReportUnusedHandlers(lb, "editor_load");
    *loadDialog = load.Require("LoadDialog");
    // Same keys as the save slots: "LoadSlot3" and "SaveSlot3" both carry SaveSlotKey(3).
    BindSlots(load, "LoadSlot", true, manager);
    // The question goes inside the load dialog, or directly under parent when that dialog is
    // missing.
    LoadGamePopupUI* question =
        BindLoadQuestion(s, loadDialog->get() ? (*loadDialog)->transform() : parent, ui::ScreenKit(), false);
    if (question) question->saveLoadManager = manager;

    // Done last because the popups and labels come from both layouts; a null manager skips the
    // hand-over.
    if (manager) {
        manager->SaveGamePopup = *namePopup;
        manager->OverwriteCurrentSavedGamePopup = *overwrite;
        manager->LoadGamePopup = question ? question->gameObject() : nullptr;
        manager->saveGameCurrentGameNameTxt = save.Require<Text>("SaveCurrentGameText");
        manager->loadGameCurrentGameNameTxt = load.Require<Text>("LoadCurrentGameText");
    }
    // This brings the opener buttons to life: they share this struct and read it on each click.
    if (dialogs) {
        dialogs->saveDialog = *saveDialog;
        dialogs->loadDialog = *loadDialog;
    }
}

void BindSavedLevelsOpener(ScreenBindings& b, const SavedLevelsPanelRef& panel) {
    b.On("ShowSavedLevels", Shower(panel, true));
}

// Pass the same panel holder that BindSavedLevelsOpener got, or its button will not reach this
// list. Neither panel nor controller may be null.
void BuildSavedLevelsMenu(Scene& s, Transform* menuCanvas, GameObject* controller,
                          const SavedLevelsPanelRef& panel) {
    ScreenBindings b = ui::ScreenKit();
    b.On("CloseSavedLevels", Shower(panel, false));
    Screen list = ui::BuildScreen(s, menuCanvas, "editor_load_menu", b);
    ui::ReportUnusedHandlers(b, "editor_load_menu");
    *panel = list.Require("SavedLevelsPanel");
    LoadGamePopupUI* question =
        BindLoadQuestion(s, panel->get() ? (*panel)->transform() : menuCanvas, ui::ScreenKit(), true);
    auto* opener = controller->AddComponent<LoadLevelsMenuManager>();
    opener->loadLevelPopup = question ? question->gameObject() : nullptr;
    Ref<LoadLevelsMenuManager> ref(opener);
    for (int i = 1; i <= kSaveSlotCount; ++i) {
        GameObject* g = list.Require("MenuLoadSlot" + std::to_string(i));
        if (!g) continue;
        auto* slot = g->AddComponent<LoadSlotUI>();
        slot->key = SaveSlotKey(i);
        slot->loadSlotName = SlotCaption(g);
        // The key is copied into the listener, so the click needs the opener to be alive but not
        // the slot component.
        Listen(g, [ref, key = slot->key] {
            if (ref) ref->ShowLoadLevelPopup(key);
        });
    }
}

// Call this after the screen holding buildMenuButton is built, as the pointer looks its target up
// by name here. Returns null when the layout has no canvas.
CustomLevelTutorialManager* BuildEditorTour(Scene& s, const std::string& buildMenuButton) {
    auto tm = std::make_shared<Ref<CustomLevelTutorialManager>>();
    ScreenBindings b = ui::ScreenKit();
    b.On("CloseBtnClicked", std::function<void()>([tm] {
             if (*tm) (*tm)->CloseBtnClicked();
         }));
    Screen screen = ui::BuildScreen(s, nullptr, "editor_tour", b);
    ui::ReportUnusedHandlers(b, "editor_tour");
    GameObject* canvas = screen.Require("TourCanvas");
    if (!canvas) return nullptr;
    auto* tour = canvas->AddComponent<CustomLevelTutorialManager>();
    *tm = tour;
    tour->popUpBackground = screen.Require("TourBackground");
    // A missing popup is pushed as null rather than skipped, so index i stays step i: "TourPopUp2"
    // is at index 2.
    for (int i = 0; i < CustomLevelTutorialManager::kStepCount; ++i)
        tour->popUps.push_back(screen.Require("TourPopUp" + std::to_string(i)));
    tour->DragAnimation = screen.Require("TourDragAnimation");
    if (GameObject* pointer = screen.Require("TourPointer")) {
        auto* hp = pointer->AddComponent<HintPointer>();
        hp->target = s.Find(buildMenuButton);
        tour->ClickPlaceObjectButtonPointer = pointer;
    }
    tour->closeButton = screen.Require("TourCloseButton");
    if (tour->closeButton) tour->closeButton->SetActive(false);
    return tour;
}

// The buttons are built before the dialogs they open; the shared struct, empty at first, links the
// two.
void BuildEditorSaveLoad(Scene& s, Transform* anchor, Transform* menuCanvas, SaveLoadManager* manager) {
    auto dialogs = std::make_shared<EditorSaveLoadDialogs>();
    ScreenBindings b = ui::ScreenKit();
    BindSaveLoadOpeners(b, dialogs);
    ui::BuildScreen(s, anchor, "editor_save_buttons", b);
    ui::ReportUnusedHandlers(b, "editor_save_buttons");
    BuildEditorSaveLoadDialogs(s, menuCanvas, manager, dialogs);
}

// The level, its name and the message label are read at click time, so message may be filled after
// this call, but the holder itself must exist.
void BindLevelExport(ScreenBindings& b, const std::shared_ptr<Ref<Text>>& message) {
    b.On("ExportLevel", std::function<void()>([message] {
             // A level opened from a slot is named after it; any other is a plain "level".
             std::optional<std::string> name = SaveLoadSlot::StoredName(SaveLoadManager::loadLevelKey);
             std::string error;
             // A missing or empty stored name falls back to "level". The result is the written
             // file, or nothing, in which case error fills the failure text.
             std::optional<std::string> file =
                 level_file::Export(PlayerPrefs::Directory(), name && !name->empty() ? *name : "level",
                                    SaveLoadManager::HandleLevelData(), &error);
             const std::string shown = file ? FillValue(LanguageTable::Text("editor.exported"), *file)
                                            : FillValue(LanguageTable::Text("editor.exportFailed"), error);
             // Logged before the label is checked, so the outcome is recorded even when no label
             // can show it.
             Log::Info("{}", shown);
             if (*message) (*message)->text = shown;
         }));
}
