// Building the two battle tutorials into their levels: popups from data/tutorials.json, pointing hints, the
// camera targets of the scripted attack, the objects that hold the attackers, and the click handlers.
#include "scenes/TutorialScene.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "battle/GameManager.h"
#include "battle/Vocabulary.h"
#include "platform/Log.h"
#include "platform/Physics2D.h"
#include "platform/UI.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/BattleCamera.h"
#include "scenes/BattleScene.h"
#include "scenes/BattlefieldLayout.h"
#include "scenes/UiKit.h"
#include "stats/GameStatistics.h"
#include "tutorials/HintPointer.h"
#include "tutorials/TutorialEnemy.h"
#include "tutorials/TutorialManager.h"
#include "tutorials/TutorialManager02.h"
#include "units/EnemyMovement.h"

namespace {
constexpr const char* kLanguages[kLanguageCount] = {"en", "ru", "fr", "es", "zh"};
constexpr int kCanvasOrder = 5;   // above the battle screen, below the menus
constexpr float kPopUpTop = -74;  // canvas pixels from the top edge: under the level's title
constexpr float kPopUpWidth = 900, kPopUpHeight = 104;
constexpr int kPopUpFontSize = 28;
constexpr float kHintSize = 64;  // canvas pixels
constexpr int kAttackers = 2;    // enemy soldiers of the scripted attack, the first ones placed

// The scripted attack: the attackers wait at a post in front of their trench, and once released walk
// towards the player until the stopper holds them, out of rifle range of the player's trench.
constexpr float kPostWidth = 2.5f;          // world units
constexpr float kStopperFromTrench = 9.0f;  // world units in front of the player's trench
constexpr float kStopperWidth = 1.0f;
constexpr float kAreaHeight = 6.0f;
constexpr float kAreaCentreY = -0.5f;
constexpr float kCameraAttackFromTrench = 4.0f;  // how far right of the player's trench the camera looks

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return {};
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

GameObject* Marker(Scene& s, const std::string& name, float x) {
    GameObject* g = s.CreateObject(name);
    g->transform()->SetPosition({x, BattlefieldLayout::kCameraY, -10});
    return g;
}

GameObject* Area(Scene& s, const std::string& name, float x, float width) {
    GameObject* g = s.CreateObject(name);
    g->tag = Tags::TrenchEnemy;
    g->transform()->SetPosition({x, kAreaCentreY, 0});
    auto* box = g->AddComponent<BoxCollider2D>();
    box->size = {width, kAreaHeight};
    box->isTrigger = true;
    return g;
}

struct Built {
    std::vector<GameObject*> popUps;
    std::vector<GameObject*> hints;  // one per popup; null where the popup points at nothing
};

// The control a hint names, or null when the level has no such control.
GameObject* PointTarget(Scene& s, const std::string& point) {
    if (point.rfind("buy:", 0) == 0) return s.Find(point.substr(4));
    if (point == "funds") return s.Find("FundsPanel");
    return nullptr;
}

Built BuildPopUps(Scene& s, int tutorial) {
    Built b;
    GameObject* canvas = ui::MakeCanvas(s, TutorialObjects::Canvas, kCanvasOrder);
    int lang = LanguageRow(PlayerPrefs::GetInt("language", 0));
    auto popups = TutorialPopups(tutorial);
    for (size_t i = 0; i < popups.size(); ++i) {
        const TutorialPopupDesc& p = popups[i];
        Image* panel = ui::MakeImage(s, canvas->transform(), TutorialObjects::PopUp + std::to_string(i),
                                     "ui/panel", ui::kPanel, false);
        ui::Place(panel->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, kPopUpTop}, {kPopUpWidth, kPopUpHeight});
        const std::string& text = p.text[size_t(lang)].empty() ? p.text[0] : p.text[size_t(lang)];
        Text* t = ui::MakeText(s, panel->transform(), TutorialObjects::PopUpText, text, kPopUpFontSize);
        ui::Fill(t->gameObject());
        panel->gameObject()->SetActive(false);
        b.popUps.push_back(panel->gameObject());

        GameObject* hint = nullptr;
        if (!p.point.empty()) {
            Image* arrow = ui::MakeImage(s, canvas->transform(), "Hint" + std::to_string(i), "marker/arrow",
                                         Color::white(), false);
            arrow->preserveAspect = true;
            ui::Place(arrow->gameObject(), {0, 0}, {0.5f, 0}, {0, 0}, {kHintSize, kHintSize});
            auto* hp = arrow->gameObject()->AddComponent<HintPointer>();
            hp->target = PointTarget(s, p.point);
            hp->below = p.point == "funds";
            if (hp->below) arrow->transform()->SetLocalRotation(180);
            hint = arrow->gameObject();
        }
        b.hints.push_back(hint);
    }
    return b;
}

