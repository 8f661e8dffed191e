// TrenchAttackBtnImages: in the editor battlefield, the faces of a trench's category buttons follow the
// player's country.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Render.h"

class TrenchAttackBtnImages : public Behaviour<TrenchAttackBtnImages> {
public:
    RefList<GameObject> attackBtns;
    std::vector<Sprite> trenchAttackBtnSprites;  // 4 per player country

    void Start() override;
};
