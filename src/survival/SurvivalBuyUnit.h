// SurvivalBuyUnit (stand-in): the survival purchase marker's price label, written by the buy buttons.
#pragma once
#include "platform/Component.h"
#include "platform/UI.h"

class SurvivalBuyUnit : public Behaviour<SurvivalBuyUnit> {
public:
    Ref<Text> priceTxt;
};
