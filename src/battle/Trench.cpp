// Trench: roster upkeep on trigger contacts, the controls shown each frame, attack and category orders,
// the lock, both retreats, the enemy barrage on a crowd and the editor restart.
#include "battle/Trench.h"

#include "battle/EnemyBarrage.h"
#include "battle/GameManager.h"
#include "battle/TrenchNoAttackButton.h"
#include "battle/Vocabulary.h"
#include "platform/Physics2D.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "units/AudioManager.h"
#include "units/Health.h"
#include "units/Movement.h"
#include "units/Shooting.h"

namespace {
constexpr float kAttackOrderLength = 2.0f;   // seconds an order also takes soldiers who arrive
constexpr float kRetreatButtonDelay = 1.0f;  // seconds
constexpr int kCategoryClickSound = 4;       // entry of the game and interface sounds
constexpr float kTrenchSightBonus = 1.0f;    // world units a soldier in a trench sees further
// The count label on a category button, in the button's own units (one unit: the button's height).
constexpr float kLabelFontSize = 0.25f;
constexpr float kLabelWidth = 0.5f;
constexpr float kLabelHeight = 0.2f;
constexpr float kLabelRightInset = 0.025f;

void Show(const Ref<GameObject>& g, bool on) {
    if (g && g->activeSelf() != on) g->SetActive(on);
}

bool IsTrenchSoldier(const GameObject* g) {
    return g->layer == Layers::Player && !g->CompareTag(Tags::PlayerTank);
}

GameObject* SoldierOf(Collider2D* c) {
    return c ? c->gameObject() : nullptr;
}
}  // namespace

void SetButtonFace(GameObject* button, Sprite face) {
    if (!button || !face) return;
    // A framed button carries its face as a picture inside the frame.
    for (Transform* child : button->transform()->children())
        if (auto* img = child->gameObject()->GetComponent<Image>()) {
            img->sprite = face;
            return;
        }
    if (auto* img = button->GetComponent<Image>()) img->sprite = face;
}

bool TrenchReleasesOnEntry(const GameObject* trenchArea, bool retreating) {
    if (!trenchArea) return false;
    if (auto* t = trenchArea->GetComponent<Trench>(); t && t->trenchIsLocked) return !retreating;
    if (auto* f = trenchArea->GetComponent<TrenchNoAttackButton>(); f && f->trenchIsLocked) return true;
    return false;
}

void Trench::Awake() {
    labelFont = Fonts::Load(kLabelFontName);
    if (!gameManager && scene()) gameManager = scene()->FindObjectOfType<GameManager>();
    if (!audioManager && scene()) audioManager = scene()->FindObjectOfType<AudioManager>();
    if (!audioSource) audioSource = GetComponent<AudioSource>();
}

void Trench::Start() {
    for (auto& list : attackMenuSoldiersInTrench) list.clear();
    Show(attackButton, false);
    Show(lockUnlockButton, false);
    Show(attackMenuButton, false);
    Show(retreatButton, false);
    Show(retreatFromBattlefieldButton, false);
    attackMenuSoldierTypeAmountTxt.clear();
    for (int i = 0; i < kAttackMenuCategoryCount; ++i) {
        GameObject* button = attackMenuSoldierButtons[size_t(i)].get();
        if (!button) {
            attackMenuSoldierTypeAmountTxt.emplace_back(nullptr);
            continue;
        }
        button->SetActive(false);
        GameObject* label =
            scene()->CreateUIObject("currentSoldierTypeAmount" + std::to_string(i), button->transform());
        auto* rt = static_cast<RectTransform*>(label->transform());
        auto* buttonRect = static_cast<RectTransform*>(button->transform());
        const float unit = buttonRect->sizeDelta.y;
        rt->anchorMin = rt->anchorMax = {1, 1};
        rt->pivot = {1, 1};
        rt->anchoredPosition = {-kLabelRightInset * unit, 0};
        rt->sizeDelta = {kLabelWidth * unit, kLabelHeight * unit};
        Text* t = label->AddComponent<Text>();
        t->font = labelFont;
        t->fontSize = int(kLabelFontSize * unit + 0.5f);
        t->alignment = TextAnchor::UpperRight;
        t->bold = true;
        t->outline = true;
        t->text = "0";
        attackMenuSoldierTypeAmountTxt.emplace_back(t);
    }
}

void Trench::RefreshCount(int category) {
    if (category < 0 || category >= kAttackMenuCategoryCount) return;
    if (size_t(category) >= attackMenuSoldierTypeAmountTxt.size()) return;
    if (Text* t = attackMenuSoldierTypeAmountTxt[size_t(category)].get())
        t->text = std::to_string(attackMenuSoldiersInTrench[size_t(category)].size());
}

void Trench::OnTriggerEnter2D(Collider2D* other) {
    GameObject* g = SoldierOf(other);
    if (!g) return;
    if (g->layer == Layers::Enemy) {
        Unlock();
        return;
    }
    if (!IsTrenchSoldier(g)) return;
    if (auto* sh = g->GetComponent<Shooting>()) sh->shootDist += kTrenchSightBonus;
    soldiersInTrench.emplace_back(g);
    Show(lockUnlockButton, true);
    auto* mv = g->GetComponent<Movement>();
    if (mv && trenchIsLocked) mv->insideTrench = mv->soldierRetreatFromTrench;
    if (mv && mv->soldierInBattlefield) {
        RemoveRef(soldiersInBattlefield, g);
        // Clearing the mark first would keep the soldier's own entry from taking it off the list of the
        // trench it attacked from, so that is done here as well.
        if (mv->Trench)
            if (auto* from = mv->Trench->GetComponent<Trench>()) RemoveRef(from->soldiersInBattlefield, g);
        mv->soldierInBattlefield = false;
    }
    if (auto* h = g->GetComponent<Health>()) {
        const int c = h->attackMenuSoldierValue;
        if (c >= 0 && c < kAttackMenuCategoryCount) {
            attackMenuSoldiersInTrench[size_t(c)].emplace_back(g);
            RefreshCount(c);
        }
    }
}

