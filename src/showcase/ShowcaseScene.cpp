// The showcase: pages built from engine components only, so looking at it also checks that the engine draws.
#include "showcase/ShowcaseScene.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "art/Art.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace {
// The camera in BuildShowcase and Builder::World both divide by this number. 720 pixels become 24
// world units and 1280 become about 42.7, so world sprites and canvas widgets placed at the same x
// and y meet on screen.
constexpr float kPixelsPerUnit = 30;  // the art's own: at scale 1 one sprite pixel is one screen pixel
constexpr float kScreenW = 1280, kScreenH = 720;
constexpr float kHeaderH = 44;  // canvas pixels
constexpr float kContentTop = kScreenH - kHeaderH;
constexpr float kGroundY = 84;  // canvas pixels: the battle vignette's ground line
constexpr float kVignetteScale = 2;

const Color kBackdrop{0.47f, 0.50f, 0.52f, 1};
const Color kPanel{0.20f, 0.21f, 0.22f, 0.92f};
const Color kHeader{0.11f, 0.12f, 0.13f, 1};
const Color kMissing{1, 0, 1, 0.6f};  // where a sprite the art library does not have yet would be

// The armies in the art library's order, read from its animation sets.
const std::vector<std::string>& Armies() {
    // Built once, on the first call. For "soldier/british/rifleman" the second slash is at index
    // 15, so seven characters from index 8 give "british". An army appears once per soldier kind
    // in the list of sets, so repeats are dropped and the first-seen order stays.
    static const std::vector<std::string> armies = [] {
        std::vector<std::string> out;
        for (const std::string& set : art::AllAnimationSets()) {
            if (set.rfind("soldier/", 0) != 0) continue;
            std::string a = set.substr(8, set.find('/', 8) - 8);
            if (std::find(out.begin(), out.end(), a) == out.end()) out.push_back(a);
        }
        return out;
    }();
    return armies;
}

// Plays the particle systems below its object: on a timer, or when an animation event calls Fire.
class ShowcaseBurst : public Behaviour<ShowcaseBurst> {
public:
    float period = 0;  // seconds; 0: only by animation event
    float delay = 0;
    // Both numbers are read here once, so a change to period or delay after Start has no effect on
    // a running timer. With period 0 nothing is scheduled and Fire waits for an animation event.
    void Start() override {
        if (period > 0) InvokeRepeating(&ShowcaseBurst::Fire, delay, period);
    }
    // The children are looked up at every shot, so particle systems added after this component are
    // found too.
    void Fire() {
        for (auto* ps : GetComponentsInChildren<ParticleSystem>()) ps->Play();
    }
};
// The name must stay the same as the one Builder::Clip writes into its events, otherwise the shoot
// clips have no Fire to call. The binding runs as this constant is initialised, before any page is
// built.
const bool kFireBound = AnimationEvents::Bind("ShowcaseFire", &ShowcaseBurst::Fire);

// Sweeps an image's fill back and forth (bars) or round and round (cooldowns).
class ShowcaseFill : public Behaviour<ShowcaseFill> {
public:
    float period = 3;  // seconds
    bool sweep = false;
    void Update() override {
        auto* img = GetComponent<Image>();
        if (!img) return;
        float t = Time::time() / period;
        // A sweep keeps the fraction of t, so it climbs from 0 to 1 and jumps back once per
        // period. Otherwise the fill goes up and down within one period: with period 4 it is 0.5
        // after one second, 1 after two and 0.5 again after three. Period must not be 0.
        img->fillAmount = sweep ? t - std::floor(t) : Mathf::PingPong(t * 2, 1);
    }
};

// Opens its dropdown whenever the page shows, so the list (a canvas of its own) is on screen too.
class ShowcaseOpenDropdown : public Behaviour<ShowcaseOpenDropdown> {
public:
    void Update() override {
        // opened_ limits this to one opening per showing of the page. Without it, a list closed by
        // the user would spring open again on the next frame.
        if (auto* d = GetComponent<Dropdown>(); d && !d->expanded() && !opened_) {
            d->Show();
            opened_ = true;
        }
    }
    // Leaving the page deactivates its objects, which brings the call here; clearing the flag lets
    // Update open the list again when the page returns.
    void OnDisable() override { opened_ = false; }

private:
    bool opened_ = false;
};

std::string Capitalised(std::string s) {
    // Only a plain ASCII lower-case first letter changes; an empty string or another first
    // character passes through as it is.
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = char(s[0] - 'a' + 'A');
    return s;
}

std::string ArmyTitle(const std::string& id) {
    if (id == "redarmy") return "Red Army";
    if (id == "whitearmy") return "White Army";
    return Capitalised(id);
}

bool StartsWith(const std::string& s, const std::string& p) {
    // When s is shorter than p, compare looks only at what s has and reports a difference, so
    // short names need no length check.
    return s.compare(0, p.size(), p) == 0;
}

// Holds the state the page functions share. canvas and pager must be set before the first
// BeginPage, and BeginPage must run before any helper that falls back on world or ui, because
// those two always point at the page begun last.
struct Builder {
    explicit Builder(Scene& scene) : s(scene) {}
    Scene& s;
    Transform* canvas = nullptr;
    Transform* world = nullptr;  // the page being built
    Transform* ui = nullptr;
    ShowcasePager* pager = nullptr;
    // Clips already made, keyed by set, clip name and event frame, such as
    // "soldier/british/rifleman/shoot#1". Figures with the same key share one clip.
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips;

    // Screen point (bottom-left origin) to world, for a camera of 30 pixels per unit at the origin.
    static Vector3 World(float x, float y) {
        // The screen's centre (640, 360) becomes the world origin, and the top right corner (1280,
        // 720) becomes about (21.3, 12).
        return {(x - kScreenW / 2) / kPixelsPerUnit, (y - kScreenH / 2) / kPixelsPerUnit, 0};
    }

