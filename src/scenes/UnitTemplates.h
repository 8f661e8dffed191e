// The unit table of data/units.json and the unit templates built from it for either side of any army.
#pragma once
#include <functional>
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
class SpriteRenderer;
class VehicleTemplates;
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
    float maxDistanceToEnemy = 3;  // world units; a sentry halts this close to its target
    std::vector<int> prices;       // per player country
    // The price for a player country; the first price for an unknown country, 0 when there is none.
    int PriceFor(int country) const;
};

// How an army's assault troops fight: throwing grenades as they walk, or charging hand to hand.
enum class AssaultStyle { Grenades, Melee };
// What an army's tank carries besides its machine gun.
enum class TankGun { Machinegun, Cannon };

// One row of the army table: which unit the army fields for each kind, on whichever side it fights.
struct ArmyUnits {
    AssaultStyle assault = AssaultStyle::Grenades;
    std::string special = "sniper";  // art kind of the special unit: sniper, mortar, flamethrower, minelayer
    TankGun tank = TankGun::Cannon;
    bool truck = true;
    bool bunker = true;
    bool sentry = false;  // the machine gunner who walks forward firing, in place of gas
    // The special unit when the army fights on the player's side, for an army whose own campaign hands
    // the player another special unit than the one it sends against him; "" for the same one.
    std::string playerSpecial;
    const std::string& SpecialOn(Side side) const {
        return side == Side::Player && !playerSpecial.empty() ? playerSpecial : special;
    }
};

struct UnitTable {
    std::map<std::string, UnitValues> kinds;    // by art kind: "rifleman", "assault", ...
    std::map<std::string, std::string> armies;  // art id -> the word that starts object names
    std::map<std::string, ArmyUnits> fielded;   // art id -> what the army fields
    float corpseTimeBeforeFade = 5;
    float gassedCorpseTimeBeforeFade = 7;
    float charredCorpseTimeBeforeFade = 4;
    // The row of a kind; a row of defaults for a kind the table lacks.
    const UnitValues& Kind(const std::string& kind) const;
    std::string ArmyName(const std::string& army) const;
    // What an army fields; the defaults for an army the table lacks.
    const ArmyUnits& Fielded(const std::string& army) const;
};

// Reads the table; false with a message when the text is not a table. Missing fields keep their defaults.
bool ParseUnitTable(const std::string& jsonText, UnitTable& out, std::string& error);

// data/units.json as text, and its path; false when it cannot be read.
bool ReadUnitsFile(std::string& path, std::string& text);
void WarnUnitsBlockUnread(const char* what, const std::string& path, const std::string& error);
// One block of data/units.json through its reader: a missing file or a block the reader refuses keeps
// values as the reader left them, with a log line naming the block.
template <class T>
T ReadUnitsBlock(const char* what, T values, bool (*parse)(const std::string&, T&, std::string&)) {
    std::string path, text, error;
    if (!ReadUnitsFile(path, text) || !parse(text, values, error)) WarnUnitsBlockUnread(what, path, error);
    return values;
}
// data/units.json, read once; a missing or damaged file gives the defaults and a log line.
const UnitTable& Units();

// The special units an army may field, by art kind.
inline constexpr const char* kSpecialArtKinds[] = {"sniper", "mortar", "flamethrower", "minelayer"};

// The art kind of what an army fields for unit kinds 0 to 4 ("rifleman", "assault", "machinegunner", its
// special unit's kind, "tank"); "" for other kinds.
std::string UnitArtKind(const std::string& army, int kind);
// The same on one side: an army's player side may field another special unit (ArmyUnits::playerSpecial).
std::string UnitArtKind(const std::string& army, int kind, Side side);
// The template name of an art kind of an army on a side: "BritishRifleman", "EnemyGermanMachinegunner",
// "BritishSpecialSniper", "FrenchMortar", "EnemyGermanFlamethrower", "RussianTank". The name words that
// death accounting and gas immunity read are part of every name; "" for an unknown art kind.
std::string UnitTemplateName(Side side, const std::string& army, const std::string& artKind);
// The same for unit kinds 0 to 4 by what the army fields.
std::string UnitTemplateName(Side side, const std::string& army, int kind);

// The heights above a unit's feet that its trigger box spans, so that every sight ray of the band meets it.
struct BodySpan {
    float bottom, top;
};
BodySpan UnitBodySpan();
// The trigger box that sight rays, shots, trenches and zones see, on a body, and the hit box explosions
// and fire blasts test: what every foot soldier carries.
void AddSoldierColliders(Scene& scene, GameObject* soldier);

