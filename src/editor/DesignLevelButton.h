// DesignLevelButton: a category button of the editor's build menu; it opens its own row of object
// buttons and closes every other category's.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

class DesignLevelButton : public Behaviour<DesignLevelButton> {
public:
    int buttonID = 0;
    RefList<DesignLevelButton> buttons;  // every category button of the menu, this one included
    RefList<GameObject> menuButtons;     // this category's object buttons
    bool buttonClicked = false;          // this category is open

    void ButtonClicked(int index);
    void Awake() override;

private:
    void Show(bool shown);
};
