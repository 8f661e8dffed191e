// DeleteItemAfterSecond: one timed removal, scheduled when the object starts.
#include "units/DeleteItemAfterSecond.h"

#include "platform/Scene.h"

void DeleteItemAfterSecond::Start() {
    scene()->Destroy(gameObject(), DeleteAfterSeconds);
}
