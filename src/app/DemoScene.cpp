// The engine demonstration scene: one object walks right and wraps around; a trigger gate counts how
// often it is entered and shows the count in a label.
#include "app/DemoScene.h"

#include <string>

#include "platform/Camera.h"
#include "platform/Physics2D.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace {
// Builds a small scene in code and hands its builder to the scene manager under kEngineDemoScene.
// Build creates the objects and links them; from then on DemoWalker moves its own object in
// Update, and DemoGate reacts when a collider enters its trigger. The two share no state: they
// meet only through their colliders, and the count reaches the screen through the gate's reference
// to the label.
constexpr float kWalkSpeed = 3.0f;  // world units per second
constexpr float kWrapX = 7.0f;      // world units from the centre

class DemoWalker : public Behaviour<DemoWalker> {
public:
    void Update() override {
        Vector3 p = transform()->position();
        p.x += kWalkSpeed * Time::deltaTime();
        // Restarts at exactly -7 and drops the overshoot, so 7.02 becomes -7, not -6.98. Both ends
        // lie far from the gate at x 0, so the jump itself causes no entry.
        if (p.x > kWrapX) p.x = -kWrapX;
        transform()->SetPosition(p);
    }
};

class DemoGate : public Behaviour<DemoGate> {
public:
    int entries = 0;
    Ref<Text> label;
    void Start() override { Show(); }
    void OnTriggerEnter2D(Collider2D*) override {
        ++entries;
        Show();
    }
    void Show() {
        // Without a label the count still goes up; only the display is skipped.
        if (label) label->text = "Entries: " + std::to_string(entries);
    }
};

void Build(Scene& s) {
    GameObject* cam = s.CreateObject("Main Camera");
    cam->AddComponent<Camera>()->orthographicSize = 4;

    GameObject* ground = s.CreateObject("Ground");
    ground->transform()->SetPosition({0, -2.2f, 0});
    auto* gr = ground->AddComponent<SpriteRenderer>();
    gr->sprite = SpriteNamed("ground/grass");
    gr->drawMode = SpriteRenderer::DrawMode::Tiled;
    gr->size = {16, 1.6f};

    GameObject* walker = s.CreateObject("Walker");
    walker->tag = "Player";
    walker->layer = 9;
    // Same height as the ground object: soldier sprites have their pivot between the feet and
    // ground sprites on the surface line, so the walker stands on the grass.
    walker->transform()->SetPosition({-6, -2.2f, 0});
    auto* sr = walker->AddComponent<SpriteRenderer>();
    sr->sprite = SpriteNamed("soldier/british/rifleman/run/0");
    sr->sortingOrder = 10;
    // Kinematic, so DemoWalker alone decides the position and gravity does not pull the walker
    // down.
    walker->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    auto* wc = walker->AddComponent<BoxCollider2D>();
    wc->size = {0.6f, 1.2f};
    // Lifts the box by half its height, so it spans the body from the feet up: y -2.2 to -1.0,
    // inside the gate's -2.5 to 0.5.
    wc->offset = {0, 0.6f};
    walker->AddComponent<DemoWalker>();

    GameObject* gate = s.CreateObject("Gate");
    gate->transform()->SetPosition({0, -1, 0});
    auto* gc = gate->AddComponent<BoxCollider2D>();
    gc->size = {0.5f, 3};
    auto* gs = gate->AddComponent<SpriteRenderer>();
    gs->sprite = SpriteNamed("ui/white");
    gs->color = {0.9f, 0.8f, 0.2f, 0.35f};
    gs->drawMode = SpriteRenderer::DrawMode::Tiled;
    gs->size = {0.5f, 3};
    auto* counter = gate->AddComponent<DemoGate>();

    GameObject* canvas = s.CreateUIObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto* crt = static_cast<RectTransform*>(canvas->transform());
    crt->anchorMin = {0, 0};
    crt->anchorMax = {1, 1};
    crt->sizeDelta = {0, 0};
    GameObject* label = s.CreateUIObject("EntriesLabel", canvas->transform());
    auto* lrt = static_cast<RectTransform*>(label->transform());
    lrt->anchorMin = lrt->anchorMax = {0.5f, 1};
    lrt->pivot = {0.5f, 1};
    // Anchor and pivot are both at the top centre, so this hangs the label 30 units below the
    // canvas's top edge.
    lrt->anchoredPosition = {0, -30};
    lrt->sizeDelta = {600, 80};
    auto* text = label->AddComponent<Text>();
    text->fontSize = 48;
    text->outline = true;
    // Linked last because the text does not exist when the gate is made.
    counter->label = text;
}
}  // namespace

void RegisterEngineDemoScene() {
    SceneManager::Register(kEngineDemoScene, "EngineDemo", Build);
}
