// TankShootingBase: what both sides' tank shooting parts share: the sight ray, the machine gun and the
// cannon.
#pragma once
#include "battle/Vocabulary.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"

class AudioManager;

// The player's and the enemy's tank differ only in the way they face, the layer they look at and
// the tags they fire on; each twin says which side it is on and TankShootingBase does the rest.
class TankShootingBase : public Component {
public:
    float machinegunFireRate = 0.25f;  // seconds between machine-gun bursts
    float tankGunFireRate = 3;         // seconds between cannon shots
    float machinegunNextFire = 0;      // game time before which the weapon cannot fire again
    float tankGunNextFire = 0;
    Ref<Transform> shootOffset;  // where the rays start
    int machinegunDamage = 10;
    bool isShooting = false;  // the tank has a target and stands still
    float minShootDist = 5, maxShootDist = 5, shootDist = 0;
    Ref<GameObject> machinegunFireAnimation;  // shown while the machine gun fires
    Ref<GameObject> tankCannonFireAnimation;  // shown for a moment at every cannon shot
    Ref<Transform> tankcannonHitOffset;       // where the shells land, a short way in front of the tank
    Ref<GameObject> ArtilleryExplosion01;     // the shell's explosion, which deals the cannon's damage
    Ref<AudioManager> audioManager;
    int machinegunSound = 1;  // entries of the gun sounds
    int cannonSound = 4;

    // The machine gun: one burst at the first unit in line when its cadence allows.
    void Shoot();
    // The cannon: a shell that bursts at the hit point 0.15 s after the shot.
    void TankShoot();
    Routine WaitBeforeSpawningExplosion();

    void Awake() override;
    void Start() override;
    void Update() override;

    virtual Side side() const = 0;
    const TagSet& Targets() const;

private:
    Vector2 Muzzle() const;
    int mask_ = 0;
};
