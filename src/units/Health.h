// Health: the one damage contract of every unit, its trench shield, burning, gas death and death handling.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

class HitFlash;
class Movement;
class SurvivalEnemyGameHandler;

class Health : public Behaviour<Health> {
public:
    int attackMenuSoldierValue = 0;
    float health = 100;
    float shield = 0;
    float currentShield = 0;
    bool deathByGas = false;
    bool deathByFlamethrower = false;
    Ref<GameObject> deadSoldier;
    Ref<GameObject> deadSoldierGas;
    Ref<GameObject> deadSoldierRetreat;
    Ref<GameObject> soldierOnFire;
    Ref<Movement> movement;
    bool hasRemovedEnemyFromEnemiesLeftList = false;
    Ref<SurvivalEnemyGameHandler> survivalEnemyGameHandler;
    bool isBunker = false;
    bool isBase = false;
    Ref<HitFlash> hitFlash;  // shows each hit on the unit; looked up when created, absent on most vehicles

    // Shielded damage: the balance pays first, and once it is used up every hit reaches health whole.
    void TakeDamage(int damage);
    // One tick of standing in flames; scheduled on entering a fire area.
    void FireDamage();
    // Started on the unit by a gas cloud.
    Routine GasDeath();

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

private:
    void Die();
    void CountDeath(bool killed, int category) const;
    void Replace(GameObject* corpse);
    bool handled_ = false;  // a unit is replaced by its corpse once, however long its removal takes
    float seenHealth_ = 0;  // the hit points of the last frame: a drop is a hit, whoever dealt it
};
