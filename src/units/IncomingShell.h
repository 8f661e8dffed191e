// IncomingShell: a shell heard whistling in and seen dropping onto its point, where it becomes its blast.
#pragma once
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

class AudioManager;

class IncomingShell : public Behaviour<IncomingShell> {
public:
    float fallTime = 0.9f;     // seconds from the first of the whistle to the impact
    float fallHeight = 6.0f;   // world units above its point where the falling shell is first seen
    Ref<GameObject> blast;     // created at the point of impact
    Ref<Transform> shell;      // the falling shell drawn, a child
    Ref<AudioSource> whistle;  // cut short by the impact
    bool landingBoom = false;  // the blast is silent itself: the boom comes from the artillery bank
    Ref<AudioManager> audioManager;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    float falling_ = 0;  // seconds since the start
    bool landed_ = false;
};
