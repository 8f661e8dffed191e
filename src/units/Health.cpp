// Health: shielded and direct damage, trench shield, burning, gas death, corpses and death accounting.
#include "units/Health.h"

#include "battle/Trench.h"
#include "battle/Vocabulary.h"
#include "editor/CustomLevelBase.h"
#include "platform/Physics2D.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "stats/BattleStatistics.h"
#include "stats/GameStatistics.h"
#include "survival/SurvivalEnemyGameHandler.h"
#include "units/BunkerDamage.h"
#include "units/HitFlash.h"
#include "units/Movement.h"

namespace {
// Takes damage in two ways and turns a unit without hit points into its corpse. TakeDamage goes
// through the shield balance and FireDamage lowers health directly, but neither acts on a death:
// Update compares health with the last frame's value, shows the hit and starts the death handling.
// Trigger contacts move the shield balance at trenches and start or stop the burning. The gas and
// fire flags set on the way decide which corpse is left.
constexpr float kFireDamage = 100;       // hit points per tick in flames
constexpr float kFireTickPeriod = 1.0f;  // seconds between ticks, and before the first
constexpr int kGasDamage = 10000;        // shielded damage of the gas hit
constexpr int kGasDelayMin = 3;          // seconds, whole, drawn from min to max inclusive
constexpr int kGasDelayMax = 7;
}  // namespace

void Health::Awake() {
    movement = GetComponent<Movement>();
    if (scene() && scene()->buildIndex() >= Scenes::Survival)
        survivalEnemyGameHandler = scene()->FindObjectOfType<SurvivalEnemyGameHandler>();
    isBunker = GetComponent<BunkerDamage>() != nullptr;
    isBase = GetComponent<CustomLevelBase>() != nullptr;
    hitFlash = GetComponent<HitFlash>();
    // Without this the value stays 0, and a wound taken before the first Update would show no
    // flash.
    seenHealth_ = health;
}

void Health::TakeDamage(int damage) {
    float d = float(damage);
    currentShield -= d;
    // The hit that uses up the balance is not split: with shield 150 and health 100, a first hit
    // of 100 leaves 50 and 100, a second leaves -50 and 0.
    if (currentShield <= 0) health -= d;
}

void Health::FireDamage() {
    health -= kFireDamage;
}

Routine Health::GasDeath() {
    // Set before the wait, so a unit killed by something else meanwhile still leaves the gas
    // corpse.
    deathByGas = true;
    co_await WaitForSeconds(float(Random::Range(kGasDelayMin, kGasDelayMax + 1)));
    TakeDamage(kGasDamage);
}

void Health::OnTriggerEnter2D(Collider2D* other) {
    const std::string& own = tag();
    const std::string& area = other->tag();
    if ((area == Tags::TrenchPlayer && own == Tags::Player) ||
        (area == Tags::TrenchEnemy && own == Tags::Enemy)) {
        // Exit takes off the same amount, so damage absorbed inside stays deducted: from 0 with
        // shield 50, a hit of 30 leaves 20, and walking out makes it -30.
        currentShield += shield;
        return;
    }
    bool burns = (area == Tags::PlayerFire && TagSets::BurnedByPlayerFire.Contains(own)) ||
                 (area == Tags::EnemyFire && TagSets::BurnedByEnemyFire.Contains(own));
    if (burns) {
        // The first tick comes a full second after entry, so leaving sooner costs no health.
        deathByFlamethrower = true;
        // One schedule per entry: two fire areas at once burn twice as fast.
        InvokeRepeating(&Health::FireDamage, kFireTickPeriod, kFireTickPeriod);
    }
}

