// The report window: the already-reported panel, the report request and its two failure panels.
#include "online/ReportLevelUI.h"

#include "online/DatabaseManager.h"
#include "online/LevelPopupUI.h"
#include "online/OnlineLevelsManagerUI.h"

namespace {
// Handles the report window: opening it shows the panel that matches isReported, and pressing
// report sends one request whose outcome selects a panel. Both callbacks first check that the
// window still exists.
void Show(const Ref<GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}
}  // namespace

void ReportLevelUI::OnEnable() {
    Show(background, true);
    Show(panelReportedLevel, isReported);
}

void ReportLevelUI::OnDisable() {
    Show(background, false);
    Show(serverError, false);
    Show(internetError, false);
}

void ReportLevelUI::ReportBtnClicked() {
    Ref<ReportLevelUI> self(this);
    using D = DatabaseManager;
    // Hides the failure of an earlier try, so that only the new outcome is shown.
    Show(serverError, false);
    Show(internetError, false);
    StartCoroutine(D::ReportLevel(
        D::URL_ReportLevel, D::userID, levelID,
        [self](const std::string&) {
            if (self) Show(self->internetError, true);
        },
        [self](const std::string& reply) {
            if (!self) return;
            if (reply != "0") {
                Show(self->serverError, true);
                return;
            }
            self->isReported = true;
            // The level page keeps its own flag, which has to follow this one; the pause menu has
            // no such page.
            if (LevelPopupUI* page = self->levelPopupUI.get()) page->isReported = true;
            OnlineLevelsManagerUI::returnedFromLevelReported = true;
            Show(self->panelReportedLevel, true);
        }));
}

void ReportLevelUI::CloseBtnClicked() {
    // Deactivating runs OnDisable, which also hides the background and both failure panels.
    gameObject()->SetActive(false);
}
