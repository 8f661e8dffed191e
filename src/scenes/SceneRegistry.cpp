// Scene registry (placeholder until the battle and menu scenes exist).
#include "scenes/SceneRegistry.h"

void RegisterAllScenes() {}
