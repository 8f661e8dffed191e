// OnFire: the burning soldier a unit that dies in flames becomes: it zigzags screaming, its colour
// turns towards a burnt tone, and after a few seconds it collapses into a charred corpse.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Render.h"

class AudioManager;

class OnFire : public Behaviour<OnFire> {
public:
    Ref<SpriteRenderer> spriteRenderer;
    float lerpTime = 0.1f;  // share of the remaining way to myColor covered each frame
    Color myColor = Color::white();
    float minMoveSpeed = 1;
    float maxMoveSpeed = 1;
    float moveSpeed = 0;  // world units per second, drawn at start
    bool facingRight = true;
    int deathTimeMin = 3;  // whole seconds, drawn from min up to max - 1
    int deathTimeMax = 4;
    Ref<GameObject> deadSoldierOnFire;  // the charred corpse
    Ref<AudioManager> audioManager;

    Routine Death();
    Routine Flip01();  // turns to the left after a stretch to the right
    Routine Flip02();  // and back

    void Awake() override;
    void Start() override;
    void Update() override;
};
