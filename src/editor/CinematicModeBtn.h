// CinematicModeBtn: hides the whole interface of its canvas but itself, for watching (and filming) the
// battle, and shows it again.
#pragma once
#include "platform/Component.h"
#include "platform/Render.h"

class Image;

class CinematicModeBtn : public Behaviour<CinematicModeBtn> {
public:
    Sprite turnedOn = nullptr;   // shown while the interface is visible
    Sprite turnedOff = nullptr;  // shown while cinematic mode hides it
    Ref<Image> _image;           // the button's own picture; its Image when none is set
    bool _isTurnedOn = false;
    Ref<GameObject> _canvas;                     // the canvas whose elements it hides
    RefList<GameObject> _userInterfaceElements;  // what it hid, to show again

    void CinematicModeBtnClicked();
    void Awake() override;
};
