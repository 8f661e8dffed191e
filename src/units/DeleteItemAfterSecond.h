// DeleteItemAfterSecond: removes its object a fixed time after it starts.
#pragma once
#include "platform/Component.h"

class DeleteItemAfterSecond : public Behaviour<DeleteItemAfterSecond> {
public:
    float DeleteAfterSeconds = 1;

    void Start() override;
};
