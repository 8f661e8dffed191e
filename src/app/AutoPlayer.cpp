// The automatic player's policies and its level loop. It reads the screen as a person would (what is shown,
// the funds, the prices on the buttons, how full a trench is) and acts only through pointer taps, holds and
// arrow keys on the real buttons; it never writes game state.
#include "app/AutoPlayer.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "battle/EnemyCollisionWin.h"
#include "battle/GameManager.h"
#include "battle/MoneyManager.h"
#include "battle/SoldierSpawner.h"
#include "battle/Trench.h"
#include "battle/TrenchNoAttackButton.h"
#include "battle/UnitID.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/UI.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/BattleScene.h"
#include "scenes/LevelDesc.h"
#include "scenes/SurvivalWeapons.h"
#include "stats/BattleStatistics.h"
#include "survival/EnemyCollisionWinSurvival.h"
#include "survival/SurvivalEnemyGameHandler.h"
#include "tutorials/TutorialManager.h"
#include "tutorials/TutorialManager02.h"
#include "units/Movement.h"

namespace {
constexpr int kSettleFrames = 3;            // frames between two gestures, so each one is seen alone
constexpr double kFrozenFrameFactor = 2.5;  // a level frozen this much longer than its timeout ends
constexpr float kScreenWidth = 1280;        // logical screen pixels
constexpr float kScreenHeight = 720;
constexpr float kHoldX = 640, kHoldY = 420;  // screen point of a hold: open battlefield above the buy bar
constexpr double kHoldSeconds = 2.5;         // the tutorial asks for a hold of 2 s of game time
constexpr double kFrameTime = 1.0 / 60;      // seconds; the headless frame
constexpr size_t kAttackWith = 5;    // soldiers in a trench before the greedy policy sends them forward
constexpr int kAssaultCategory = 1;  // the attack menu's button of the assault troops
constexpr const char* kSurvivalPointsKey = "survivalPoints";
// Survival: the trench goes out to finish a wave whose nearest enemy has come no closer than this (world
// units) for this long (game seconds).
constexpr float kCloser = 0.5f;
constexpr double kStalled = 10;
// The survival shop's purchase marker and its buttons, and where the greedy player puts it down: behind
// the trench, from the bottom of the walking band up (each purchase lifts the marker a little).
constexpr const char* kMarker = "SurvivalBuyUnit";
constexpr const char* kMarkerBuy = "SurvivalBuyUnit/ShopObjectCanvas/ShopObjectControls/ShopObjectBuyButton";
constexpr const char* kMarkerCancel =
    "SurvivalBuyUnit/ShopObjectCanvas/ShopObjectControls/ShopObjectCancelButton";
constexpr float kPlaceMinX = -7.0f, kPlaceMaxX = -4.5f;  // world units
constexpr float kPlaceMinY = -1.8f, kPlaceMaxY = 0.6f;
constexpr int kPlaceColumns = 4;
constexpr float kMarkerGrip = 0.55f;  // world units above the marker's foot: the middle of its box
constexpr int kDragFrames = 12;
constexpr double kRegroupAtMost = 90;  // game seconds the next wave waits for the men to be back
// Survival: the foot soldiers the greedy player wants on the field before it buys dearer units.
constexpr int kSurvivalMenFirst = 6;
constexpr int kSurvivalMenPerWave = 2;
constexpr int kEnemyCentralPowers = 1;  // the survival alliance every player country fights

// Buttons that buy fire support rather than a unit: the greedy policy buys units only.
bool BuysUnit(const GameObject* g) {
    const std::string& n = g->name;
    return n != "Artillery" && n != "Gas" && n != "OneShotArtillery";
}

Vector2 Centre(GameObject* g) {
    auto* rt = dynamic_cast<RectTransform*>(g->transform());
    if (!rt) return {-1, -1};
    auto r = rt->WorldRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
}
}  // namespace

bool AutoPlayer::ParsePolicy(const std::string& name, Policy& out) {
    if (name == "idle") {
        out = Policy::Idle;
        return true;
    }
    if (name == "greedy") {
        out = Policy::Greedy;
        return true;
    }
    return false;
}