    // A page has two halves, a world object for sprites and particles and a UI object under the
    // canvas. Both are recorded together in the pager, which switches them on and off as a pair.
    void BeginPage(const std::string& title) {
        GameObject* w = s.CreateObject("Page " + title);
        GameObject* u = s.CreateUIObject("Page UI " + title, canvas);
        auto* rt = static_cast<RectTransform*>(u->transform());
        // Anchored to all four corners with no size difference, the page covers the canvas
        // exactly, so its children can use canvas pixels from the bottom left.
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        world = w->transform();
        ui = u->transform();
        pager->pages.push_back({title, w, u});
    }

    // x and y give the lower left corner, measured from the parent's lower left corner, because
    // anchors and pivot are all at (0, 0). A null parent means the UI half of the current page.
    RectTransform* Rect(Transform* parent, float x, float y, float w, float h,
                        const std::string& name = "Rect") {
        GameObject* g = s.CreateUIObject(name, parent ? parent : ui);
        auto* rt = static_cast<RectTransform*>(g->transform());
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = {x, y};
        rt->sizeDelta = {w, h};
        return rt;
    }
    // Fills its parent's rectangle, less a margin.
    RectTransform* Fill(Transform* parent, float margin, const std::string& name) {
        GameObject* g = s.CreateUIObject(name, parent);
        auto* rt = static_cast<RectTransform*>(g->transform());
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        // With stretched anchors the size is the parent's plus sizeDelta, so the margin counts
        // twice: a margin of 8 in a 318 by 42 field leaves 302 by 26.
        rt->sizeDelta = {-2 * margin, -2 * margin};
        return rt;
    }
    Text* Label(Transform* parent, const std::string& text, float x, float y, float w, float h, int size,
                TextAnchor a = TextAnchor::MiddleCenter, Color c = Color::white(), bool outline = true) {
        auto* t = Rect(parent, x, y, w, h, "Label")->gameObject()->AddComponent<Text>();
        t->text = text;
        t->fontSize = size;
        t->alignment = a;
        t->color = c;
        t->outline = outline;
        return t;
    }
    Image* Box(Transform* parent, float x, float y, float w, float h, Color c, Sprite sp = nullptr,
               Image::Type type = Image::Type::Simple) {
        auto* img = Rect(parent, x, y, w, h, "Box")->gameObject()->AddComponent<Image>();
        img->color = c;
        img->sprite = sp;
        img->type = type;
        // Boxes are decoration; they must not take clicks meant for a button or field beneath
        // them.
        img->raycastTarget = false;
        return img;
    }

    // A world sprite whose pivot sits at screen point (x, y); a magenta box marks a sprite not drawn yet.
    SpriteRenderer* SpriteAt(const std::string& name, float x, float y, Vector2 scale = {1, 1}, int order = 0,
                             Transform* parent = nullptr) {
        GameObject* g = s.CreateObject(name, parent ? parent : world);
        g->transform()->SetPosition(World(x, y));
        g->transform()->SetLocalScale({scale.x, scale.y, 1});
        auto* sr = g->AddComponent<SpriteRenderer>();
        sr->sprite = SpriteNamed(name);
        sr->sortingOrder = order;
        // The marker goes into the UI half of the page, 32 pixels square and centred on x. The
        // renderer is returned even when its sprite is null, so callers can set its draw mode
        // without a test, unlike with Animated.
        if (!sr->sprite) Box(ui, x - 16, y, 32, 32, kMissing);
        return sr;
    }

    std::shared_ptr<const AnimationClip> Clip(const std::string& set, const std::string& name,
                                              int eventFrame) {
        // The event frame is part of the key because the event is stored in the shared clip.
        // Without it the plain riflemen of the "Shoot" page and the firing ones of the vignette
        // would get the same clip, with or without the event for both.
        std::string key = set + "/" + name + "#" + std::to_string(eventFrame);
        if (auto it = clips.find(key); it != clips.end()) return it->second;
        std::shared_ptr<AnimationClip> clip;
        for (const art::ClipDef& cd : art::AnimationSet(set)) {
            if (cd.name != name) continue;
            clip = std::make_shared<AnimationClip>();
            clip->name = cd.name;
            clip->fps = cd.fps;
            clip->loop = cd.loop;
            for (const std::string& f : cd.frames) clip->frames.push_back(SpriteNamed(f));
            // The default of -1 adds no event; only the vignette's shooters ask for one.
            if (eventFrame >= 0) clip->events.push_back({eventFrame, "ShowcaseFire"});
        }
        // A clip that was not found is stored as null as well, so the set is searched only once
        // for it.
        clips[key] = clip;
        return clip;
    }

    // An animated figure standing at screen point (x, y), playing one clip of its set.
    SpriteRenderer* Animated(const std::string& set, const std::string& clipName, float x, float y,
                             Vector2 scale, int order = 0, int eventFrame = -1) {
        auto clip = Clip(set, clipName, eventFrame);
        // A missing clip, an empty one or one whose first frame has no sprite gives a magenta box
        // and a null result, so a caller that uses the result must test it. Later frames are not
        // checked.
        if (!clip || clip->frames.empty() || !clip->frames[0]) {
            Box(ui, x - 16, y, 32, 40, kMissing);
            return nullptr;
        }
        GameObject* g = s.CreateObject(set + "/" + clipName, world);
        g->transform()->SetPosition(World(x, y));
        g->transform()->SetLocalScale({scale.x, scale.y, 1});
        auto* sr = g->AddComponent<SpriteRenderer>();
        // The first frame is set by hand so that the figure has a picture from the start, whatever
        // the Animator does first.
        sr->sprite = clip->frames[0];
        sr->sortingOrder = order;
        auto* anim = g->AddComponent<Animator>();
        anim->clips.push_back(clip);
        anim->defaultClip = clip->name;
        return sr;
    }

