// DeactivateAfterTime: the count restarts every time the object is shown again.
#include "units/DeactivateAfterTime.h"

#include "platform/GameObject.h"

void DeactivateAfterTime::OnEnable() {
    StartCoroutine(HideLater());
}

Routine DeactivateAfterTime::HideLater() {
    co_await WaitForSeconds(float(time));
    gameObject()->SetActive(false);
}
