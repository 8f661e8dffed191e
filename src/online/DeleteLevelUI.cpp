// The delete window: the request, and on success the page closed and the listings on screen reloaded.
#include "online/DeleteLevelUI.h"

#include "online/DatabaseManager.h"

namespace {
void Show(const Ref<GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}
// Hidden and shown again, so that a listing on screen is enabled afresh and reloads its first page; one
// that is not on screen stays as it is.
void Reopen(const Ref<GameObject>& g) {
    if (!g || !g->activeSelf()) return;
    g->SetActive(false);
    g->SetActive(true);
}
}  // namespace

void DeleteLevelUI::OnEnable() {
    Show(background, true);
}

void DeleteLevelUI::OnDisable() {
    Show(background, false);
    Show(serverError, false);
    Show(internetError, false);
}

void DeleteLevelUI::DeleteLevel() {
    Ref<DeleteLevelUI> self(this);
    using D = DatabaseManager;
    Show(serverError, false);
    Show(internetError, false);
    StartCoroutine(D::DeleteLevel(
        D::URL_DeleteLevel, D::userID, levelID,
        [self](const std::string&) {
            if (self) Show(self->internetError, true);
        },
        [self](const std::string& reply) {
            if (!self) return;
            if (reply != "0") {
                Show(self->serverError, true);
                return;
            }
            Reopen(self->userContent);
            Reopen(self->mainContent);
            Show(self->popupLevelBackground, false);
            Show(self->background, false);
            Show(self->popupLevel, false);
            self->gameObject()->SetActive(false);
        }));
}

void DeleteLevelUI::CloseBtnClicked() {
    gameObject()->SetActive(false);
}