    // zoom: how much closer than in battle the effect is seen; every length and speed grows alike, so the
    // motion keeps its look.
    ParticleSystem* Particles(ParticleSystem::Preset p, Transform* parent, Vector3 local, float zoom = 1) {
        GameObject* g = s.CreateObject("Particles", parent);
        g->transform()->SetLocalPosition(local);
        auto* ps = g->AddComponent<ParticleSystem>();
        ParticleSystem::ApplyPreset(*ps, p);
        // The scaling comes after the preset because it multiplies the preset's own values.
        // Lifetime stays as it is: at zoom 3 a particle covers three times the distance in the
        // same time, and three times the gravity bends its path in proportion.
        ps->size *= zoom;
        ps->speed *= zoom;
        ps->gravity *= zoom;
        ps->area = ps->area * zoom;
        return ps;
    }

    Button* MakeButton(Transform* parent, const std::string& label, float x, float y, float w, float h,
                       Sprite sprite, bool interactable = true) {
        RectTransform* rt = Rect(parent, x, y, w, h, "Button " + label);
        auto* img = rt->gameObject()->AddComponent<Image>();
        img->sprite = sprite;
        img->type = Image::Type::Sliced;
        auto* b = rt->gameObject()->AddComponent<Button>();
        b->targetGraphic = img;
        b->interactable = interactable;
        // The caption is a child stretched over the whole button, so it needs no position of its
        // own and follows the button's size.
        auto* t = Fill(rt, 0, "Text")->gameObject()->AddComponent<Text>();
        t->text = label;
        t->fontSize = 20;
        t->color = {0.1f, 0.08f, 0.06f, 1};
        return b;
    }

    // A static sprite fitted into a cell (whole-number enlargement for small pixel art), label below.
    void Thumbnail(const std::string& name, float x, float y, float w, float h, const std::string& label,
                   float maxScale = 3) {
        float labelH = label.empty() ? 0 : 16;
        // The width test also keeps the division below from meeting a zero; a sprite without a
        // usable image falls to the magenta box.
        if (const SpriteData* d = SpriteNamed(name); d && d->image && d->image->w > 0) {
            float iw = float(d->image->w), ih = float(d->image->h);
            // The smallest of the three limits wins, with 2 pixels kept free on each side. A 32 by
            // 40 image in a labelled 110 by 88 cell with maxScale 2 gets min(3.3, 1.7, 2) = 1.7,
            // which the next line cuts to 1. Scales under 1 stay fractional, so large art still
            // shrinks to fit.
            float sc = std::min({(w - 4) / iw, (h - labelH - 4) / ih, maxScale});
            if (sc >= 1) sc = std::floor(sc);
            float cx = x + w / 2, cy = y + labelH + (h - labelH) / 2;
            // SpriteAt places the pivot, but the cell wants the image's middle at (cx, cy), so the
            // pivot's distance from the middle is taken off. A 40 pixel high image at scale 2 with
            // its pivot at the bottom edge is placed 40 pixels below cy.
            SpriteAt(name, cx - (0.5f - d->pivotX) * iw * sc, cy - (0.5f - d->pivotY) * ih * sc, {sc, sc});
        } else {
            Box(ui, x + w / 2 - 16, y + labelH + 4, 32, 32, kMissing);
        }
        if (!label.empty()) Label(ui, label, x - 4, y, w + 8, labelH, 12);
    }
};

void BuildHeader(Builder& b, ShowcasePager& pager) {
    // The header's parts hang from the canvas instead of a page, so they stay visible while
    // ShowcasePager::Show switches pages.
    b.Box(b.canvas, 0, kContentTop, kScreenW, kHeaderH, kHeader);
    b.Label(b.canvas, "FIRESTEP  ·  engine showcase", 16, kContentTop, 400, kHeaderH, 22,
            TextAnchor::MiddleLeft);
    // Starts empty; ShowcasePager::Show writes the page number and title into it.
    pager.caption = b.Label(b.canvas, "", 380, kContentTop, 620, kHeaderH, 20);
    Sprite button = SpriteNamed("ui/button");
    // The button handlers keep this reference and test it on each click, so a click does nothing
    // once it is empty.
    Ref<ShowcasePager> self(&pager);
    b.MakeButton(b.canvas, "<", 1040, kContentTop + 6, 60, 32, button)->AddListener([self] {
        if (self) self->Previous();
    });
    b.MakeButton(b.canvas, ">", 1108, kContentTop + 6, 60, 32, button)->AddListener([self] {
        if (self) self->Next();
    });
    b.MakeButton(b.canvas, "||", 1176, kContentTop + 6, 60, 32, button)->AddListener([self] {
        // Pausing keeps the time already counted for the page, so switching back on continues from
        // there unless the page changed in between.
        if (self) self->autoAdvance = !self->autoAdvance;
    });
}