std::vector<int> AutoPlayer::CampaignScenes(const std::string& campaign) {
    std::vector<int> out;
    for (const LevelDesc& l : AllLevels())
        if (l.campaign == campaign) out.push_back(l.sceneIndex);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

AutoPlayer::AutoPlayer(Policy policy, std::vector<int> scenes, std::ostream& out)
    : policy_(policy), scenes_(std::move(scenes)), out_(out) {}

bool AutoPlayer::Survival() const {
    return current_ < scenes_.size() && scenes_[current_] == Scenes::Survival;
}

void AutoPlayer::Begin() {
    current_ = 0;
    if (Survival()) {
        // What the survival menu's country button stores before it opens the scene.
        if (survivalCountry >= 0) {
            PlayerPrefs::SetInt(SurvivalEnemyGameHandler::kChosenCountryKey, survivalCountry);
            SurvivalEnemyGameHandler::enemyFactionToSpawn = kEnemyCentralPowers;
        }
        if (veteran)
            for (const LevelDesc& l : AllLevels())
                if (l.unlockNewUnit && !l.unitUnlockedName.empty())
                    PlayerPrefs::SetInt(l.unitUnlockedName, 1);
    }
    if (!scenes_.empty()) SceneManager::LoadSceneImmediate(scenes_[0]);
    StartLevel();
}

void AutoPlayer::StartLevel() {
    started_ = false;
    useless_.clear();
    lastBuy_ = nullptr;
    busy_ = false;
    stage_ = 0;
    settleFrames_ = 0;
}

void AutoPlayer::Queue(const Gesture& g) {
    gesture_ = g;
    busy_ = true;
    stage_ = 0;
}

void AutoPlayer::BeforeFrame() {
    if (!busy_) return;
    switch (gesture_.kind) {
        case Gesture::Kind::Key:
            Input::KeyPressed(gesture_.key);
            busy_ = false;
            settleFrames_ = kSettleFrames;
            return;
        case Gesture::Kind::Drag:
            if (stage_ == 0) {
                Input::PointerPressed(gesture_.at);
            } else if (stage_ <= kDragFrames) {
                const float t = float(stage_) / kDragFrames;
                Input::PointerMoved(gesture_.at + (gesture_.to - gesture_.at) * t);
            } else {
                Input::PointerReleased(gesture_.to);
                busy_ = false;
                settleFrames_ = kSettleFrames;
            }
            ++stage_;
            return;
        case Gesture::Kind::Tap:
        case Gesture::Kind::Hold:
            if (stage_ == 0) {
                Input::PointerPressed(gesture_.at);
                releaseFrame_ = Time::frameCount() + uint64_t(gesture_.holdSeconds / kFrameTime);
                stage_ = 1;
            } else if (Time::frameCount() >= releaseFrame_) {
                Input::PointerReleased(gesture_.at);
                busy_ = false;
                settleFrames_ = kSettleFrames;
            }
            return;
    }
}

bool AutoPlayer::PressButton(GameObject* g) {
    if (!g || !g->activeInHierarchy()) return false;
    auto* button = g->GetComponent<Button>();
    if (!button || !button->interactable) return false;
    Vector2 c = Centre(g);
    // A control beyond the edge of the screen is brought into view the way a person would: arrow keys.
    if (c.x < 0 || c.x > kScreenWidth) {
        Gesture k;
        k.kind = Gesture::Kind::Key;
        k.key = c.x < 0 ? KeyCode::Left : KeyCode::Right;
        Queue(k);
        return true;
    }
    if (c.y < 0 || c.y > kScreenHeight) return false;
    // Only what is on top at that point takes the press.
    Graphic* hit = EventSystem::Hit(c);  // the canvas and the logical screen share one resolution
    Button* hitButton = nullptr;
    for (Transform* t = hit ? hit->transform() : nullptr; t && !hitButton; t = t->parent())
        hitButton = t->gameObject()->GetComponent<Button>();
    if (hitButton != button) return false;
    Gesture tap;
    tap.at = c;
    Queue(tap);
    return true;
}

AutoPlayer::Result AutoPlayer::Outcome(Scene& s) const {
    if (Survival()) {
        auto* director = s.FindObjectOfType<SurvivalEnemyGameHandler>();
        if (director && director->YouWonMenu && director->YouWonMenu->activeSelf()) return Result::Won;
        auto* loss = s.FindObjectOfType<EnemyCollisionWinSurvival>();
        if (loss && !loss->playMusicOnce) return Result::Lost;
        if (Time::timeAsDouble() - startTime_ >= kSurvivalTimeout) return Result::Timeout;
        return Result::None;
    }
    GameManager* gm = s.FindObjectOfType<GameManager>();
    if (gm && !gm->playMusicOnce) return Result::Won;
    EnemyCollisionWin* defeat = s.FindObjectOfType<EnemyCollisionWin>();
    if (defeat && !defeat->playMusicOnce) return Result::Lost;
    if (Time::timeAsDouble() - startTime_ >= kTimeout) return Result::Timeout;
    if (double(Time::frameCount() - uint64_t(startFrame_)) > kTimeout * kFrozenFrameFactor / kFrameTime)
        return Result::Timeout;
    return Result::None;
}

void AutoPlayer::Report(Result r) {
    const char* word = r == Result::Won ? "won" : r == Result::Lost ? "lost" : "timeout";
    double seconds = Time::timeAsDouble() - startTime_;
    int spent = BattleStatistics::MoneySpent() - startSpent_;
    char buf[240];
    if (Survival()) {
        Scene* s = SceneManager::GetActiveScene();
        auto* director = s ? s->FindObjectOfType<SurvivalEnemyGameHandler>() : nullptr;
        const int points = PlayerPrefs::GetInt(kSurvivalPointsKey, 0) - startPoints_;
        std::snprintf(
            buf, sizeof buf,
            "{\"scene\": %d, \"country\": %d, \"result\": \"%s\", \"wave\": %d, \"survivalPoints\": %d, "
            "\"seconds\": %.1f, \"spent\": %d}",
            scenes_[current_], PlayerPrefs::GetInt(SurvivalEnemyGameHandler::kChosenCountryKey, 0), word,
            director ? director->currentWave : 0, points, seconds, spent);
    } else {
        std::snprintf(buf, sizeof buf,
                      "{\"scene\": %d, \"result\": \"%s\", \"seconds\": %.1f, \"spent\": %d}",
                      scenes_[current_], word, seconds, spent);
    }
    out_ << buf << std::endl;
    (r == Result::Won ? won_ : r == Result::Lost ? lost_ : timedOut_)++;
}

void AutoPlayer::ReportTotals() {
    char buf[160];
    std::snprintf(buf, sizeof buf, "{\"levels\": %zu, \"won\": %d, \"lost\": %d, \"timeout\": %d}",
                  scenes_.size(), won_, lost_, timedOut_);
    out_ << buf << std::endl;
}

bool AutoPlayer::AfterFrame() {
    if (current_ >= scenes_.size()) return false;
    Scene* s = SceneManager::GetActiveScene();
    if (!s || SceneManager::activeSceneIndex() != scenes_[current_]) return true;
    if (!started_) {
        started_ = true;
        startTime_ = Time::timeAsDouble();
        startFrame_ = (long long)Time::frameCount();
        startSpent_ = BattleStatistics::MoneySpent();
        startPoints_ = PlayerPrefs::GetInt(kSurvivalPointsKey, 0);
        if (extraFunds > 0)
            if (MoneyManager* mm = s->FindObjectOfType<MoneyManager>()) {
                mm->funds += extraFunds;
                mm->SetFundsToText();
            }
    }
    Result r = Outcome(*s);
    if (r != Result::None) {
        Report(r);
        if (++current_ >= scenes_.size()) {
            ReportTotals();
            return false;
        }
        SceneManager::LoadScene(scenes_[current_]);
        StartLevel();
        return true;
    }
    if (busy_) return true;
    if (settleFrames_ > 0) {
        --settleFrames_;
        return true;
    }
    Decide(*s);
    return true;
}

void AutoPlayer::Decide(Scene& s) {
    // Popups that wait for a tap come first, whatever the policy.
    for (const char* name : {BattleObjects::UnlockedUnitButton, "AcceptAdRewardButton"})
        if (GameObject* g = s.Find(name); g && g->activeInHierarchy() && PressButton(g)) return;
    if (FollowTutorial(s)) return;
    if (Survival())
        DecideSurvival(s);
    else if (policy_ == Policy::Greedy)
        DecideGreedy(s);
}

bool AutoPlayer::Hold() {
    Gesture hold;
    hold.kind = Gesture::Kind::Hold;
    hold.at = {kHoldX, kHoldY};
    hold.holdSeconds = kHoldSeconds;
    Queue(hold);
    return true;
}

bool AutoPlayer::FollowTutorial(Scene& s) {
    if (TutorialManager* t = s.FindObjectOfType<TutorialManager>()) {
        // After the lock lesson the popup asks to open the trench again, so that new soldiers stop in it.
        Trench* trench = FirstTrench(s);
        if (t->popUpIndex > 10 && trench && trench->trenchIsLocked &&
            PressButton(t->trenchLockUnlockButton.get()))
            return true;
        switch (t->Asks()) {
            case TutorialManager::Ask::UnitButton:
                return PressButton(s.Find("Rifleman"));
            case TutorialManager::Ask::HoldPointer:
                return Hold();
            case TutorialManager::Ask::LockButton:
                return PressButton(t->trenchLockUnlockButton.get());
            case TutorialManager::Ask::AttackButton:
                // An empty trench shows no attack button; the popup asks for soldiers first.
                if (PressButton(t->trenchAttackButton.get())) return true;
                return PressButton(s.Find("Rifleman"));
            case TutorialManager::Ask::Nothing:
                return false;
        }
    }
    if (TutorialManager02* t = s.FindObjectOfType<TutorialManager02>()) {
        switch (t->Asks()) {
            case TutorialManager02::Ask::AssaultButton:
                return PressButton(s.Find("Assault"));
            case TutorialManager02::Ask::RiflemanButton:
                return PressButton(s.Find("Rifleman"));
            case TutorialManager02::Ask::AttackMenuButton:
                return PressButton(TrenchControl(s, TrenchControlKind::Menu));
            case TutorialManager02::Ask::AssaultCategoryButton:
                if (PressButton(TrenchControl(s, TrenchControlKind::AssaultCategory))) return true;
                // The category buttons show only while the menu is open.
                return PressButton(TrenchControl(s, TrenchControlKind::Menu));
            case TutorialManager02::Ask::Nothing:
                return false;
        }
    }
    return false;
}

size_t AutoPlayer::Present(const RefList<GameObject>& soldiers) {
    size_t n = 0;
    for (const auto& r : soldiers)
        if (r && r->activeInHierarchy()) ++n;
    return n;
}

bool AutoPlayer::OrderAttacks(Scene& s) {
    for (Trench* t : s.FindObjectsOfType<Trench>())
        if (Present(t->soldiersInTrench) >= kAttackWith && PressButton(t->attackButton.get())) return true;
    for (TrenchNoAttackButton* t : s.FindObjectsOfType<TrenchNoAttackButton>())
        if (Present(t->soldiersInTrench) >= kAttackWith && PressButton(t->attackButton.get())) return true;
    return false;
}

Trench* AutoPlayer::FirstTrench(Scene& s) {
    Trench* first = nullptr;
    for (Trench* t : s.FindObjectsOfType<Trench>())
        if (!first || t->transform()->position().x < first->transform()->position().x) first = t;
    return first;
}

GameObject* AutoPlayer::TrenchControl(Scene& s, TrenchControlKind kind) {
    Trench* t = FirstTrench(s);
    if (!t) return nullptr;
    return kind == TrenchControlKind::Menu ? t->attackMenuButton.get()
                                           : t->attackMenuSoldierButtons[kAssaultCategory].get();
}

UnitID* AutoPlayer::DearestAffordable(Scene& s, bool cheapest) {
    MoneyManager* mm = s.FindObjectOfType<MoneyManager>();
    if (!mm) return nullptr;
    // A button that took no money when pressed is one this level cannot serve; a person stops pressing it.
    if (lastBuy_ && BattleStatistics::MoneySpent() == spentBeforeBuy_) useless_.push_back(lastBuy_);
    lastBuy_ = nullptr;
    UnitID* best = nullptr;
    for (UnitID* id : s.FindObjectsOfType<UnitID>()) {
        GameObject* g = id->gameObject();
        if (!id->includeUnit || !BuysUnit(g) || id->unitPrice > mm->funds) continue;
        if (std::find(useless_.begin(), useless_.end(), id) != useless_.end()) continue;
        auto* b = g->GetComponent<Button>();
        if (!b || !b->interactable) continue;
        if (!best || (cheapest ? id->unitPrice < best->unitPrice : id->unitPrice > best->unitPrice))
            best = id;
    }
    return best;
}

void AutoPlayer::DecideGreedy(Scene& s) {
    if (OrderAttacks(s)) return;
    UnitID* best = DearestAffordable(s);
    if (best && PressButton(best->gameObject())) {
        lastBuy_ = best;
        spentBeforeBuy_ = BattleStatistics::MoneySpent();
    }
}

bool AutoPlayer::BuyOnMarker(Scene& s, UnitID* unit) {
    GameObject* marker = s.Find(kMarker);
    auto* spawner = s.FindObjectOfType<SoldierSpawner>();
    // The buy button shows the marker with its unit; the marker stays where it is when another is chosen.
    if (!marker || !marker->activeInHierarchy() || !spawner ||
        spawner->unitIdentification != unit->UnitIdentification)
        return PressButton(unit->gameObject());
    // The marker is put down behind the trench, in the walking band, before the unit is bought on it.
    const Vector3 at = marker->transform()->position();
    if (at.x < kPlaceMinX || at.x > kPlaceMaxX || at.y < kPlaceMinY || at.y > kPlaceMaxY) {
        Camera* cam = Camera::main();
        if (!cam) return false;
        const float x =
            kPlaceMinX + (kPlaceMaxX - kPlaceMinX) * float(placements_ % kPlaceColumns) / kPlaceColumns;
        ++placements_;
        Gesture drag;
        drag.kind = Gesture::Kind::Drag;
        drag.at = cam->WorldToScreenPoint({at.x, at.y + kMarkerGrip, 0});
        drag.to = cam->WorldToScreenPoint({x, kPlaceMinY + kMarkerGrip, 0});
        Queue(drag);
        return true;
    }
    if (!PressButton(s.Find(kMarkerBuy))) return false;
    lastBuy_ = unit;
    spentBeforeBuy_ = BattleStatistics::MoneySpent();
    return true;
}

void AutoPlayer::DecideSurvival(Scene& s) {
    auto* director = s.FindObjectOfType<SurvivalEnemyGameHandler>();
    if (!director) return;
    if (director->betweenWavesPanel && director->betweenWavesPanel->activeInHierarchy()) {
        // The shop: the greedy player spends everything before the wave; men to fill the trench first
        // (more with every wave), then the dearest it can pay for. They hold the trench.
        if (policy_ == Policy::Greedy) {
            // Men bought for the coming wave, standing still with their walk switched off, count too.
            int men = 0;
            for (Movement* m : s.FindObjectsOfType<Movement>())
                if (!m->gameObject()->isTemplate()) ++men;
            const bool fill = men < kSurvivalMenFirst + kSurvivalMenPerWave * director->currentWave;
            // Funds keep coming while men walk the field round, so the shopping has an end.
            const bool shopping = Time::timeAsDouble() - waveClearedAt_ < kRegroupAtMost;
            if (UnitID* best = shopping ? DearestAffordable(s, fill) : nullptr) {
                if (BuyOnMarker(s, best)) return;
            } else if (GameObject* marker = s.Find(kMarker); marker && marker->activeInHierarchy()) {
                if (PressButton(s.Find(kMarkerCancel))) return;
            }
            // Men who went out to finish the last wave walk the field round to the trench first.
            Trench* trench = FirstTrench(s);
            if (trench && Present(trench->soldiersInBattlefield) > 0 &&
                Time::timeAsDouble() - waveClearedAt_ < kRegroupAtMost)
                return;
        }
        // Survival points buy the dearest gun before the wave (one purchase or change per decision).
        if (weapons && SurvivalWeaponsAuto::BuyBest(s)) return;
        PressButton(s.Find("StartWaveButton"));
        return;
    }
    // A wave runs, watched at double speed. The men hold the trench while the wave comes on; once it is
    // all on the field and comes no closer (mortar teams and mine layers keep their distance), they go
    // out and finish it.
    if (!director->doubleSpeedOn && PressButton(s.Find("DoubleSpeedButton"))) return;
    int alive = 0;
    float nearest = 1e9f;
    for (const auto& e : director->enemiesInScene)
        if (e && e->activeInHierarchy()) {
            ++alive;
            nearest = std::min(nearest, e->transform()->position().x);
        }
    const double now = Time::timeAsDouble();
    waveClearedAt_ = now;
    if (alive == 0 || nearest < nearestEnemyX_ - kCloser) {
        nearestEnemyX_ = alive ? nearest : 1e9f;
        enemyCameCloserAt_ = now;
    }
    if (policy_ != Policy::Greedy) return;
    Trench* trench = FirstTrench(s);
    const bool allSent = alive >= director->enemiesLeft;
    if (trench && Present(trench->soldiersInTrench) > 0 && allSent && alive > 0 &&
        now - enemyCameCloserAt_ >= kStalled && PressButton(trench->attackButton.get()))
        return;
    // The gun is fired as a person fires it: a touch on the nearest enemy in view.
    Vector2 target;
    if (weapons && SurvivalWeaponsAuto::Target(s, target)) {
        Gesture shot;
        shot.kind = Gesture::Kind::Tap;
        shot.at = target;
        Queue(shot);
    }
}
