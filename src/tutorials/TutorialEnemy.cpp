// The first tutorial's count of living attackers.
#include "tutorials/TutorialEnemy.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "tutorials/TutorialManager.h"

void TutorialEnemy::Awake() {
    if (Scene* s = gameObject()->scene()) tutorialManager = s->FindObjectOfType<TutorialManager>();
}

void TutorialEnemy::Start() {
    // A soldier sent in after the tutorial was set up finds it now.
    if (!tutorialManager) Awake();
    if (!tutorialManager) return;
    ++tutorialManager->enemySoldiersAlive;
    _counted = true;
}

void TutorialEnemy::OnDestroy() {
    // Only a soldier that was counted in is counted out, so a template or a soldier removed before its
    // first frame never drives the count below the living.
    if (_counted && tutorialManager) --tutorialManager->enemySoldiersAlive;
}
