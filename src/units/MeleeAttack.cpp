// MeleeAttack: the sight ray, charge, line-up, strike and back-off bands, and the war-cry timer.
#include "units/MeleeAttack.h"

#include <cmath>

#include "battle/Vocabulary.h"
#include "platform/Layers.h"
#include "platform/Physics2D.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "units/Health.h"

namespace {
constexpr float kSightDistance = 10.0f;  // world units
// Distances from the target's position (world units): a blow lands only strictly between the two, so a
// soldier pressed closer than the near one steps back before he strikes again.
constexpr float kStrikeFar = 0.9f;
constexpr float kStrikeNear = 0.7f;

const bool kGiveDamageBound = AnimationEvents::Bind<MeleeAttack>("GiveDamage", &MeleeAttack::GiveDamage);

// Steps in the x-y plane only; z comes out as 0 whatever depth the two points had.
Vector3 MoveTowards(Vector3 from, Vector3 to, float maxStep) {
    const Vector2 p = Vector2::MoveTowards(from.xy(), to.xy(), maxStep);
    return {p.x, p.y, 0};
}
}  // namespace

void MeleeAttack::Awake() {
    (void)kGiveDamageBound;
    if (!animator) animator = GetComponent<Animator>();
    if (!audioSource) audioSource = GetComponent<AudioSource>();
}

void MeleeAttack::Start() {
    layerMaskTarget = LayerMask::GetMask({layerMaskTargetName.c_str()});
    // Saved before a charge overwrites moveSpeed; Update restores it when the ray finds nothing.
    originalMoveSpeed = moveSpeed;
    if (animator) animator->SetBool(AnimParams::isRunning, true);
}

void MeleeAttack::Update() {
    Transform* t = transform();
    const Vector3 pos = t->position();
    const RaycastHit2D ray = scene()->physics().Raycast(pos.xy(), direction, kSightDistance, layerMaskTarget);
    // Kept for GiveDamage, which the animation may call after this frame; a miss stores an empty
    // collider, so no blow lands.
    hit = SightHit{ray.collider, ray.point, ray.transform};
    if (animator) {
        animator->SetBool(AnimParams::isRunning, true);
        animator->SetBool(AnimParams::Attack, false);
    }
    const float dt = Time::deltaTime();
    if (!ray) {
        if (audioSource) audioSource->Stop();
        moveSpeed = originalMoveSpeed;
        t->Translate({direction.x * moveSpeed * dt, direction.y * moveSpeed * dt, 0});
        return;
    }
    // The flag stops the cry and its timer from restarting on every frame with a target in sight.
    // WarCry clears it when the clip's length has passed, so the cry can repeat.
    if (!screamStarted) {
        if (audioSource) audioSource->Play();
        screamStarted = true;
        moveSpeed = chargeSpeed;
        StartCoroutine(WarCry());
    }
    const Vector3 target = ray.transform->position();
    const Vector3 gap = target - pos;
    const float d = std::sqrt(gap.x * gap.x + gap.y * gap.y + gap.z * gap.z);
    if (d >= kStrikeFar) {
        t->SetPosition(MoveTowards(pos, target, moveSpeed * dt));
    } else if (d > kStrikeNear) {
        // Heights must match exactly before a blow, so any difference is walked off first with x
        // unchanged. This also shortens d: 0.6 away in both x and y gives about 0.85, but once the
        // y gap falls under about 0.36, d drops below 0.7 and he backs off instead.
        if (pos.y == target.y) {
            if (animator) {
                animator->SetBool(AnimParams::isRunning, false);
                animator->SetBool(AnimParams::Attack, true);
            }
        } else {
            t->SetPosition(MoveTowards(pos, {pos.x, target.y, 0}, moveSpeed * dt));
        }
    } else {
        t->Translate({-direction.x * moveSpeed * dt, -direction.y * moveSpeed * dt, 0});
    }
}

Routine MeleeAttack::WarCry() {
    const AudioClip clip = audioSource ? audioSource->clip : nullptr;
    co_await WaitForSeconds(clip ? clip->length() : 0.0f);
    screamStarted = false;
}

void MeleeAttack::GiveDamage() {
    if (!hit.collider) return;
    // Health is looked up on the struck collider's own object, not its parents; without one the
    // blow does nothing.
    if (auto* h = hit.collider->gameObject()->GetComponent<Health>()) h->health -= float(damage);
}