// Builds the templates of one scene on first use and hands out the same template afterwards.
class UnitTemplates {
public:
    // audio: the scene's dispatcher, given to every template so that clones need not look for it.
    UnitTemplates(Scene& scene, AudioManager* audio);
    ~UnitTemplates();
    // An inactive template of what an army fields for unit kind 0 to 4 on a side; nullptr for other kinds
    // and for a kind that has no template yet.
    GameObject* Unit(Side side, const std::string& army, int kind);
    // The builder of the tanks and trucks (scenes/VehicleTemplates.h).
    VehicleTemplates& Vehicles();
    // The army's other units, nullptr where it fields none or they have no template yet.
    GameObject* Truck(Side side, const std::string& army);
    // A bunker of either side with its wear sprites, health bar and wreck (scenes/BunkerTemplates.cpp).
    GameObject* Bunker(Side side, const std::string& army);
    // The player's walking machine gun.
    GameObject* Sentry(const std::string& army);

    struct Corpses {
        GameObject* dead = nullptr;
        GameObject* gassed = nullptr;
        GameObject* retreat = nullptr;
        GameObject* onFire = nullptr;
    };
    Corpses CorpsesOf(Side side, const std::string& army);
    // The Health every soldier template carries: its row's hit points and shield, and its army's corpses.
    Health* AddSoldierHealth(GameObject* g, Side side, const std::string& army, int attackMenuValue,
                             const UnitValues& v);

    // Flamethrower troops of either side (scenes/FlameTemplates.cpp), whichever army they serve.
    GameObject* Flamethrower(Side side, const std::string& army);
    // A blast of fire that sets alight everyone it reaches, on both sides.
    GameObject* FireBlast();
    // Assault troops of either side with grenades or bayonets, whichever the army fields, and mortar teams
    // (scenes/AssaultTemplates.cpp). The style the army fields carries the plain name of its kind.
    GameObject* Assault(Side side, const std::string& army, AssaultStyle style);
    GameObject* Mortar(Side side, const std::string& army);
    // Makes a soldier template show each hit it takes: its figure (drawn by sr) flashes and a few specks
    // fly off it, away from a shooter on the other side; a hit that kills leaves a puff where it fell.
    void ShowHits(GameObject* soldier, SpriteRenderer* sr, Side side);

private:
    GameObject* NewTemplate(const std::string& name);
    GameObject* Corpse(Side side, const std::string& army, const std::string& variant,
                       const std::string& word, float timeBeforeFade);
    // Builds the template of an art kind; each kind's own builder where it has one.
    GameObject* Build(Side side, const std::string& army, int kind, const std::string& artKind);
    GameObject* Cached(const std::string& name, const std::function<GameObject*()>& build);
    // A rifle soldier with the look of the art kind: the soldiers' own template, and the stand-in for
    // kinds whose behaviour has no builder yet.
    GameObject* BuildSoldier(Side side, const std::string& army, int kind, const std::string& artKind);
    // The burning soldier a unit that dies in flames becomes, and the charred corpse it leaves.
    GameObject* BurningSoldier(Side side, const std::string& army);
    GameObject* CharredCorpse(Side side, const std::string& army);
    // What the assault troops and mortar teams share with every foot soldier: looks, animator, colliders,
    // health with its corpses, a muzzle; and, once their weapons are on, the draw order and the check of
    // their clip events.
    struct Body {
        GameObject* g = nullptr;
        Animator* anim = nullptr;
        SpriteRenderer* sr = nullptr;
        Health* health = nullptr;
        Transform* muzzle = nullptr;
    };
    Body BuildBody(Side side, const std::string& army, const std::string& name, const std::string& artKind,
                   int kind, const UnitValues& v);
    void FinishBody(const Body& b);
    // The walk of the side: Movement for the player, EnemyMovement for the enemy.
    void AddWalk(const Body& b, Side side, const UnitValues& v);
    GameObject* GrenadeTemplate(const std::string& army);
    // The clips of a soldier; a rifleman's shooting clip carries the shot's event.
    std::vector<std::shared_ptr<const AnimationClip>> Clips(const std::string& army, const std::string& kind,
                                                            bool rifle, float fireRate);

    Scene& scene_;
    AudioManager* audio_;
    std::map<std::string, GameObject*> units_;
    std::map<std::string, Corpses> corpses_;
    std::unique_ptr<VehicleTemplates> vehicles_;
    GameObject* deathPuff_ = nullptr;  // the puff of a killing hit, shared by every soldier of the scene
};
