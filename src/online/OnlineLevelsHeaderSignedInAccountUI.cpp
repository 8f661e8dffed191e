// The header of the signed-in user: picture, name and the way to the user's own page.
#include "online/OnlineLevelsHeaderSignedInAccountUI.h"

#include "online/DatabaseManager.h"
#include "online/OnlineLevelsManagerUI.h"
#include "online/OnlineLevelsUserPageUI.h"
#include "platform/Scene.h"

void OnlineLevelsHeaderSignedInAccountUI::Awake() {
    if (image) image->sprite = DatabaseManager::userProfileSprite;
    if (label) label->text = DatabaseManager::userName;
    if (!onlineLevelsManagerUI && scene())
        onlineLevelsManagerUI = scene()->FindObjectOfType<OnlineLevelsManagerUI>();
}

void OnlineLevelsHeaderSignedInAccountUI::SignedInAccountBtnClicked() {
    OnlineLevelsManagerUI* manager = onlineLevelsManagerUI.get();
    if (!manager || !manager->onlineLevelsUserContent) return;
    GameObject* content = manager->onlineLevelsUserContent.get();
    auto* page = content->GetComponent<OnlineLevelsUserPageUI>();
    if (!page) return;
    using D = DatabaseManager;
    page->FakeConstructor(D::userID, D::userName, D::userProfileSprite, D::userAccountCreateDate,
                          D::userOnlineLevelsCreated, D::userOnlineLevelsTotalLikesRecieved,
                          D::userOnlineLevelsTotalPlaysRecieved);
    Transform* p = content->transform()->parent();
    GameObject* container = p ? p->gameObject() : nullptr;
    if (container && !container->activeSelf()) {
        container->SetActive(true);  // enabling the page loads this user's levels
        if (content->activeInHierarchy()) return;
    }
    // Enabled afresh, so that the page loads this user's levels even when it was open already.
    content->SetActive(false);
    content->SetActive(true);
}
