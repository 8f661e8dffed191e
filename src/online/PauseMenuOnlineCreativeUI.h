// PauseMenuOnlineCreativeUI: the pause and result panel of a played online level.
#pragma once
#include "platform/Component.h"
#include "platform/UI.h"

class PauseMenuOnlineCreativeUI : public Behaviour<PauseMenuOnlineCreativeUI> {
public:
    Ref<Text> levelNameTxt;
    Ref<Button> resumeBtn;
    Ref<Button> buttonClosePanel;
};
