// CustomTrenchAttackBtnImages: attack button i takes picture i of the player country's record.
#include "editor/CustomTrenchAttackBtnImages.h"

#include "battle/Trench.h"
#include "editor/CustomLevelManager.h"
#include "platform/Scene.h"

void CustomTrenchAttackBtnImages::Start() {
    if (!customLevelManager) customLevelManager = scene()->FindObjectOfType<CustomLevelManager>();
    if (!customLevelManager) return;
    const auto& records = customLevelManager->trenchAttackBtnImages;
    const int c = CustomLevelManager::levelPlayerCountry;
    // The record is picked by its place in the table, not by its countryID; a country outside the table
    // keeps the designed pictures.
    if (c < 0 || size_t(c) >= records.size()) return;
    const auto& pictures = records[size_t(c)].attackBtnImages;
    for (size_t i = 0; i < attackBtns.size() && i < pictures.size(); ++i)
        SetButtonFace(attackBtns[i].get(), pictures[i]);
}
