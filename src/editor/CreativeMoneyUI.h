// CreativeMoneyUI: the start-money field of the creative set-up: whole numbers only.
#pragma once
#include "platform/Component.h"
#include "platform/UI.h"

class CreativeMoneyUI : public Behaviour<CreativeMoneyUI> {
public:
    Ref<InputField> _inputFieldMoney;

    // Bound to the field's change: a whole number becomes the start money; an empty field changes nothing.
    void SetCreativeMoney();

    void Start() override;
};