void Health::OnTriggerExit2D(Collider2D* other) {
    const std::string& own = tag();
    const std::string& area = other->tag();
    if ((area == Tags::TrenchPlayer && own == Tags::Player) ||
        (area == Tags::TrenchEnemy && own == Tags::Enemy)) {
        currentShield -= shield;
        return;
    }
    if (area == Tags::PlayerFire) {
        if (own == Tags::Enemy) {
            CancelInvoke(&Health::FireDamage);
            deathByFlamethrower = true;
        }
        // Leaving any one area puts out every fire on the unit, also one it still stands in.
        if (health > 0 && TagSets::BurnedByPlayerFire.Contains(own)) {
            // Only the living lose the flag: a unit already at 0 that Update has not handled yet
            // must keep it to leave the burning corpse.
            deathByFlamethrower = false;
            CancelInvoke(&Health::FireDamage);
        }
    } else if (area == Tags::EnemyFire) {
        if (health > 0 && TagSets::BurnedByEnemyFire.Contains(own)) {
            deathByFlamethrower = false;
            CancelInvoke(&Health::FireDamage);
        }
    }
}

void Health::Update() {
    // Direct damage lowers the hit points without a call, so a hit is seen here, once a frame, whatever
    // dealt it; a hit that kills shows before the corpse takes the unit's place below.
    if (health < seenHealth_ && hitFlash) hitFlash->Hit(health <= 0);
    seenHealth_ = health;
    if (health > 0) return;
    if (isBunker) {
        // Reached again in every frame while health is at or below 0, since handled_ is not set
        // for bunkers.
        if (auto* bunker = GetComponent<BunkerDamage>()) bunker->CheckHealth();
        return;
    }
    if (isBase || handled_) return;
    handled_ = true;
    Die();
}

void Health::CountDeath(bool killed, int category) const {
    // A category outside the table goes uncounted, which also keeps the index below in range.
    if (category < 0 || category >= kStatCategoryCount) return;
    if (killed) {
        ++BattleStatistics::UnitsKilled()[size_t(category)];
        GameStatistics::SaveUnitInfo(GameStatistics::KilledKey(category));
    } else {
        ++BattleStatistics::UnitsLost()[size_t(category)];
        GameStatistics::SaveUnitInfo(GameStatistics::LostKey(category));
    }
}

void Health::Replace(GameObject* corpse) {
    Transform* t = transform();
    if (corpse) scene()->Instantiate(corpse, t->position(), t->rotation());
    scene()->Destroy(gameObject());
}

// Tanks leave early with their own count; soldiers are counted, taken off their trench's list, and
// then replaced by exactly one corpse.
void Health::Die() {
    GameObject* self = gameObject();
    const int sceneIndex = scene()->buildIndex();
    const bool counts = sceneIndex != Scenes::MainMenu;

    if (sceneIndex == Scenes::Survival && self->layer == Layers::Enemy &&
        !hasRemovedEnemyFromEnemiesLeftList) {
        if (survivalEnemyGameHandler) survivalEnemyGameHandler->DecreaseEnemiesLeft();
        hasRemovedEnemyFromEnemiesLeftList = true;
    }

    if (self->tag == Tags::EnemyTank || self->tag == Tags::PlayerTank) {
        Replace(deadSoldier.get());
        // An enemy tank marked kAttackSpecial is entered under losses, like a player tank.
        if (counts)
            CountDeath(self->tag == Tags::EnemyTank && attackMenuSoldierValue != kAttackSpecial,
                       kStatVehicles);
        return;
    }

    if (counts && (self->layer == Layers::Enemy || self->layer == Layers::Player)) {
        const bool killed = self->layer == Layers::Enemy;
        CountDeath(killed, StatCategoryOfName(self->name, killed));
    }

    if (self->layer == Layers::Player && movement) {
        if (movement->soldierInBattlefield && movement->Trench) {
            if (auto* from = movement->Trench->GetComponent<Trench>())
                RemoveRef(from->soldiersInBattlefield, self);
        }
        // Gas and fire outrank the retreat corpse.
        if (movement->soldierRetreatFromTrench && !deathByGas && !deathByFlamethrower) {
            Replace(deadSoldierRetreat.get());
            return;
        }
    }

    // With both flags set, gas wins.
    if (deathByGas)
        Replace(deadSoldierGas.get());
    else if (deathByFlamethrower)
        Replace(soldierOnFire.get());
    else
        Replace(deadSoldier.get());
}