void BuildVignette(Builder& b) {
    const float s = kVignetteScale;
    // Sky, far hills, ground: the grass front.
    b.SpriteAt("sky/grass", kScreenW / 2, (kGroundY + 330) / 2, {kScreenW / 4, (330 - kGroundY) / 256}, -30);
    SpriteRenderer* hills = b.SpriteAt("background/grass", kScreenW / 2, kGroundY, {s, s}, -25);
    hills->drawMode = SpriteRenderer::DrawMode::Tiled;
    // The size is in local units before scaling. 1280 / (30 * 2) + 1 is about 22.3 units, which at
    // scale 2 covers 1340 pixels: the screen's width and 60 to spare. The height of 96 / 30 units
    // shows as 192 pixels.
    hills->size = {kScreenW / (kPixelsPerUnit * s) + 1, 96 / kPixelsPerUnit};
    SpriteRenderer* ground = b.SpriteAt("ground/grass", kScreenW / 2, kGroundY, {s, s}, -10);
    ground->drawMode = SpriteRenderer::DrawMode::Tiled;
    ground->size = {kScreenW / (kPixelsPerUnit * s) + 1, 48 / kPixelsPerUnit};

    // The last argument decides what covers what: sky -30, hills -25, ground -10, flags -6, trench
    // -5, crater -4, wreck 0, corpse 1, wire 2, and the soldiers from 5 up.
    b.SpriteAt("trench/grass", 300, kGroundY, {s, s}, -5);
    b.SpriteAt("wire", 600, kGroundY, {s, s}, 2);
    b.SpriteAt("crater/2", 700, kGroundY, {s, s}, -4);
    b.SpriteAt("corpse/german/dead", 680, kGroundY - 4, {s, s}, 1);
    // A negative x scale mirrors the wreck and everything attached to it. The fire's local (0.3,
    // 0.9) therefore lies 0.3 * 2 * 30 = 18 pixels to the left of the wreck's pivot and 54 above
    // it.
    SpriteRenderer* wreck = b.SpriteAt("tank/german/wreck", 800, kGroundY - 6, {-s, s}, 0);
    auto* fire = b.Particles(ParticleSystem::Preset::Fire, wreck->transform(), {0.3f, 0.9f, 0}, s);
    fire->playOnAwake = true;
    auto* smoke = b.Particles(ParticleSystem::Preset::Smoke, wreck->transform(), {0.3f, 1.2f, 0}, s);
    // Looping is switched on here so that the wreck goes on smoking; the soldiers' puffs below use
    // the same preset as short bursts.
    smoke->loop = true;
    smoke->playOnAwake = true;
    b.SpriteAt("flag/british", 64, kGroundY + 150, {s, s}, -6);
    b.SpriteAt("flag/german", kScreenW - 64, kGroundY + 150, {s, s}, -6);

    // Two lines of riflemen trading fire: each shot is an animation event that plays the muzzle flash and
    // a puff of smoke at the muzzle (children of the soldier, so a mirrored soldier fires to the left).
    struct Shooter {
        const char* set;
        float x, y;
        bool facingLeft;
    };
    const Shooter shooters[] = {
        {"soldier/british/rifleman", 225, kGroundY - 30, false},
        {"soldier/british/machinegunner", 300, kGroundY - 24, false},
        {"soldier/british/sniper", 375, kGroundY - 30, false},
        {"soldier/german/rifleman", 930, kGroundY - 2, true},
        {"soldier/german/machinegunner", 1030, kGroundY - 2, true},
        {"soldier/german/rifleman", 1130, kGroundY - 2, true},
    };
    int n = 0;
    for (const Shooter& sh : shooters) {
        // Each soldier gets a higher sorting order than the one before, so overlapping figures
        // have a fixed order and all stand in front of the scenery. A soldier whose clip is
        // missing is skipped and does not use up a number.
        SpriteRenderer* sr =
            b.Animated(sh.set, "shoot", sh.x, sh.y, {sh.facingLeft ? -s : s, s}, 5 + n, /*eventFrame=*/1);
        if (!sr) continue;
        // The speeds run 0.8, 0.9, 1.0 and repeat, so the three men of a line drift apart instead
        // of firing in step.
        sr->GetComponent<Animator>()->speed = 0.8f + 0.1f * float(n % 3);
        // Its period stays 0, so there is no timer: the clip's event calls Fire, which plays the
        // flash and the puff attached below.
        sr->gameObject()->AddComponent<ShowcaseBurst>();
        AnimationEvents::CheckEvents(*sr->gameObject());
        // At scale 2 this is 57 pixels ahead of the feet and 54 above them.
        Vector3 muzzle{0.95f, 0.9f, 0};  // local units from the feet: the rifle's muzzle
        b.Particles(ParticleSystem::Preset::MuzzleFlash, sr->transform(), muzzle, s);
        auto* puff = b.Particles(ParticleSystem::Preset::Smoke, sr->transform(), muzzle, s);
        // Each Play gives three particles at once and no steady stream, so a shot leaves a single
        // puff.
        puff->burst = 3;
        puff->rate = 0;
        ++n;
    }
    b.Label(
        b.ui,
        "Battle vignette: Animator clips; animation events fire the muzzle flashes and smoke; tiled terrain",
        620, 304, 650, 22, 14, TextAnchor::MiddleRight);
}

