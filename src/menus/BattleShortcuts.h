// BattleShortcuts: the battle's keys on a desktop: Space orders the player trench to attack, the number
// keys 1 to 7 press the buy buttons in the order of the bar.
#pragma once
#include "platform/Component.h"
#include "platform/UI.h"

class Trench;

class BattleShortcuts : public Behaviour<BattleShortcuts> {
public:
    static constexpr int kBuyKeys = 7;
    RefList<GameObject>
        buySlots;  // the bar's slots, in order; each holds the buttons that replace each other
    Ref<Trench> playerTrench;

    // The button a slot shows now (the gas button or the sentry that replaces it), or nullptr.
    static Button* ShownButton(GameObject* slot);
    // A press by key: the same as a tap, refusal included (a locked button says why).
    static void Press(Button* b);

    void Update() override;
};