void Listen(Scene& s, const std::string& button, std::function<void()> fn) {
    GameObject* g = s.Find(button);
    if (Button* b = g ? g->GetComponent<Button>() : nullptr) b->AddListener(std::move(fn));
}

float FirstTrenchX(const LevelDesc& level, TrenchOwner owner, float fallback) {
    for (const TrenchDesc& t : level.trenches)
        if (t.owner == owner) return t.x;
    return fallback;
}

void BuildFirst(Scene& s, const LevelDesc& level, Built& b) {
    GameObject* g = s.CreateObject(TutorialObjects::Manager);
    auto* tm = g->AddComponent<TutorialManager>();
    for (GameObject* p : b.popUps) tm->popUps.push_back(p);
    auto hint = [&](size_t step) { return step < b.hints.size() ? b.hints[step] : nullptr; };
    tm->PopUp02ClickAnimation = hint(1);
    tm->PopUp04MoneyPointerAnimation = hint(3);
    tm->PopUp08ClickAnimation = hint(7);
    tm->PopUpPointerAnimation02 = hint(10);
    tm->PopUp11PointerAnimation = hint(15);
    tm->PopUp16PointerIcon = hint(18);

    const float own = FirstTrenchX(level, TrenchOwner::Player, -3);
    const float enemy = FirstTrenchX(level, TrenchOwner::Enemy, own + 18);
    float post = enemy - kPostWidth;
    for (const EnemyPlacement& e : level.enemies) {
        post = e.x;
        break;
    }
    tm->cameraStartPos = Marker(s, "TutorialCameraStart", own);
    tm->cameraEndPos = Marker(s, "TutorialCameraEnd", post);
    tm->cameraSoldierAttackPos = Marker(s, "TutorialCameraAttack", own + kCameraAttackFromTrench);
    tm->enemySoldierAttack = Area(s, "EnemySoldierAttack", post, kPostWidth);
    tm->enemySoldierStopper = Area(s, "EnemySoldierStopper", own + kStopperFromTrench, kStopperWidth);

    // The attackers are the first enemies the level places.
    int n = 0;
    for (EnemyMovement* m : s.FindObjectsOfType<EnemyMovement>()) {
        if (n++ >= kAttackers) break;
        m->gameObject()->AddComponent<TutorialEnemy>();
    }

    Ref<TutorialManager> ref(tm);
    for (const BuyButtonDesc& bd : level.buttons)
        if (bd.includeUnit && bd.kind <= kTank)
            Listen(s, bd.name, [ref] {
                if (ref) ref->OnClick();
            });
}

void BuildSecond(Scene& s, const LevelDesc&, Built& b) {
    GameObject* g = s.CreateObject(TutorialObjects::Manager);
    auto* tm = g->AddComponent<TutorialManager02>();
    for (GameObject* p : b.popUps) tm->popUps.push_back(p);
    auto hint = [&](size_t step) { return step < b.hints.size() ? b.hints[step] : nullptr; };
    tm->ClickAttackMenuIcon = hint(4);
    tm->ClickAttackMenuAssaultUnitIcon = hint(6);
    Ref<TutorialManager02> ref(tm);
    Listen(s, "Assault", [ref] {
        if (ref) ref->OnClickAssaultButton();
    });
    Listen(s, "Rifleman", [ref] {
        if (ref) ref->OnClickRiflemanButton();
    });
}
}  // namespace

std::vector<TutorialPopupDesc> TutorialPopups(int tutorial) {
    std::vector<TutorialPopupDesc> out;
    std::string path = DataDirectory() + "/tutorials.json";
    nlohmann::json root = nlohmann::json::parse(ReadFile(path), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Warn("{}: no tutorial popups", path);
        return out;
    }
    auto all = root.find("tutorials");
    if (all == root.end() || !all->is_object()) return out;
    auto steps = all->find(std::to_string(tutorial));
    if (steps == all->end() || !steps->is_array()) return out;
    for (const auto& step : *steps) {
        TutorialPopupDesc d;
        d.text.assign(kLanguageCount, "");
        if (step.is_object()) {
            if (auto p = step.find("point"); p != step.end() && p->is_string())
                d.point = p->get<std::string>();
            for (int l = 0; l < kLanguageCount; ++l)
                if (auto t = step.find(kLanguages[l]); t != step.end() && t->is_string())
                    d.text[size_t(l)] = t->get<std::string>();
        }
        // A step keeps its place even when its entry is damaged, so the step numbers stay right.
        out.push_back(std::move(d));
    }
    return out;
}

void BuildTutorial(Scene& s, const LevelDesc& level) {
    if (level.tutorial != 1 && level.tutorial != 2) return;
    Built b = BuildPopUps(s, level.tutorial);
    if (level.tutorial == 1)
        BuildFirst(s, level, b);
    else
        BuildSecond(s, level, b);
}