void BuildWidgets(Builder& b) {
    // The widgets below are children of this panel and are placed from its lower left corner:
    // "Attack" at (16, 236) appears at canvas point (32, 576).
    RectTransform* panel = b.Rect(b.ui, 16, 340, 608, 330, "Widgets");
    auto* bg = panel->gameObject()->AddComponent<Image>();
    bg->sprite = SpriteNamed("ui/panel");
    bg->type = Image::Type::Sliced;
    bg->color = {0.9f, 0.9f, 0.9f, 1};
    b.Label(panel, "Widgets", 16, 290, 300, 32, 22, TextAnchor::MiddleLeft);

    b.MakeButton(panel, "Attack", 16, 236, 180, 46, SpriteNamed("ui/button"));
    b.MakeButton(panel, "Pressed", 212, 236, 180, 46, SpriteNamed("ui/button_pressed"));
    b.MakeButton(panel, "Locked", 408, 236, 180, 46, SpriteNamed("ui/button"), /*interactable=*/false);

    b.Label(panel, "Horizontal fill", 16, 196, 200, 28, 16, TextAnchor::MiddleLeft);
    b.Box(panel, 180, 198, 408, 26, {0.1f, 0.1f, 0.1f, 1});
    // Lies 2 pixels inside the dark trough on every side: 180 + 2 for the left edge and 408 - 4
    // for the width.
    Image* bar = b.Box(panel, 182, 200, 404, 22, {0.75f, 0.18f, 0.12f, 1});
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->gameObject()->AddComponent<ShowcaseFill>()->period = 4;

    Image* radial = b.Box(panel, 16, 60, 110, 110, {0.95f, 0.78f, 0.25f, 1}, SpriteNamed("ui/circle"));
    radial->type = Image::Type::Filled;
    radial->fillMethod = Image::FillMethod::Radial360;
    radial->fillOrigin = 2;
    radial->gameObject()->AddComponent<ShowcaseFill>()->sweep = true;
    b.Box(panel, 140, 60, 110, 110, Color::white(), SpriteNamed("ui/buy/rifleman"));
    // Covers the same rectangle as the portrait and is created after it. ShowcaseFill then runs
    // this half-transparent black round the picture every 2.5 seconds.
    Image* cooldown = b.Box(panel, 140, 60, 110, 110, {0, 0, 0, 0.55f});
    cooldown->type = Image::Type::Filled;
    cooldown->fillMethod = Image::FillMethod::Radial360;
    cooldown->fillOrigin = 2;
    cooldown->fillClockwise = false;
    auto* cd = cooldown->gameObject()->AddComponent<ShowcaseFill>();
    cd->sweep = true;
    cd->period = 2.5f;
    b.Label(panel, "Radial fills", 16, 30, 234, 24, 15);

    // An input field with the focus (caret) and a dropdown with its list open.
    b.Label(panel, "Input field", 270, 166, 150, 24, 15, TextAnchor::MiddleLeft);
    RectTransform* field = b.Rect(panel, 270, 124, 318, 42, "Input Field");
    field->gameObject()->AddComponent<Image>()->color = {0.96f, 0.94f, 0.88f, 1};
    auto* input = field->gameObject()->AddComponent<InputField>();
    // The typed text and the placeholder fill the same inner rectangle, so both begin at the same
    // spot in the field.
    RectTransform* tr = b.Fill(field, 8, "Text");
    auto* text = tr->gameObject()->AddComponent<Text>();
    text->fontSize = 22;
    text->alignment = TextAnchor::MiddleLeft;
    text->color = {0.1f, 0.1f, 0.1f, 1};
    RectTransform* pr = b.Fill(field, 8, "Placeholder");
    auto* ph = pr->gameObject()->AddComponent<Text>();
    ph->text = "Commander's name";
    ph->fontSize = 22;
    ph->alignment = TextAnchor::MiddleLeft;
    ph->color = {0.5f, 0.5f, 0.5f, 1};
    // The field gets its text components and its limit before any text is set.
    input->textComponent = text;
    input->placeholder = ph;
    input->characterLimit = 16;
    input->SetText("Foch");
    input->ActivateInputField();

    b.Label(panel, "Dropdown", 270, 88, 150, 24, 15, TextAnchor::MiddleLeft);
    RectTransform* dd = b.Rect(panel, 270, 46, 318, 42, "Dropdown");
    dd->gameObject()->AddComponent<Image>()->color = {0.96f, 0.94f, 0.88f, 1};
    auto* drop = dd->gameObject()->AddComponent<Dropdown>();
    drop->options = {"Mud (Western Front)", "Grass (Eastern Front)", "Snow (Carpathians)", "Desert (Sinai)"};
    RectTransform* cap = b.Fill(dd, 8, "Label");
    auto* capText = cap->gameObject()->AddComponent<Text>();
    capText->fontSize = 20;
    capText->alignment = TextAnchor::MiddleLeft;
    capText->color = {0.1f, 0.1f, 0.1f, 1};
    drop->captionText = capText;
    // The arrow is only a label at the right end of the box, ending 8 pixels short of its 318
    // pixel width; the Dropdown does not use it.
    b.Label(dd, "v", 280, 0, 30, 42, 20, TextAnchor::MiddleCenter, {0.1f, 0.1f, 0.1f, 1}, false);
    // Opens the list each time the page is shown, as Show alone knows nothing of dropdowns.
    dd->gameObject()->AddComponent<ShowcaseOpenDropdown>();
}

void BuildTexts(Builder& b) {
    RectTransform* panel = b.Rect(b.ui, 640, 340, 624, 330, "Texts");
    panel->gameObject()->AddComponent<Image>()->color = kPanel;
    b.Label(panel, "Text in the five languages", 16, 290, 500, 32, 22, TextAnchor::MiddleLeft);
    // Between them the lines need accented Latin letters, inverted punctuation, Cyrillic and
    // Chinese, so a gap in the font shows up here.
    const char* lines[] = {
        "English: Hold the line! Reinforcements arrive at dawn.",
        "Русский: Держать оборону! Подкрепление на рассвете.",
        "Français : Tenez la ligne ! Les renforts arrivent à l'aube.",
        "Español: ¿Resistirán? ¡Sí! Los refuerzos llegan mañana.",
        "中文：坚守阵地！援军将在黎明到达。",
    };
    float y = 250;
    // The baselines of the boxes go 250, 214, 178, 142, 106, which leaves the last line just above
    // the gold label, whose top is at 104.
    for (const char* l : lines) {
        b.Label(panel, l, 16, y, 592, 32, 21, TextAnchor::MiddleLeft, Color::white(), false);
        y -= 36;
    }
    b.Label(panel, "Outlined, gold, centred", 16, 64, 290, 40, 24, TextAnchor::MiddleCenter,
            {0.98f, 0.8f, 0.3f, 1});
    RectTransform* wrapBox = b.Rect(panel, 320, 12, 288, 92, "Wrap");
    wrapBox->gameObject()->AddComponent<Image>()->color = {0, 0, 0, 0.35f};
    b.Label(wrapBox, "Long text wraps inside its rectangle, word by word, and 中文也会自动换行。", 6, 0, 276,
            92, 16, TextAnchor::UpperLeft, Color::white(), false);
    b.Label(panel, "Lower right", 16, 8, 290, 40, 16, TextAnchor::LowerRight, {0.7f, 0.9f, 1, 1}, false);
}

