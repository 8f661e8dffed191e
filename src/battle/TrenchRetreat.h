// TrenchRetreat: the back of a trench, where a retreating soldier stops retreating and faces forward.
#pragma once
#include "platform/Component.h"

class GameManager;
class Collider2D;

class TrenchRetreat : public Behaviour<TrenchRetreat> {
public:
    Ref<GameManager> gameManager;

    void Awake() override;
    void OnTriggerEnter2D(Collider2D* other) override;
};

// The end of a retreat shared with the editor battlefield's twin: true when the soldier was retreating.
bool EndRetreat(Collider2D* other);
