// CustomTrenchAttackBtnImages: a placed trench's attack buttons show the pictures of the level's player
// country.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

class CustomLevelManager;

class CustomTrenchAttackBtnImages : public Behaviour<CustomTrenchAttackBtnImages> {
public:
    RefList<GameObject> attackBtns;
    Ref<CustomLevelManager> customLevelManager;

    void Start() override;
};
