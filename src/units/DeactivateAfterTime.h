// DeactivateAfterTime: hides a reusable effect object a fixed time after each time it is shown.
#pragma once
#include "platform/Component.h"

class DeactivateAfterTime : public Behaviour<DeactivateAfterTime> {
public:
    int time = 1;  // whole seconds

    void OnEnable() override;

private:
    Routine HideLater();
};
