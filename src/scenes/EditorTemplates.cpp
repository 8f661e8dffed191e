// The editor's bunkers and bases, made from the campaign templates of the same army: a copy whose campaign
// gun is switched off and replaced by the editor's, or whose tracks are switched off.
#include "scenes/EditorTemplates.h"

#include <algorithm>

#include "editor/CustomLevelBase.h"
#include "editor/CustomLevelBunkerShootingPlayer.h"
#include "editor/CustomLevelEnemyBunkerShooting.h"
#include "platform/Render.h"
#include "scenes/UnitTemplates.h"
#include "units/BunkerShooting.h"
#include "units/EnemyTankMovement.h"
#include "units/EnemyTankShooting.h"
#include "units/Health.h"
#include "units/PlayerBunkerShooting.h"
#include "units/TankDamage.h"
#include "units/TankMovement.h"
#include "units/TankShooting.h"

namespace {
constexpr float kBaseScale = 1.35f;       // of a bunker's size
constexpr float kBaseHealthShare = 1.5f;  // of a bunker's hit points
constexpr int kBunkerWearStages = 6;      // damage drawings of a bunker

// An inactive template copied from another, so that its clones are made like any other template's.
GameObject* CopyTemplate(Scene& s, GameObject* original, const std::string& name) {
    if (!original) return nullptr;
    GameObject* g = s.Instantiate(original);
    g->MarkTemplate();
    g->SetActive(false);
    g->name = name;
    return g;
}

template <class Twin, class Gun>
void ReplaceGun(GameObject* g) {
    Twin* twin = g->GetComponent<Twin>();
    if (!twin) return;
    // The campaign gun stays on the object, switched off: a clone copies that, so it never fires.
    twin->SetEnabled(false);
    Gun* gun = g->AddComponent<Gun>();
    gun->fireRate = twin->fireRate;
    gun->damage = twin->damage;
    gun->minShootDist = twin->minShootDist;
    gun->maxShootDist = twin->maxShootDist;
    gun->shootOffset = twin->shootOffset;
    gun->bulletParticleSystem = twin->bulletParticleSystem;
    gun->machinegunFireAnimation = twin->machinegunFireAnimation;
}
}  // namespace

namespace EditorTemplates {

GameObject* Bunker(Scene& s, UnitTemplates& lib, Side side, const std::string& army) {
    GameObject* original = lib.Bunker(side, army);
    if (!original) return nullptr;
    // It keeps the campaign bunker's name, which the statistics read; its gun tells it apart.
    auto built = [&]<class Gun>() -> GameObject* {
        for (Gun* gun : s.FindObjectsOfType<Gun>(true))
            if (gun->gameObject()->isTemplate() && gun->gameObject()->name == original->name)
                return gun->gameObject();
        return nullptr;
    };
    if (GameObject* g = side == Side::Enemy ? built.template operator()<CustomLevelEnemyBunkerShooting>()
                                            : built.template operator()<CustomLevelBunkerShootingPlayer>())
        return g;
    GameObject* g = CopyTemplate(s, original, original->name);
    if (side == Side::Enemy)
        ReplaceGun<BunkerShooting, CustomLevelEnemyBunkerShooting>(g);
    else
        ReplaceGun<PlayerBunkerShooting, CustomLevelBunkerShootingPlayer>(g);
    return g;
}

GameObject* Base(Scene& s, UnitTemplates& lib, Side side, const std::string& army) {
    const bool enemy = side == Side::Enemy;
    const std::string name = std::string(enemy ? "Enemy" : "") + Units().ArmyName(army) + "Base";
    if (GameObject* built = s.Find(name); built && built->isTemplate()) return built;
    GameObject* g = CopyTemplate(s, lib.Unit(side, army, kTank), name);
    if (!g) return nullptr;
    g->tag = enemy ? Tags::Enemy : Tags::Player;
    // A base stands where it was placed.
    if (auto* m = g->GetComponent<TankMovement>()) m->SetEnabled(false);
    if (auto* m = g->GetComponent<EnemyTankMovement>()) m->SetEnabled(false);
    g->transform()->SetLocalScale({kBaseScale, kBaseScale, 1});

    // It looks like its army's concrete, and wears like it.
    auto* sr = g->GetComponent<SpriteRenderer>();
    if (sr) sr->sprite = SpriteNamed("bunker/" + army);
    const float health = Units().Kind("bunker").health * kBaseHealthShare;
    if (auto* h = g->GetComponent<Health>()) {
        h->health = health;
        h->shield = 0;
    }
    if (auto* wear = g->GetComponent<TankDamage>()) {
        wear->numbToDivideHealthBy = int(health);
        // Thresholds at even shares of the health, one per drawing.
        wear->tankDamage.clear();
        wear->tankDamageSprites.clear();
        for (int k = 0; k < kBunkerWearStages; ++k) {
            wear->tankDamage.push_back(
                int(health * float(kBunkerWearStages - k) / float(kBunkerWearStages + 1)));
            wear->tankDamageSprites.push_back(SpriteNamed("bunker/" + army + "/damage/" + std::to_string(k)));
        }
    }
    auto* base = g->AddComponent<CustomLevelBase>();
    TankShootingBase* gun = enemy ? static_cast<TankShootingBase*>(g->GetComponent<EnemyTankShooting>())
                                  : static_cast<TankShootingBase*>(g->GetComponent<TankShooting>());
    if (gun) {
        base->_tankCannonFireAnimation = gun->tankCannonFireAnimation;
        base->_machinegunFire = gun->machinegunFireAnimation;
    }
    return g;
}

}  // namespace EditorTemplates
