// SurvivalPlacableObject: a defence the survival shop sells (a trench, sandbags, wire, a bunker, mines),
// dragged to its place and bought there. The trench may not be put where something already stands.
#pragma once
#include <functional>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

class AudioSource;
class MoneyManager;
class Scene;
class SpriteRenderer;

class SurvivalPlacableObject : public Behaviour<SurvivalPlacableObject> {
public:
    Ref<Text> priceTxt;  // shows price
    int price = 0;       // in funds
    Ref<MoneyManager> moneyManager;
    Ref<GameObject> objectToSpawn;  // the real defence created on purchase
    // What a purchase builds instead, when the real defence is more than a copy of a template (a trench
    // with its controls). It is given the scene and the object's place.
    std::function<void(Scene&, Vector3)> buildOnPurchase;
    bool illegalPlacement = false;       // the trench's box touches something already placed
    Ref<SpriteRenderer> spriteRenderer;  // tinted red where the trench may not go
    Ref<AudioSource> buyItemConfirmationSound;
    Ref<AudioSource> buyItemErrorSound;
    Ref<GameObject> cantAffordTxt;

    // How long the cannot-afford message stays up.
    static constexpr float kCantAffordSeconds = 3.0f;

    void BuyPlaceableObject();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool TouchesAPlacedObject() const;
    Routine HideCantAffordLater();
    Runtime<Coroutine> _hideRoutine;
};
