// InterimMenu: what every menu screen does when it opens (time and sound), until the full menus exist.
#pragma once
#include "platform/Component.h"

class InterimMenu : public Behaviour<InterimMenu> {
public:
    void Awake() override;
};
