// SurvivalCoinManager: shows the player's stored survival points, the currency of the weapon shop.
#pragma once
#include "platform/Component.h"
#include "platform/UI.h"

class SurvivalCoinManager : public Behaviour<SurvivalCoinManager> {
public:
    Ref<Text> survivalCoinTxt;
    int survivalCoins = 0;

    static inline const std::string kSurvivalPointsKey = "survivalPoints";

    int SurvivalCoins() const { return survivalCoins; }
    // Stores the points under "survivalPoints" and shows them.
    void SurvivalCoins(int value);

    void Start() override;
};
