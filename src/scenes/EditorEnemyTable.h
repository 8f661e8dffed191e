// The custom-level enemy's difficulty table (data/editor_enemy.json): per difficulty and unit kind, when
// the first wave comes, the pause after each wave and the size of a wave.
#pragma once
#include <array>
#include <string>

#include "editor/CustomLevelEnemyGameHandler.h"

struct EditorEnemyRecord {
    std::string levelDifficulty;
    std::array<int, CustomLevelEnemyGameHandler::kKinds> timeBeforeFirstSpawn{};
    std::array<float, CustomLevelEnemyGameHandler::kKinds> spawnRate{};
    std::array<int, CustomLevelEnemyGameHandler::kKinds> soldiersToSpawnPerWaveMin{};
    std::array<int, CustomLevelEnemyGameHandler::kKinds> soldiersToSpawnPerWaveMax{};  // exclusive
};

constexpr int kEditorDifficultyCount = 4;  // Easy, Medium, Hard, Insane
using EditorEnemyTable = std::array<EditorEnemyRecord, kEditorDifficultyCount>;

// Reads a table file; false with the reason in error (the file, the record and the field) when it cannot be
// used, and then table is left as it was.
bool ReadEditorEnemyTable(const std::string& path, EditorEnemyTable& table, std::string& error);
// The shipped table, read once; a missing or damaged file gives the built-in one and a log line.
const EditorEnemyTable& EditorEnemy();