void Trench::OnTriggerExit2D(Collider2D* other) {
    GameObject* g = SoldierOf(other);
    if (!g || !IsTrenchSoldier(g)) return;
    if (!ContainsRef(soldiersInTrench, g)) return;  // it entered before this trench was listening
    if (auto* sh = g->GetComponent<Shooting>()) sh->shootDist -= kTrenchSightBonus;
    RemoveRef(soldiersInTrench, g);
    for (int c = 0; c < kAttackMenuCategoryCount; ++c) {
        auto& list = attackMenuSoldiersInTrench[size_t(c)];
        if (!ContainsRef(list, g)) continue;
        RemoveRef(list, g);
        RefreshCount(c);
    }
}

void Trench::Unlock() {
    trenchIsLocked = false;
    ShowLockFace();
    Show(lockUnlockButton, false);
}

void Trench::ShowLockFace() {
    SetButtonFace(lockUnlockButton.get(), trenchIsLocked ? lockedButtonSprite : unlockedButtonSprite);
}

void Trench::Update() {
    if (Scenes::IsEditorScene(SceneManager::activeSceneIndex()) && gameManager &&
        gameManager->restartButtonClicked) {
        audioManager = scene()->FindObjectOfType<AudioManager>();
        audioSource = GetComponent<AudioSource>();
        gameManager = scene()->FindObjectOfType<GameManager>();
        soldiersInTrench.clear();
        for (int c = 0; c < kAttackMenuCategoryCount; ++c) attackMenuSoldiersInTrench[size_t(c)].clear();
        Unlock();
    }
    // A soldier removed without a contact (an editor reset) leaves an empty reference behind.
    CompactRefs(soldiersInTrench);
    for (int c = 0; c < kAttackMenuCategoryCount; ++c) {
        auto& list = attackMenuSoldiersInTrench[size_t(c)];
        const size_t before = list.size();
        CompactRefs(list);
        if (list.size() != before) RefreshCount(c);
    }
    CompactRefs(soldiersInBattlefield);

    if (soldiersInTrench.empty()) {
        Show(attackButton, false);
        Show(attackMenuButton, false);
        Show(retreatButton, false);
        for (auto& b : attackMenuSoldierButtons) Show(b, false);
    } else {
        Show(attackButton, true);
        Show(attackMenuButton, true);
        if (!isFirstTrench) Show(retreatButton, true);
    }

    TryEnemyBarrage(*this, gameManager.get(), soldiersInTrench.size(),
                    playerSoldiersInTrenchBeforeEnemyAttack, nextArtilleryStrike, fireRate,
                    artilleryStrikeLaunch.get());

    if (couroutineCheck) StartCoroutine(AttackRoutine());

    for (int c = 0; c < kAttackMenuCategoryCount; ++c) {
        if (attackMenuSoldiersInTrench[size_t(c)].empty())
            Show(attackMenuSoldierButtons[size_t(c)], false);
        else if (attackButtonMenuOpen)
            Show(attackMenuSoldierButtons[size_t(c)], true);
    }

    if (soldiersInBattlefield.empty()) Show(retreatFromBattlefieldButton, false);
}

Routine Trench::AttackRoutine() {
    for (auto& s : soldiersInTrench)
        if (s)
            if (auto* mv = s->GetComponent<Movement>()) mv->insideTrench = false;
    co_await WaitForSeconds(kAttackOrderLength);
    couroutineCheck = false;
}

Routine Trench::SpecificSoldierAttack(int soldierValue) {
    if (soldierValue < 0 || soldierValue >= kAttackMenuCategoryCount) co_return;
    for (auto& s : attackMenuSoldiersInTrench[size_t(soldierValue)])
        if (s)
            if (auto* mv = s->GetComponent<Movement>()) mv->insideTrench = false;
    co_await WaitForSeconds(kAttackOrderLength);
}

void Trench::AttackButtonClicked() {
    if (audioSource) audioSource->Play();
    couroutineCheck = true;
}

void Trench::AttackButtonUnitClicked() {
    attackButtonMenuOpen = !attackButtonMenuOpen;
    SetButtonFace(attackMenuButton.get(),
                  attackButtonMenuOpen ? attackMenuButtonOpenSprite : attackMenuButtonCloseSprite);
    for (auto& b : attackMenuSoldierButtons) Show(b, attackButtonMenuOpen);
}

void Trench::AttackMenuSoldierButtonClicked(int soldierValue) {
    if (audioManager) audioManager->PlayGameAndUserInterfaceSounds(kCategoryClickSound);
    StartCoroutine(SpecificSoldierAttack(soldierValue));
}

void Trench::LockUnlockClicked() {
    trenchIsLocked = !trenchIsLocked;
    ShowLockFace();
}

void Trench::RetreatFromTrenchButtonClicked() {
    for (auto& s : soldiersInTrench)
        if (s)
            if (auto* mv = s->GetComponent<Movement>()) mv->soldierRetreatFromTrench = true;
}

void Trench::RetreatFromBattlefieldClicked() {
    Show(retreatFromBattlefieldButton, false);
    for (auto& s : soldiersInBattlefield)
        if (s)
            if (auto* mv = s->GetComponent<Movement>()) mv->soldierRetreatFromTrench = true;
}

Routine Trench::retreatButtonDelay() {
    co_await WaitForSeconds(kRetreatButtonDelay);
    Show(retreatButton, true);
}
