// TrenchRetreatCreative: the back of a trench in the editor battlefield: a retreat ends there and the
// soldier advances again at once.
#pragma once
#include "platform/Component.h"

class GameManager;
class Collider2D;

class TrenchRetreatCreative : public Behaviour<TrenchRetreatCreative> {
public:
    Ref<GameManager> gameManager;

    void Awake() override;
    void OnTriggerEnter2D(Collider2D* other) override;
};