// Rows of armies, columns of unit kinds, every figure playing one clip.
void BuildSoldierPage(Builder& b, const std::string& title,
                      const std::vector<std::pair<std::string, std::string>>& cols) {
    b.BeginPage(title);
    const float left = 104, top = kContentTop - 26;
    // The left 104 pixels hold the army names and 8 stay free on the right. Eight columns get
    // (1280 - 104 - 8) / 8 = 146 pixels each.
    float colW = (kScreenW - left - 8) / float(cols.size());
    float rowH = (top - 8) / float(Armies().size());
    for (size_t c = 0; c < cols.size(); ++c) {
        std::string kind = cols[c].first;
        // Turns a pattern into a heading: "soldier/ARMY/rifleman" becomes "soldier//rifleman" and
        // then "rifleman", while "burning/ARMY" loses its last slash and stays "burning". Each
        // pattern must contain "ARMY", since erase throws when find comes back empty-handed.
        kind.erase(kind.find("ARMY"), 4);
        while (!kind.empty() && kind.back() == '/') kind.pop_back();
        kind = kind.substr(kind.rfind('/') + 1);
        // On pages of eight kinds the title already names the clip, so the heading is the kind
        // alone. Pages with fewer columns mix clips and add the clip's name.
        b.Label(b.ui, cols.size() < 8 ? kind + " " + cols[c].second : kind, left + colW * float(c), top, colW,
                24, 15);
    }
    for (size_t r = 0; r < Armies().size(); ++r) {
        // The row's lower edge; the first army stands directly under the headings.
        float y = top - rowH * float(r + 1);
        b.Label(b.ui, ArmyTitle(Armies()[r]), 4, y, left - 8, rowH, 15, TextAnchor::MiddleRight);
        for (size_t c = 0; c < cols.size(); ++c) {
            std::string set = cols[c].first;
            set.replace(set.find("ARMY"), 4, Armies()[r]);
            // The row number is the sorting order, so a tall figure is drawn over the feet of the
            // row above it.
            b.Animated(set, cols[c].second, left + colW * (float(c) + 0.5f), y + 6, {1, 1}, int(r));
        }
    }
}

void BuildMaterielPage(Builder& b) {
    b.BeginPage("Corpses, vehicles, bunkers and flags");
    const float left = 104, top = kContentTop - 26;
    // Each pattern comes with its column's width in pixels. Together they take 1052, which with
    // the 104 on the left ends at 1156 of 1280; a new column has to fit into what remains.
    const std::pair<const char*, float> cols[] = {
        {"corpse/ARMY/dead", 72},    {"corpse/ARMY/gassed", 72}, {"corpse/ARMY/retreat", 72},
        {"corpse/ARMY/charred", 72}, {"flag/ARMY", 60},          {"tank/ARMY", 136},
        {"tank/ARMY/wreck", 136},    {"truck/ARMY", 112},        {"truck/ARMY/wreck", 112},
        {"bunker/ARMY", 104},        {"bunker/ARMY/wreck", 104},
    };
    float rowH = (top - 8) / float(Armies().size());
    float x = left;
    for (auto& [name, w] : cols) {
        std::string n = name;
        n.erase(n.find("ARMY"), 4);
        // "tank/ARMY/wreck" has become "tank//wreck" and now reads "tank wreck"; "tank/ARMY" has
        // become "tank/" and loses its slash on the next line.
        if (auto d = n.find("//"); d != std::string::npos) n.replace(d, 2, " ");
        if (n.back() == '/') n.pop_back();
        if (StartsWith(n, "corpse/")) n = n.substr(7);
        b.Label(b.ui, n, x, top, w, 24, 13);
        x += w;
    }
    for (size_t r = 0; r < Armies().size(); ++r) {
        float y = top - rowH * float(r + 1);
        b.Label(b.ui, ArmyTitle(Armies()[r]), 4, y, left - 8, rowH, 15, TextAnchor::MiddleRight);
        x = left;
        for (auto& [name, w] : cols) {
            std::string n = name;
            n.replace(n.find("ARMY"), 4, Armies()[r]);
            // A largest scale of 1 keeps the art at its own size where it fits, so the vehicles
            // and corpses can be compared; an empty label leaves the whole cell to the picture.
            b.Thumbnail(n, x, y, w, rowH, "", 1);
            x += w;
        }
    }
}

