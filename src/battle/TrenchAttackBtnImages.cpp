// TrenchAttackBtnImages: button i shows sprite i + 4 x the level's player country.
#include "battle/TrenchAttackBtnImages.h"

#include "battle/Trench.h"
#include "battle/Vocabulary.h"
#include "editor/CustomLevelManager.h"

void TrenchAttackBtnImages::Start() {
    const int country = CustomLevelManager::levelPlayerCountry;
    for (size_t i = 0; i < attackBtns.size(); ++i) {
        const long index = long(i) + long(kAttackMenuCategoryCount) * country;
        // A country outside the table keeps the designed faces.
        if (index < 0 || size_t(index) >= trenchAttackBtnSprites.size()) continue;
        SetButtonFace(attackBtns[i].get(), trenchAttackBtnSprites[size_t(index)]);
    }
}
