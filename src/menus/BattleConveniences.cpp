// The key hints, buy-button answers and income label of a battle, built from battle_feedback.json.
#include "menus/BattleConveniences.h"

#include "battle/MoneyManager.h"
#include "battle/Trench.h"
#include "battle/UnitID.h"
#include "battle/Vocabulary.h"
#include "menus/BattleShortcuts.h"
#include "menus/BuyButtonFeedback.h"
#include "menus/FundsGainText.h"
#include "menus/UserFeedbackRating.h"
#include "platform/Assets.h"
#include "platform/Audio.h"
#include "platform/Device.h"
#include "scenes/BuyBar.h"
#include "scenes/ScreenKit.h"
#include "units/AudioManager.h"

namespace {
constexpr const char* kFile = "battle_feedback";

// The level of the campaign, after this one, whose bar first offers the button unlocked.
const LevelDesc* FirstLevelOffering(const LevelDesc& level, const std::string& buttonName) {
    // The first match in the order of AllLevels() wins and matches are not compared by scene
    // index, so it is the nearest level only while that table lists a campaign's levels in rising
    // order.
    for (const LevelDesc& d : AllLevels()) {
        if (d.campaign != level.campaign || d.sceneIndex <= level.sceneIndex) continue;
        for (const BuyButtonDesc& b : d.buttons)
            if (b.name == buttonName && b.includeUnit) return &d;
    }
    return nullptr;
}

// The campaign level that announces the unit, which is what opens it in survival.
const LevelDesc* LevelAnnouncing(const std::string& unitNameSaved) {
    // Without this, a button with no saved name would match a level that sets unlockNewUnit but
    // leaves unitUnlockedName empty.
    if (unitNameSaved.empty()) return nullptr;
    for (const LevelDesc& d : AllLevels())
        if (d.unlockNewUnit && d.unitUnlockedName == unitNameSaved) return &d;
    return nullptr;
}

// Binds the key on a copy of kit, so one hint's "key" value does not carry over to the next hint
// or to the locked messages. A null onto adds nothing.
void AddKeyHint(Scene& s, Screen& screen, Transform* onto, const std::string& key, const ScreenBindings& kit,
                const std::string& name = "KeyHint") {
    if (!onto) return;
    ScreenBindings b = kit;
    b.AddValue("key", key);
    screen.Instantiate(s, "KeyHint", onto, b, name);
}
}  // namespace

// The editor battlefield and survival are told apart by scene index before the campaign search,
// because their units open by other rules. Only survival uses unitNameSaved and only a campaign
// level uses buttonName. In survival, a unit announced by a level named "Hill" gives
// {"LockedUntilAnnounced", "Hill"}; one that no level announces gives {"LockedNotInCampaign", ""}.
LockedReason WhatUnlocks(const LevelDesc& level, const std::string& buttonName,
                         const std::string& unitNameSaved) {
    if (level.sceneIndex == Scenes::EditorBattlefield) return {"LockedInSettings", ""};
    if (level.sceneIndex == Scenes::Survival) {
        if (const LevelDesc* d = LevelAnnouncing(unitNameSaved)) return {"LockedUntilAnnounced", d->name};
        return {"LockedNotInCampaign", ""};
    }
    if (const LevelDesc* d = FirstLevelOffering(level, buttonName)) return {"LockedUntilLevel", d->name};
    return {"LockedNotInCampaign", ""};
}

