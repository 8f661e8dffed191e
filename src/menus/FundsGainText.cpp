// Income is read as a rise of the funds between two frames; a rise in the frame of a tap on a buy button,
// or the frame after it (a key's press may come after this update in its frame), is a refund (a
// cancelled strike), not income, and shows nothing.
#include "menus/FundsGainText.h"

#include <string>

#include "battle/MoneyManager.h"
#include "menus/BuyButtonFeedback.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

void FundsGainText::Start() {
    if (moneyManager) _lastFunds = moneyManager->funds;
    if (!gainText) return;
    if (auto* r = dynamic_cast<RectTransform*>(gainText->transform())) _restY = r->anchoredPosition.y;
    gainText->gameObject()->SetActive(false);
}

void FundsGainText::Update() {
    if (!moneyManager || !gainText) return;
    int funds = moneyManager->funds;
    int gained = funds - _lastFunds;
    _lastFunds = funds;
    auto* r = dynamic_cast<RectTransform*>(gainText->transform());
    if (gained > 0 && BuyButtonFeedback::lastTapFrame + 1 < Time::frameCount()) {
        gainText->text = "+" + std::to_string(gained);
        gainText->gameObject()->SetActive(true);
        _left = showSeconds;
    }
    if (_left <= 0) return;
    _left -= Time::deltaTime();
    float k = 1 - std::max(0.0f, _left) / showSeconds;  // 0 when it appears, 1 when it is gone
    if (r) r->anchoredPosition.y = _restY + rise * k;
    gainText->color.a = 1 - k * k;
    if (_left <= 0) gainText->gameObject()->SetActive(false);
}
