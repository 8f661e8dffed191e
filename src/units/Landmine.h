// Landmine: lies armed until a hit box of a soldier of its target layer steps on it, then blows up.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"

class Landmine : public Behaviour<Landmine> {
public:
    Ref<GameObject> LandmineExplosion;
    std::string targetMask = "Enemy";  // the name of the layer whose soldiers set it off
    int layerMaskTarget = -1;          // that layer's number

    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;

private:
    bool blown_ = false;
};
