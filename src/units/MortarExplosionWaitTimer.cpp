// MortarExplosionWaitTimer: waits the shell's flight, then the explosion at the marker.
#include "units/MortarExplosionWaitTimer.h"

#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Transform.h"

void MortarExplosionWaitTimer::Start() {
    StartCoroutine(Land());
}

Routine MortarExplosionWaitTimer::Land() {
    const float wait = Random::Range(waitTimeMin, waitTimeMax);
    co_await WaitForSeconds(wait);
    if (MortarExplosion)
        scene()->Instantiate(MortarExplosion.get(), transform()->position(), transform()->rotation());
}
