// The editor's save and load dialogs, the main menu's list of saved levels and the editor's tour, built
// from their layouts and wired to their components.
#pragma once
#include <memory>
#include <string>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ScreenBuilder.h"

class CustomLevelTutorialManager;
class SaveLoadManager;
class Text;

// The dialogs a screen built earlier opens: the design canvas's Save and Load buttons are built before
// the dialogs, so they reach them through this.
struct EditorSaveLoadDialogs {
    Ref<GameObject> saveDialog, loadDialog;
};
using EditorSaveLoadDialogsRef = std::shared_ptr<EditorSaveLoadDialogs>;

// "OpenSaveDialog" and "OpenLoadDialog", for the buttons that open the dialogs.
void BindSaveLoadOpeners(ScreenBindings& b, const EditorSaveLoadDialogsRef& dialogs);
// Builds both dialogs under parent (the editor's menu canvas) and fills dialogs; the manager gets its
// popups and current-game labels.
void BuildEditorSaveLoadDialogs(Scene& s, Transform* parent, SaveLoadManager* manager,
                                const EditorSaveLoadDialogsRef& dialogs);

// Both at once: the Save and Load buttons into anchor (a place on the design canvas), the dialogs into
// menuCanvas.
void BuildEditorSaveLoad(Scene& s, Transform* anchor, Transform* menuCanvas, SaveLoadManager* manager);

// "ExportLevel", for the editor's pause menu: writes the level on the battlefield to a new file under
// "levels" in the data directory and says on message where it went, or why it could not.
void BindLevelExport(ScreenBindings& b, const std::shared_ptr<Ref<Text>>& message);

// The main menu's list of saved levels: "ShowSavedLevels" opens it; it is built under the menu canvas.
using SavedLevelsPanelRef = std::shared_ptr<Ref<GameObject>>;
void BindSavedLevelsOpener(ScreenBindings& b, const SavedLevelsPanelRef& panel);
void BuildSavedLevelsMenu(Scene& s, Transform* menuCanvas, GameObject* controller,
                          const SavedLevelsPanelRef& panel);

// The editor's tour on a canvas of its own; its pointer points at the widget named buildMenuButton.
CustomLevelTutorialManager* BuildEditorTour(Scene& s, const std::string& buildMenuButton);
