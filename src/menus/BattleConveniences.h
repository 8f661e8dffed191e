// What a battle adds for the player beyond its own controls: keyboard shortcuts with their key hints,
// the buy buttons' answers to taps they cannot honour, and the "+N" of money earned.
#pragma once
#include <string>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "scenes/LevelDesc.h"

// Builds them over the battle's HUD canvas, after its buy bar and trenches exist.
void AddBattleConveniences(Scene& s, GameObject* controller, Transform* canvas, const LevelDesc& level);

// The question how hard the battle was: its button under the pause menu's panel, its panel over every
// other one on the menu canvas. A paused battle stays paused while it is open.
void AddLevelFeedback(Scene& s, GameObject* controller, Transform* menuCanvas, GameObject* pausePanel);

// What unlocks a locked buy button of this level, as the message it shows: the template's name in
// battle_feedback.json and the level it names (empty when it names none).
struct LockedReason {
    std::string message;
    std::string level;
};
LockedReason WhatUnlocks(const LevelDesc& level, const std::string& buttonName,
                         const std::string& unitNameSaved);
