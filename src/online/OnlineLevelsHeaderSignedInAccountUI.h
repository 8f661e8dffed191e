// OnlineLevelsHeaderSignedInAccountUI: the browser's header with the signed-in user, which opens that
// user's own page.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

class OnlineLevelsManagerUI;

class OnlineLevelsHeaderSignedInAccountUI : public Behaviour<OnlineLevelsHeaderSignedInAccountUI> {
public:
    Ref<Image> image;
    Ref<Text> label;
    Ref<OnlineLevelsManagerUI> onlineLevelsManagerUI;

    void SignedInAccountBtnClicked();
    void Awake() override;
};
