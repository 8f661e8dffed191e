// DeleteLevelUI: the level page's window in which a creator deletes a level.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

class DeleteLevelUI : public Behaviour<DeleteLevelUI> {
public:
    int levelID = 0;
    Ref<GameObject> background;
    Ref<GameObject> serverError;
    Ref<GameObject> internetError;
    Ref<GameObject> mainContent, userContent;
    Ref<GameObject> popupLevelBackground, popupLevel;

    void DeleteLevel();
    void CloseBtnClicked();

    void OnEnable() override;
    void OnDisable() override;
};
