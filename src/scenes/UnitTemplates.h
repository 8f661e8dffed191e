// The unit table of data/units.json and the unit templates built from it for either side of any army.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/Vocabulary.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

class Animator;
class AudioManager;
class Health;
struct AssaultWeaponValues;
class ParticleSystem;
class SpriteRenderer;
struct AnimationClip;

// One row of the table: the values a soldier template of that kind carries.
struct UnitValues {
    float health = 100;
    float shield = 0;
    float minMoveSpeed = 1, maxMoveSpeed = 1;
    float minShootDist = 4, maxShootDist = 4;
    float fireRate = 1;
    int damage = 10;
    int gunSound = 0;
    int squad = 1;
    bool rifle = true;
    std::vector<int> prices;  // per player country
    // The price for a player country; the first price for an unknown country, 0 when there is none.
    int PriceFor(int country) const;
};

struct UnitTable {
    std::map<std::string, UnitValues> kinds;    // by art kind: "rifleman", "assault", ...
    std::map<std::string, std::string> armies;  // art id -> the word that starts object names
    float corpseTimeBeforeFade = 5;
    float gassedCorpseTimeBeforeFade = 7;
    float charredCorpseTimeBeforeFade = 4;
    // The row of a kind; a row of defaults for a kind the table lacks.
    const UnitValues& Kind(const std::string& kind) const;
    std::string ArmyName(const std::string& army) const;
};

// Reads the table; false with a message when the text is not a table. Missing fields keep their defaults.
bool ParseUnitTable(const std::string& jsonText, UnitTable& out, std::string& error);
// data/units.json, read once; a missing or damaged file gives the defaults and a log line.
const UnitTable& Units();

// The art kind of the soldier of unit kinds 0 to 3, nullptr for kinds that have no soldier template yet.
const char* SoldierArtKind(int kind);
// "BritishRifleman", "EnemyGermanMachinegunner", "BritishSpecialSniper": the name words that death
// accounting reads are part of every name.
std::string UnitTemplateName(Side side, const std::string& army, int kind);

// Which weapon an assault soldier carries; each army fields one or the other.
enum class AssaultWeapon { Melee, Grenades };

// Builds the templates of one scene on first use and hands out the same template afterwards.
class UnitTemplates {
public:
    // audio: the scene's dispatcher, given to every template so that clones need not look for it.
    UnitTemplates(Scene& scene, AudioManager* audio);
    // An inactive template of the soldier of kind 0 to 3 of an army on a side; nullptr for other kinds.
    GameObject* Unit(Side side, const std::string& army, int kind);

    struct Corpses {
        GameObject* dead = nullptr;
        GameObject* gassed = nullptr;
        GameObject* retreat = nullptr;
        GameObject* onFire = nullptr;
    };
    Corpses CorpsesOf(Side side, const std::string& army);
    // Assault troops with the bayonet or with grenades, and mortar teams (src/scenes/AssaultTemplates.cpp).
    GameObject* Assault(Side side, const std::string& army, AssaultWeapon weapon);
    GameObject* Mortar(Side side, const std::string& army);

private:
    GameObject* NewTemplate(const std::string& name);
    GameObject* Corpse(Side side, const std::string& army, const std::string& variant,
                       const std::string& word, float timeBeforeFade);
    GameObject* BuildSoldier(Side side, const std::string& army, int kind);
    // What every soldier template has: looks and animator, the body box sight rays and trenches see, the
    // health with its corpses, a muzzle with its flash, the hit box explosions test. Tagged and layered
    // by side; the caller adds the movement and the weapon, then finishes it.
    struct Body {
        GameObject* g = nullptr;
        Animator* anim = nullptr;
        SpriteRenderer* sr = nullptr;
        Health* health = nullptr;
        Transform* muzzle = nullptr;
        ParticleSystem* flash = nullptr;
    };
    Body BuildBody(Side side, const std::string& army, const std::string& name, const std::string& artKind,
                   int kind, const UnitValues& v, Vector2 muzzleAt);
    // Draw order by height, and the check that every animation event has a receiver.
    void FinishSoldier(const Body& b);
    // The walk of the side: Movement for the player, EnemyMovement for the enemy.
    void AddWalk(const Body& b, Side side, const UnitValues& v);
    // An explosion of that damage and size, made once per scene.
    GameObject* Blast(const std::string& name, int damage, float size);
    GameObject* GrenadeTemplate(const AssaultWeaponValues& w);
    // The clips of a soldier; a rifleman's shooting clip carries the shot's event.
    std::vector<std::shared_ptr<const AnimationClip>> Clips(const std::string& army, const std::string& kind,
                                                            bool rifle, float fireRate);

    Scene& scene_;
    AudioManager* audio_;
    std::map<std::string, GameObject*> units_;
    std::map<std::string, Corpses> corpses_;
    std::map<std::string, GameObject*> blasts_;
};