void BuildTerrainPage(Builder& b) {
    b.BeginPage("Terrain of the four fronts, and field works");
    const char* types[] = {"mud", "grass", "snow", "desert"};
    const float top = kContentTop - 8, rowH = 156;
    for (int r = 0; r < 4; ++r) {
        float y = top - rowH * float(r + 1);
        b.Label(b.ui, Capitalised(types[r]), 4, y, 70, rowH, 16, TextAnchor::MiddleRight);
        std::string t = types[r];
        // The sky is a gradient four pixels wide, stretched across the battlefield in play.
        b.SpriteAt("sky/" + t, 105, y + 16 + (rowH - 20) / 2, {10, (rowH - 24) / 256}, 0);
        b.Label(b.ui, "sky", 80, y, 50, 16, 12);
        b.Thumbnail("background/" + t, 134, y, 262, rowH, "background", 1);
        b.Thumbnail("ground/" + t, 400, y, 134, rowH, "ground", 1);
        b.Thumbnail("trench/" + t, 540, y, 134, rowH, "trench", 1);
    }
    // Each front put together as a battle shows it: stretched sky, tiled hills and ground, a trench.
    const float stripX = 700, stripW = kScreenW - stripX - 10, stripH = 82;
    for (int r = 0; r < 4; ++r) {
        std::string t = types[r];
        // The strips stack upward from the bottom, 86 pixels apart, with mud at y 266 and desert
        // at 8. The ground line divides each into 38 pixels of hills and 44 of soil.
        float y0 = 8 + (stripH + 4) * float(3 - r), ground = y0 + 44;
        b.SpriteAt("sky/" + t, stripX + stripW / 2, y0 + stripH / 2, {stripW / 4, stripH / 256}, -30);
        SpriteRenderer* hills = b.SpriteAt("background/" + t, stripX + stripW / 2, ground, {1, 1}, -20);
        hills->drawMode = SpriteRenderer::DrawMode::Tiled;
        hills->size = {stripW / kPixelsPerUnit, (stripH - 44) / kPixelsPerUnit};
        SpriteRenderer* soil = b.SpriteAt("ground/" + t, stripX + stripW / 2, ground, {1, 1}, -10);
        soil->drawMode = SpriteRenderer::DrawMode::Tiled;
        soil->size = {stripW / kPixelsPerUnit, 44 / kPixelsPerUnit};
        b.SpriteAt("trench/" + t, stripX + 120, ground, {1, 1}, -5);
        // The remainder wraps round to the first army when there are fewer than four; at least one
        // is needed.
        b.Animated("soldier/" + Armies()[size_t(r) % Armies().size()] + "/rifleman", "idle", stripX + 120,
                   ground - 14, {1, 1}, 0);
        b.Label(b.ui, Capitalised(t) + " front, tiled", stripX + stripW - 200, y0 + stripH - 22, 194, 20, 13,
                TextAnchor::MiddleRight);
    }
    // Everything else the library draws that the other pages do not show, in a flowing grid.
    std::vector<std::string> rest;
    for (const std::string& n : art::AllSpriteNames()) {
        // A sprite family with a place on another page or in the rows at the left is left out. Of
        // the bunkers only the British ones stay, as one example for this grid.
        bool shown = StartsWith(n, "soldier/") || StartsWith(n, "burning/") || StartsWith(n, "corpse/") ||
                     StartsWith(n, "tank/") || StartsWith(n, "truck/") || StartsWith(n, "flag/") ||
                     StartsWith(n, "ui/") || StartsWith(n, "particle/") || StartsWith(n, "sky/") ||
                     StartsWith(n, "background/") || StartsWith(n, "ground/") || StartsWith(n, "trench/") ||
                     (StartsWith(n, "bunker/") && !StartsWith(n, "bunker/british"));
        if (!shown) rest.push_back(n);
    }
    const float x0 = 690, cellW = 116, cellH = 88;
    // (1280 - 690) / 116 gives 5 whole cells. Three rows of 88 pixels fit above the first strip,
    // whose top is at 348, so more than fifteen sprites would run into it.
    int perRow = int((kScreenW - x0) / cellW);
    for (size_t i = 0; i < rest.size(); ++i) {
        // The remainder picks the column and the quotient the row: with five per row, item 7 goes
        // to column 2 of row 1, at x 922 and y 492.
        float x = x0 + cellW * float(int(i) % perRow), y = top - cellH * float(int(i) / perRow + 1);
        std::string label = rest[i];
        if (StartsWith(label, "bunker/british/")) label = "bunker " + label.substr(15);
        b.Thumbnail(rest[i], x, y, cellW - 6, cellH, label, 2);
    }
}

void BuildUiAndParticlesPage(Builder& b) {
    b.BeginPage("UI sprites and every particle preset");
    std::vector<std::string> names;
    for (const std::string& n : art::AllSpriteNames())
        if (StartsWith(n, "ui/")) names.push_back(n);
    const float top = kContentTop - 8, cellW = 116, cellH = 92;
    int perRow = int((kScreenW - 16) / cellW);
    for (size_t i = 0; i < names.size(); ++i) {
        float x = 8 + cellW * float(int(i) % perRow), y = top - cellH * float(int(i) / perRow + 1);
        auto* img = b.Box(b.ui, x + (cellW - 64) / 2, y + 20, 64, 64, Color::white(), SpriteNamed(names[i]));
        img->preserveAspect = true;
        // An Image without a sprite would show as a plain white square, so the colour marks it as
        // missing.
        if (!img->sprite) img->color = kMissing;
        b.Label(b.ui, names[i].substr(3), x, y, cellW, 18, 12);
    }
    using P = ParticleSystem::Preset;
    const std::pair<P, const char*> presets[] = {
        {P::MuzzleFlash, "MuzzleFlash"},
        {P::Smoke, "Smoke"},
        {P::Dirt, "Dirt"},
        {P::Fire, "Fire"},
        {P::Gas, "Gas"},
        {P::Rain, "Rain"},
        {P::Snow, "Snow"},
        {P::Sand, "Sand"},
        {P::Sparks, "Sparks"},
        {P::Confetti, "Confetti"},
        {P::Blood, "Blood"},
    };
    // Taken from the length of the table, so a new preset narrows every column by itself; eleven
    // presets get about 115 pixels each.
    float pw = (kScreenW - 16) / float(std::size(presets));
    const float py = 30, ph = 230;
    b.Label(b.ui, "Particle presets (one-shot effects replay every second, shown 3x closer)", 8, py + ph + 8,
            800, 24, 16, TextAnchor::MiddleLeft);
    int i = 0;
    for (auto& [preset, name] : presets) {
        float cx = 8 + pw * (float(i) + 0.5f);
        // The holder stays at the column's base while the emitter below it can be shifted. It also
        // carries the ShowcaseBurst, which plays the systems below its own object.
        GameObject* holder = b.s.CreateObject(std::string("Preset ") + name, b.world);
        holder->transform()->SetPosition(Builder::World(cx, py + 60));
        auto* ps = b.Particles(preset, holder->transform(), {0, 0, 0}, /*zoom=*/3);
        ps->playOnAwake = true;
        if (preset == P::Rain || preset == P::Snow || preset == P::Sand) {
            // Weather covers the whole battlefield; here it falls inside its own column.
            ps->area = {pw / kPixelsPerUnit * 0.8f, 0.2f};
            // (230 - 70) / 30 is about 5.3 units, so the drops start 160 pixels above the holder,
            // near the top of the column.
            ps->transform()->SetLocalPosition({0, (ph - 70) / kPixelsPerUnit, 0});
            // Speed times lifetime is the distance fallen, so this cap ends a drop after at most
            // 190 pixels, before it leaves the column. It must use the speed Particles has already
            // multiplied by the zoom.
            ps->lifetime = std::min(ps->lifetime, (ph - 40) / kPixelsPerUnit / ps->speed);
            ps->rate *= 0.1f;
        }
        // Replaces the area and position the weather block has just set, so it must follow it,
        // while the shortened lifetime and lower rate remain. Sand starts from a narrow upright
        // area near the column's left edge instead of from the top.
        if (preset == P::Sand) {
            ps->area = {0.2f, 3};
            ps->transform()->SetLocalPosition({-pw / kPixelsPerUnit * 0.4f, 2.5f, 0});
        }
        // Presets that do not loop would play once and leave an empty column. The timer repeats
        // them each second, starting 0.1 seconds later per column so that they do not all go off
        // together.
        if (!ps->loop) {
            auto* burst = holder->AddComponent<ShowcaseBurst>();
            burst->period = 1.0f;
            burst->delay = 0.1f * float(i);
        }
        b.Label(b.ui, name, cx - pw / 2, py - 24, pw, 20, 14);
        ++i;
    }
}