// The controller must carry its MoneyManager and AudioManager before this call, which looks them
// up once and hands them on. Without a MoneyManager the income label stays hidden and no button
// shakes.
void AddBattleConveniences(Scene& s, GameObject* controller, Transform* canvas, const LevelDesc& level) {
    ScreenBindings kit = ui::ScreenKit();
    Screen screen = ui::BuildScreen(s, canvas, kFile, kit);
    auto* mm = controller->GetComponent<MoneyManager>();
    auto* am = controller->GetComponent<AudioManager>();

    auto* gain = controller->AddComponent<FundsGainText>();
    gain->moneyManager = mm;
    gain->gainText = screen.Require<Text>("FundsGain");

    auto* keys = controller->AddComponent<BattleShortcuts>();
    // Hints only where there is a keyboard to press them on.
    const bool hints = !Device::HasOnScreenKeyboard();
    // When no trench exists yet, the Space hint is left out, but the key can still work:
    // BattleShortcuts::Update looks for the trench when Space is pressed.
    if (Trench* t = s.FindObjectOfType<Trench>()) {
        keys->playerTrench = t;
        if (hints && t->attackButton)
            AddKeyHint(s, screen, t->attackButton->transform(), "Space", kit, "AttackKeyHint");
    }
    GameObject* bar = s.Find(BuyBarObjects::Bar);
    // A battle without a buy bar keeps the income label and the Space key set up above.
    if (!bar) return;
    Transform* messages = canvas;
    for (Transform* slotT : bar->transform()->children()) {
        GameObject* slot = slotT->gameObject();
        // Slots beyond kBuyKeys get no key and no hint, yet their buttons still get feedback
        // below. The hint's number is the size after the push: the first slot makes it 1, which
        // matches kBuyKey[0], Digit1.
        if (keys->buySlots.size() < size_t(BattleShortcuts::kBuyKeys)) {
            keys->buySlots.push_back(slot);
            if (hints) AddKeyHint(s, screen, slotT, std::to_string(keys->buySlots.size()), kit);
        }
        // A slot may hold several buttons that replace each other, so each child with a UnitID
        // gets its own feedback and message.
        for (Transform* buttonT : slotT->children()) {
            GameObject* button = buttonT->gameObject();
            auto* id = button->GetComponent<UnitID>();
            if (!id) continue;
            auto* fb = button->AddComponent<BuyButtonFeedback>();
            fb->unit = id;
            fb->moneyManager = mm;
            fb->audioManager = am;
            // Worked out for unlocked buttons too; the message appears only when a button refuses
            // a tap.
            LockedReason why = WhatUnlocks(level, button->name, id->unitNameSaved);
            ScreenBindings b = kit;
            b.AddValue("level", why.level);
            // Placed under the canvas and not the slot, so the list of children being walked does
            // not grow. Each message has its own copy of the bindings, as "level" differs by
            // button.
            Screen message = screen.Instantiate(s, why.message, messages, b, button->name + "LockedMessage");
            // The message starts hidden; BuyButtonFeedback::Refused shows it and its Update hides
            // it again. If the template yields no root, lockedMessage stays unset and a refused
            // tap shows nothing.
            if (!message.roots.empty()) {
                fb->lockedMessage = message.roots.front();
                fb->lockedMessage->SetActive(false);
            }
        }
    }
}

// Binds the handlers first, then builds the two screens that use them, and last hands the built
// objects to the component. If either parent is null, nothing is added, not even the component.
void AddLevelFeedback(Scene& s, GameObject* controller, Transform* menuCanvas, GameObject* pausePanel) {
    if (!menuCanvas || !pausePanel) return;
    auto* fb = controller->AddComponent<UserFeedbackRating>();
    fb->audioSource = controller->AddComponent<AudioSource>();
    fb->feedbackBtnClickSound = ClipNamed("click");
    fb->feedbackConfirmationSound = ClipNamed("buy");
    ScreenBindings b = ui::ScreenKit();
    ui::BindMethods<UserFeedbackRating>(
        b, fb, {{"ShowFeedback", &UserFeedbackRating::Show}, {"HideFeedback", &UserFeedbackRating::Hide}});
    // The handler holds a Ref and tests it on each call, so an answer that comes after the
    // component is gone does nothing.
    Ref<UserFeedbackRating> ref(fb);
    b.On("ProvideFeedback", std::function<void(const std::string&)>([ref](const std::string& answer) {
             if (ref) ref->ProvideFeedback(answer);
         }));
    Screen button = ui::BuildScreen(s, pausePanel->transform(), "level_feedback_button", b);
    Screen panel = ui::BuildScreen(s, menuCanvas, "level_feedback", b);
    // Both screens share b, so this check waits until both are built; after the first alone it
    // would count the handlers that only the second one names.
    ui::ReportUnusedHandlers(b, "level_feedback");
    fb->feedbackBtn = button.Require("FeedbackBtn");
    fb->rateLevelDifficultyPanelBackground = panel.Require("RateLevelDifficultyPanelBackground");
    fb->feedbackRatingPanel = panel.Require("FeedbackRatingPanel");
    fb->ratedMessagePanel = panel.Require("RatedMessagePanel");
}
