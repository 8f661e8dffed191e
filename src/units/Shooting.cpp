// Shooting: the player rifle's target search, fire cadence, damage ray and muzzle effects.
#include "units/Shooting.h"

#include "battle/Vocabulary.h"
#include "platform/Layers.h"
#include "platform/Physics2D.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "units/AudioManager.h"
#include "units/Health.h"
#include "units/Movement.h"

namespace {
const bool kBulletPSBound = AnimationEvents::Bind<Shooting>("BulletPS", &Shooting::BulletPS);
}  // namespace

bool Shooting::IsTarget(const std::string& tag) {
    return tag == Tags::Enemy || tag == Tags::EnemyTank || tag == Tags::EnemyBunker ||
           tag == Tags::EnemyMortar || tag == Tags::EnemyFlamethrower;
}

void Shooting::Awake() {
    (void)kBulletPSBound;
    if (!myAnimator) myAnimator = GetComponent<Animator>();
    if (!movement) movement = GetComponent<Movement>();
    // Templates come with the scene's dispatcher already set; a scan of the scene per clone would cost.
    if (!audioManager && scene()) audioManager = scene()->FindObjectOfType<AudioManager>();
}

void Shooting::Start() {
    shootDist = Random::Range(minShootDist, maxShootDist);
    Enemy = LayerMask::GetMask({"Enemy"});
}

Vector2 Shooting::Muzzle() const {
    return (shootOffset ? shootOffset.get() : transform())->position().xy();
}

void Shooting::Update() {
    if (movement && movement->soldierRetreatFromTrench) return;
    RaycastHit2D hit = scene()->physics().Raycast(Muzzle(), transform()->right(), shootDist, Enemy);
    if (hit && IsTarget(hit.collider->tag())) {
        SetInfantryAnimation(myAnimator.get(), AnimParams::isShooting);
        Shoot();
        return;
    }
    isShooting = false;
    if (myAnimator) myAnimator->SetBool(AnimParams::isShooting, false);
    if (bulletPS) bulletPS->Stop();
}

void Shooting::Shoot() {
    isShooting = true;
    const float now = Time::time();
    if (!(now > nextFire)) return;
    nextFire = now + fireRate;
    RaycastHit2D hit = scene()->physics().Raycast(Muzzle(), {1, 0}, shootDist, Enemy);
    if (hit && IsTarget(hit.collider->tag()))
        if (auto* h = hit.collider->gameObject()->GetComponent<Health>()) h->TakeDamage(damage);
}

void Shooting::BulletPS() {
    if (bulletPS) bulletPS->Play();
    if (audioManager) audioManager->PlayGunSound(audioclipIndexNumber);
}

void Shooting::OnDisable() {
    if (bulletPS) bulletPS->Stop();
}

void Shooting::OnTriggerEnter2D(Collider2D* other) {
    if (other->CompareTag(Tags::CloseToTrenchPlayer))
        closeToTrenchPlayer = true;
    else if (other->CompareTag(Tags::TrenchPlayer))
        closeToTrenchPlayer = false;
}
