// TankShootingBase: the target search of a tank, the cadence of its two weapons, the machine gun's damage ray
// and the cannon shell that lands at the tank's fixed hit point.
#include "units/TankShootingBase.h"

#include "platform/Layers.h"
#include "platform/Physics2D.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "units/AudioManager.h"
#include "units/Health.h"
#include "units/RifleFire.h"

namespace {
constexpr float kCannonFlashTime = 0.15f;  // seconds from the shot to the shell's burst
constexpr float kReloadHeardAfter = 1.2f;  // seconds from the burst to the crew feeding the next round
// How far from the hit point a shell lands (world units): the player's gunners are the steadier.
constexpr float kPlayerSpreadX = 0.5f;
constexpr float kEnemySpreadX = 1.0f;
constexpr float kSpreadY = 1.5f;
}  // namespace

const TagSet& TankShootingBase::Targets() const {
    return side() == Side::Player ? TagSets::PlayerTankTargets : TagSets::EnemyTankTargets;
}

void TankShootingBase::Awake() {
    if (!audioManager && scene()) audioManager = scene()->FindObjectOfType<AudioManager>();
}

void TankShootingBase::Start() {
    if (machinegunFireAnimation) machinegunFireAnimation->SetActive(false);
    if (tankCannonFireAnimation) tankCannonFireAnimation->SetActive(false);
    shootDist = Random::Range(minShootDist, maxShootDist);
    mask_ = side() == Side::Player ? LayerMask::GetMask({"Enemy"}) : LayerMask::GetMask({"Player"});
}

Vector2 TankShootingBase::Muzzle() const {
    return RifleFire::Muzzle(shootOffset, transform());
}

void TankShootingBase::Update() {
    const Vector2 ahead = transform()->right() * Direction(side());
    RaycastHit2D hit = scene()->physics().Raycast(Muzzle(), ahead, shootDist, mask_);
    if (!hit) {
        isShooting = false;
        if (machinegunFireAnimation) machinegunFireAnimation->SetActive(false);
        return;
    }
    if (!Targets().Contains(hit.collider->tag())) return;  // something else in the way: nothing changes
    if (machinegunFireAnimation) machinegunFireAnimation->SetActive(true);
    Shoot();
    TankShoot();
}

void TankShootingBase::Shoot() {
    isShooting = true;
    if (!RifleFire::Ready(machinegunNextFire, machinegunFireRate)) return;
    if (audioManager) audioManager->PlayGunSound(machinegunSound);
    RifleFire::Hit(scene()->physics(),
                   {Muzzle(), {Direction(side()), 0}, shootDist, mask_, &Targets(), machinegunDamage});
}

void TankShootingBase::TankShoot() {
    isShooting = true;
    if (!ArtilleryExplosion01) return;  // a machine-gun tank has no cannon
    if (!RifleFire::Ready(tankGunNextFire, tankGunFireRate)) return;
    if (tankCannonFireAnimation) tankCannonFireAnimation->SetActive(true);
    if (audioManager) audioManager->PlayGunSound(cannonSound);
    StartCoroutine(WaitBeforeSpawningExplosion());
}

Routine TankShootingBase::WaitBeforeSpawningExplosion() {
    co_await WaitForSeconds(kCannonFlashTime);
    if (tankCannonFireAnimation) tankCannonFireAnimation->SetActive(false);
    const float spreadX = side() == Side::Player ? kPlayerSpreadX : kEnemySpreadX;
    const float dx = Random::Range(-spreadX, spreadX);
    const float dy = Random::Range(-kSpreadY, kSpreadY);
    const Vector3 at = tankcannonHitOffset ? tankcannonHitOffset->position() : transform()->position();
    if (ArtilleryExplosion01)
        scene()->Instantiate(ArtilleryExplosion01.get(), {at.x + dx, at.y + dy, 0}, transform()->rotation());
    co_await WaitForSeconds(kReloadHeardAfter);
    if (audioManager) audioManager->PlayGunSound(SoundEntry::kReloadMedium);
}
