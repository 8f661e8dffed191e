// BuyButtonFeedback: a buy button answers a tap it cannot honour: a locked one says what unlocks it, one
// that is too dear shakes with a short sound.
#pragma once
#include "platform/Component.h"
#include "platform/UI.h"

class UnitID;
class MoneyManager;
class AudioManager;

class BuyButtonFeedback : public Behaviour<BuyButtonFeedback> {
public:
    Ref<UnitID> unit;
    Ref<MoneyManager> moneyManager;
    Ref<AudioManager> audioManager;
    Ref<GameObject> lockedMessage;  // what unlocks the unit, shown for a while after a tap on the lock
    float messageSeconds = 2.5f;    // real seconds

    // The frame of the last tap on a buy button; a refund in that frame is no income.
    static uint64_t lastTapFrame;

    void Awake() override;
    void Update() override;

    bool shaking() const { return _shakeLeft > 0; }

private:
    void BeforeTap();
    void AfterTap();
    void Refused();
    int _fundsBefore = 0;
    float _shakeLeft = 0;  // real seconds
    float _messageLeft = 0;
    float _restX = 0;
    bool _restKnown = false;
};