// Builds every page at once and hides none of them; the pager does that when it starts. The order
// of the calls is the order of the pages.
void BuildShowcase(Scene& s) {
    (void)kFireBound;
    GameObject* camObj = s.CreateObject("Main Camera");
    camObj->transform()->SetPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    // Half the screen's height in world units, 360 / 30 = 12. Builder::World counts on this and on
    // the camera standing at x 0, y 0.
    cam->orthographicSize = kScreenH / 2 / kPixelsPerUnit;
    cam->backgroundColor = kBackdrop;

    GameObject* canvasObj = s.CreateUIObject("Canvas");
    canvasObj->AddComponent<Canvas>();
    GameObject* pagerObj = s.CreateObject("Showcase");
    auto* pager = pagerObj->AddComponent<ShowcasePager>();

    // The builder lives only during this function. The clips outlast it because each Animator
    // holds its own shared pointer to them.
    Builder b(s);
    b.canvas = canvasObj->transform();
    b.pager = pager;

    b.BeginPage("Battle and widgets");
    BuildVignette(b);
    BuildWidgets(b);
    BuildTexts(b);

    BuildSoldierPage(b, "Idle: every army and kind",
                     {{"soldier/ARMY/rifleman", "idle"},
                      {"soldier/ARMY/assault", "idle"},
                      {"soldier/ARMY/machinegunner", "idle"},
                      {"soldier/ARMY/sniper", "idle"},
                      {"soldier/ARMY/mortar", "idle"},
                      {"soldier/ARMY/flamethrower", "idle"},
                      {"soldier/ARMY/minelayer", "idle"},
                      {"soldier/ARMY/sentry", "idle"}});
    BuildSoldierPage(b, "Run: every army and kind",
                     {{"soldier/ARMY/rifleman", "run"},
                      {"soldier/ARMY/assault", "run"},
                      {"soldier/ARMY/machinegunner", "run"},
                      {"soldier/ARMY/sniper", "run"},
                      {"soldier/ARMY/mortar", "run"},
                      {"soldier/ARMY/flamethrower", "run"},
                      {"soldier/ARMY/minelayer", "run"},
                      {"soldier/ARMY/sentry", "run"}});
    BuildSoldierPage(b, "Shoot: every army and kind",
                     {{"soldier/ARMY/rifleman", "shoot"},
                      {"soldier/ARMY/assault", "shoot"},
                      {"soldier/ARMY/machinegunner", "shoot"},
                      {"soldier/ARMY/sniper", "shoot"},
                      {"soldier/ARMY/mortar", "shoot"},
                      {"soldier/ARMY/flamethrower", "shoot"},
                      {"soldier/ARMY/minelayer", "shoot"},
                      {"soldier/ARMY/sentry", "shoot"}});
    BuildSoldierPage(b, "Special moves and burning",
                     {{"soldier/ARMY/assault", "attack"},
                      {"soldier/ARMY/assault", "throw"},
                      {"soldier/ARMY/minelayer", "lay"},
                      {"soldier/ARMY/sentry", "walk"},
                      {"soldier/ARMY/sentry", "shootwalk"},
                      {"burning/ARMY", "run"}});
    BuildMaterielPage(b);
    BuildTerrainPage(b);
    BuildUiAndParticlesPage(b);

    BuildHeader(b, *pager);
}
}  // namespace

void ShowcasePager::Show(int index) {
    if (pages.empty()) return;
    int n = int(pages.size());
    // In C++ the remainder of a negative number is negative, hence the second step. With eight
    // pages, index -1 gives -1, then 7, the last page; index 8 gives 0, the first.
    page_ = ((index % n) + n) % n;
    // Every change of page restarts the count, so a page picked by hand also gets its full time.
    shownFor_ = 0;
    for (int i = 0; i < n; ++i) {
        // Both halves must change together, otherwise one page's sprites would stand behind
        // another page's labels.
        if (pages[size_t(i)].world) pages[size_t(i)].world->SetActive(i == page_);
        if (pages[size_t(i)].ui) pages[size_t(i)].ui->SetActive(i == page_);
    }
    if (caption)
        caption->text =
            std::to_string(page_ + 1) + " / " + std::to_string(n) + "   " + pages[size_t(page_)].title;
}

void ShowcasePager::Start() {
    // Until now all pages are active; this leaves only the page at page_ and fills the caption.
    Show(page_);
}

void ShowcasePager::Update() {
    // The keys are read before the autoAdvance test, so paging by hand still works while the show
    // is paused.
    if (Input::GetKeyDown(KeyCode::Right)) Next();
    if (Input::GetKeyDown(KeyCode::Left)) Previous();
    if (!autoAdvance) return;
    // Unscaled time keeps the pages turning at the same pace whatever the game's time scale is.
    shownFor_ += Time::unscaledDeltaTime();
    if (shownFor_ >= pageSeconds) Next();
}

void RegisterShowcaseScene() {
    // BuildShowcase is private to this source file, so this registration is the way the rest of
    // the program reaches the scene.
    SceneManager::Register(kShowcaseSceneIndex, "Showcase", BuildShowcase);
}
