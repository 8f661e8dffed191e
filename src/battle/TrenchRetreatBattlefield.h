// TrenchRetreatBattlefield: the front edge of a player trench, which notes the soldiers who leave it
// forwards so that the trench can call them back.
#pragma once
#include "platform/Component.h"

class GameManager;
class Trench;
class Collider2D;

class TrenchRetreatBattlefield : public Behaviour<TrenchRetreatBattlefield> {
public:
    Ref<GameManager> gameManager;
    Ref<Trench> playerTrench;

    void Awake() override;
    void OnTriggerEnter2D(Collider2D* other) override;
};
