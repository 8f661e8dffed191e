// TutorialEnemy: marks an attacker of the first tutorial, so the tutorial knows how many are still alive.
#pragma once
#include "platform/Component.h"

class TutorialManager;

class TutorialEnemy : public Behaviour<TutorialEnemy> {
public:
    Ref<TutorialManager> tutorialManager;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool _counted = false;
};
