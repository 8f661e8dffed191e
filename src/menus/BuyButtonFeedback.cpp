// A tap that buys nothing is told apart from one that buys or cancels by the funds: unchanged funds with
// a price above them is a refusal. The shake moves the button about its own place and ends there.
#include "menus/BuyButtonFeedback.h"

#include <cmath>

#include "battle/MoneyManager.h"
#include "battle/UnitID.h"
#include "platform/GameObject.h"
#include "platform/ProcessState.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "units/AudioManager.h"

namespace {
constexpr float kShakeSeconds = 0.35f;  // real seconds
constexpr float kShakeAmplitude = 7;    // canvas pixels
constexpr float kShakeFrequency = 22;   // swings per second
constexpr int kRefusedSound = 1;        // the click of the interface sounds: short and dry
[[maybe_unused]] const bool kResetRegistered =
    ProcessState::Register("last buy tap", [] { BuyButtonFeedback::lastTapFrame = 0; });
}  // namespace

uint64_t BuyButtonFeedback::lastTapFrame = 0;

void BuyButtonFeedback::Awake() {
    Button* b = GetComponent<Button>();
    if (!b) return;
    Ref<BuyButtonFeedback> self(this);
    // Before the spawner's handler, to see the funds it starts from, and after it, to see what it did.
    b->onClick.insert(b->onClick.begin(), [self] {
        if (self) self->BeforeTap();
    });
    b->AddListener([self] {
        if (self) self->AfterTap();
    });
    b->onRefused.push_back([self] {
        if (self) self->Refused();
    });
}

void BuyButtonFeedback::BeforeTap() {
    lastTapFrame = Time::frameCount();
    _fundsBefore = moneyManager ? moneyManager->funds : 0;
}

void BuyButtonFeedback::AfterTap() {
    if (!unit || !moneyManager || !unit->includeUnit) return;
    if (moneyManager->funds != _fundsBefore || moneyManager->funds >= unit->unitPrice) return;
    auto* r = dynamic_cast<RectTransform*>(transform());
    if (r && !_restKnown) {
        _restX = r->anchoredPosition.x;
        _restKnown = true;
    }
    _shakeLeft = kShakeSeconds;
    if (audioManager) audioManager->PlayGameAndUserInterfaceSounds(kRefusedSound);
}

void BuyButtonFeedback::Refused() {
    lastTapFrame = Time::frameCount();
    if (!lockedMessage) return;
    // One message at a time: the last lock tapped speaks.
    for (BuyButtonFeedback* other : scene()->FindObjectsOfType<BuyButtonFeedback>())
        if (other != this && other->lockedMessage) {
            other->lockedMessage->SetActive(false);
            other->_messageLeft = 0;
        }
    lockedMessage->SetActive(true);
    _messageLeft = messageSeconds;
}

void BuyButtonFeedback::Update() {
    float dt = Time::unscaledDeltaTime();
    if (_messageLeft > 0) {
        _messageLeft -= dt;
        if (_messageLeft <= 0 && lockedMessage) lockedMessage->SetActive(false);
    }
    if (_shakeLeft <= 0) return;
    _shakeLeft = std::max(0.0f, _shakeLeft - dt);
    auto* r = dynamic_cast<RectTransform*>(transform());
    if (!r) return;
    float t = kShakeSeconds - _shakeLeft;
    float fade = _shakeLeft / kShakeSeconds;
    r->anchoredPosition.x = _restX + kShakeAmplitude * fade * std::sin(t * kShakeFrequency * 2 * 3.14159265f);
    if (_shakeLeft == 0) r->anchoredPosition.x = _restX;
}
