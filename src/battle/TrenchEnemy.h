// TrenchEnemy: an enemy-held trench that gathers enemy soldiers and sends them all forward with an attack
// call once enough have gathered.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

class AudioManager;
class Collider2D;

class TrenchEnemy : public Behaviour<TrenchEnemy> {
public:
    RefList<GameObject> soldiersInTrench;
    int enemiesInTrenchBeforeAttack = 4;
    Ref<AudioManager> audioManager;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

private:
    bool attacking_ = false;  // the roster has been at the threshold since the last call
};
