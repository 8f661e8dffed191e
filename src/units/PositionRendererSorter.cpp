// PositionRendererSorter: the sorting order from the world height, refreshed every timerMax seconds.
#include "units/PositionRendererSorter.h"

#include "platform/Math.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Transform.h"

void PositionRendererSorter::Awake() {
    if (!myRenderer) myRenderer = GetComponent<Renderer>();
}

void PositionRendererSorter::LateUpdate() {
    timer -= Time::deltaTime();
    if (timer > 0) return;
    timer = timerMax;
    if (myRenderer)
        myRenderer->sortingOrder = Saturating::ToInt(float(sortingOrderBase) - transform()->position().y);
    if (runOnlyOnce) scene()->Destroy(this);
}
