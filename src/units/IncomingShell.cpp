// IncomingShell: the whistle, the drop seen over its last stretch and the blast at the point of impact.
#include "units/IncomingShell.h"

#include <algorithm>

#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "units/AudioManager.h"

namespace {
constexpr int kFirstBoom = 0;  // artillery sounds drawn from this index up to the next one
constexpr int kLastBoom = 2;
}  // namespace

void IncomingShell::Awake() {
    if (!audioManager && scene()) audioManager = scene()->FindObjectOfType<AudioManager>();
}

void IncomingShell::Start() {
    if (whistle) whistle->Play();
}

void IncomingShell::Update() {
    if (landed_) return;
    falling_ += Time::deltaTime();
    const float left = fallTime > 0 ? std::max(0.0f, 1 - falling_ / fallTime) : 0;
    if (shell) shell->SetLocalPosition({0, fallHeight * left, 0});
    if (left > 0) return;
    landed_ = true;
    if (blast) scene()->Instantiate(blast.get(), transform()->position(), 0);
    if (landingBoom && audioManager)
        audioManager->PlayArtilleryExplosionSound(Random::Range(kFirstBoom, kLastBoom + 1));
    scene()->Destroy(gameObject());
}
