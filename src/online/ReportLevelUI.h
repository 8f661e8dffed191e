// ReportLevelUI: the window that reports a level, on the level page and in the online pause menu.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

class LevelPopupUI;

class ReportLevelUI : public Behaviour<ReportLevelUI> {
public:
    int levelID = 0;
    bool isReported = false;
    Ref<LevelPopupUI> levelPopupUI;  // none in the pause menu
    Ref<GameObject> background;
    Ref<GameObject> panelReportedLevel;
    Ref<GameObject> serverError;
    Ref<GameObject> internetError;

    void ReportBtnClicked();
    void CloseBtnClicked();

    void OnEnable() override;
    void OnDisable() override;
};
