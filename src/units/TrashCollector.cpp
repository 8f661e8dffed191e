// TrashCollector: crater sizes, the crater left behind and the timed removal of the explosion.
#include "units/TrashCollector.h"

#include "platform/Random.h"
#include "platform/Scene.h"

void TrashCollector::Start() {
    for (auto& crater : bombcraters) {
        if (!crater) continue;
        float sx = Random::Range(randomRangeMinSize, randomRangeMaxSize);
        float sy = Random::Range(randomRangeMinSize, randomRangeMaxSize);
        crater->transform()->SetLocalScale({sx, sy, 1});
    }
    if (!bombcraters.empty()) {
        GameObject* chosen = bombcraters[size_t(Random::Range(0, int(bombcraters.size())))].get();
        if (chosen) scene()->Instantiate(chosen, transform()->position(), transform()->rotation());
    }
    scene()->Destroy(gameObject(), destroyTime);
}
