// TrashCollector02: one timed removal, scheduled when the object starts.
#include "units/TrashCollector02.h"

#include "platform/Scene.h"

void TrashCollector02::Start() {
    scene()->Destroy(gameObject(), timeBeforeDestroy);
}
