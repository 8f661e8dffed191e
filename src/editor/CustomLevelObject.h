// CustomLevelObject: a placed object of the editor stays still while the level is designed and becomes
// its real self when Play is pressed: a unit starts to walk, a bunker to shoot, a trench takes soldiers
// in, a shell falls.
#pragma once
#include <functional>

#include "platform/Component.h"
#include "platform/GameObject.h"

class CustomLevelManager;
class Scene;

class CustomLevelObject : public Behaviour<CustomLevelObject> {
public:
    // What Play creates at the object's place (a unit, a bunker, a mine, a shell), if anything.
    Ref<GameObject> objectAtPlay;
    // What Play builds there instead, when the real thing is more than a copy of a template (a trench with
    // its controls). It is given the scene and the object's place.
    std::function<void(Scene&, Vector3)> buildAtPlay;
    // The picture shown while designing, hidden at Play when something real takes its place.
    Ref<GameObject> designPicture;
    Ref<CustomLevelManager> customLevelManager;

    // Whether Play has made this object real.
    bool started() const { return *_started; }

    void Awake() override;
    void Update() override;

private:
    Runtime<bool> _started;
};
