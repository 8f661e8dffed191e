// The level table of the level-selection screens: which key each screen reads, from which scene its
// levels count, and how a level out of reach is locked.
#include "menus/LevelUnlockedChecker.h"

#include <array>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
using Lock = LevelUnlockedChecker::Lock;
using Row = LevelUnlockedChecker::Row;

// The tenth level of most campaigns keeps its own picture when it is out of reach.
constexpr int kTenthButton = 9;

enum class Rule { British, German, FlagTenthInactive, TenthInactive, Grey };
struct SceneRow {
    int scene;  // -1: any scene up to the last British level
    Row row;
    Rule rule;
};

// clang-format off: one row per level-selection screen, read across.
constexpr std::array<SceneRow, 11> kRows = {{
    {-1, {"levelAt", 2, 2}, Rule::British},
    {34, {"levelAtGerman", 35, 35}, Rule::German},
    {61, {"levelAtFrance", 62, 62}, Rule::FlagTenthInactive},
    {89, {"levelAtRussia", 90, 90}, Rule::FlagTenthInactive},
    {119, {"levelAtOttoman", 120, 120}, Rule::FlagTenthInactive},
    {145, {"levelAtAustriaHungary", 146, 146}, Rule::FlagTenthInactive},
    {276, {"levelAtUSA", 226, 226}, Rule::FlagTenthInactive},
    {277, {"levelAtItaly", 251, 251}, Rule::TenthInactive},
    {174, {"levelAtRedArmy", 175, 175}, Rule::TenthInactive},
    {200, {"levelAtWhiteArmy", 201, 201}, Rule::Grey},
    {279, {"levelAtChristmasCampaign", 280, 280}, Rule::Grey},
}};
// clang-format on

const SceneRow* SceneRowFor(int sceneIndex) {
    for (const SceneRow& r : kRows)
        if (r.scene == sceneIndex || (r.scene < 0 && sceneIndex <= 27)) return &r;
    return nullptr;
}
}  // namespace

const Row* LevelUnlockedChecker::RowForScene(int sceneIndex) {
    const SceneRow* r = SceneRowFor(sceneIndex);
    return r ? &r->row : nullptr;
}

LevelUnlockedChecker::Lock LevelUnlockedChecker::LockOutOfReach(int sceneIndex, int k) const {
    const SceneRow* r = SceneRowFor(sceneIndex);
    if (!r) return Lock::None;
    // The flag each "flag" row tests, in the order of the rows.
    bool flag = false;
    switch (sceneIndex) {
        case 61:
            flag = isFrenchCampaign;
            break;
        case 89:
            flag = isRussianCampaign;
            break;
        case 119:
            flag = isOttomanCampaign;
            break;
        case 145:
            flag = isAustriaHungaryCampaign;
            break;
        case 276:
            flag = isUSACampaign;
            break;
        default:
            break;
    }
    switch (r->rule) {
        case Rule::British:
            return isBritishCampaign && k != kTenthButton ? Lock::Grey : Lock::Inactive;
        case Rule::German:
            return isGermanCampaign ? Lock::Grey : Lock::Inactive;
        case Rule::FlagTenthInactive:
            if (!flag) return Lock::None;
            return k == kTenthButton ? Lock::Inactive : Lock::Grey;
        case Rule::TenthInactive:
            return k == kTenthButton ? Lock::Inactive : Lock::Grey;
        case Rule::Grey:
            return Lock::Grey;
    }
    return Lock::None;
}

void LevelUnlockedChecker::Start() {
    int sceneIndex = scene()->buildIndex();
    const Row* row = RowForScene(sceneIndex);
    if (!row) return;
    int reached = PlayerPrefs::GetInt(row->key, row->keyDefault);
    for (size_t k = 0; k < levelButtons.size(); ++k) {
        int levelScene = row->first + int(k);
        if (k < levelWonMarks.size() && levelWonMarks[k]) levelWonMarks[k]->SetActive(levelScene < reached);
        Button* b = levelButtons[k].get();
        if (!b || levelScene <= reached) continue;
        Lock lock = LockOutOfReach(sceneIndex, int(k));
        if (lock == Lock::None) continue;
        b->interactable = false;
        if (lock == Lock::Grey && b->targetGraphic) b->targetGraphic->sprite = blackAndWhite;
    }
}
