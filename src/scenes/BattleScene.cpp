// The battle builder: scenery of the map type, the controller with the win trigger, the battle screen
// (funds, pause menu, victory screen with statistics, new-unit popup) and the units of the level.
#include "scenes/BattleScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "ads/AdManager.h"
#include "battle/GameManager.h"
#include "battle/MoneyManager.h"
#include "battle/Vocabulary.h"
#include "editor/CustomLevelManager.h"
#include "online/PauseMenuOnlineCreativeUI.h"
#include "platform/Camera.h"
#include "platform/Physics2D.h"
#include "platform/Render.h"
#include "scenes/BattleCamera.h"
#include "scenes/BattleUnits.h"
#include "scenes/BattlefieldLayout.h"
#include "scenes/LevelFields.h"
#include "scenes/ParallaxLayer.h"
#include "scenes/SceneAudio.h"
#include "scenes/UiKit.h"
#include "stats/BattleStatistics.h"

namespace {
using namespace BattlefieldLayout;

constexpr float kCameraLeftSlack = 2.0f;   // world units shown behind the player's end
constexpr float kCameraRightSlack = 2.0f;  // and beyond the far end
constexpr float kWinTriggerWidth = 1.0f;   // world units
constexpr float kWinTriggerHeight = 20.0f;
constexpr float kBackgroundParallax = 0.55f;  // how much of the camera's movement the far hills follow
constexpr float kFlagInset = 0.9f;            // world units from each end
constexpr float kFlagPoleHeight = 2.5f;       // world units
constexpr float kFlagPoleWidth = 0.09f;
constexpr int kCraterCount = 7;              // per battlefield, scattered in no-man's-land
constexpr float kGroundStripOverlap = 0.7f;  // of a ground tile's height between stacked strips

// Sorting orders of the world, back to front; units sort themselves above kGroundOrder.
constexpr int kSkyOrder = -1000;
constexpr int kBackgroundOrder = -900;
constexpr int kGroundOrder = -500;
constexpr int kDecalOrder = -450;
constexpr int kTrenchOrder = -400;
constexpr int kFlagOrder = -300;
constexpr int kWeatherOrder = 3000;

// The editor battlefield's far end by its length setting.
constexpr std::array<float, 4> kEditorFarEnd = {9.0f, 21.5f, 34.0f, 66.0f};  // world x

constexpr std::array<const char*, 4> kTerrain = {"mud", "grass", "snow", "desert"};

const char* Terrain(MapType mapType) {
    return kTerrain[size_t(mapType)];
}

Vector2 SpriteSize(Sprite sp) {
    if (!sp || !sp->image || sp->pixelsPerUnit <= 0) return {1, 1};
    return {float(sp->image->w) / sp->pixelsPerUnit, float(sp->image->h) / sp->pixelsPerUnit};
}

// A small deterministic spread for scenery, so a level always looks the same and the game's random
// draws stay untouched by building it.
float Scatter(int level, int i) {
    uint32_t h = uint32_t(level) * 2654435761u ^ uint32_t(i + 1) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return float(h % 10000) / 10000.0f;
}

SpriteRenderer* AddSprite(Scene& s, Transform* parent, const std::string& name, const std::string& sprite,
                          Vector3 pos, int order) {
    GameObject* g = s.CreateObject(name, parent);
    g->transform()->SetPosition(pos);
    SpriteRenderer* sr = g->AddComponent<SpriteRenderer>();
    sr->sprite = SpriteNamed(sprite);
    sr->sortingOrder = order;
    return sr;
}

// A strip of a sprite repeated along x between two world points, its pivot line at height y.
SpriteRenderer* AddStrip(Scene& s, Transform* parent, const std::string& name, const std::string& sprite,
                         float x0, float x1, float y, int order) {
    SpriteRenderer* sr = AddSprite(s, parent, name, sprite, {(x0 + x1) / 2, y, 0}, order);
    sr->drawMode = SpriteRenderer::DrawMode::Tiled;
    sr->size = {x1 - x0, SpriteSize(sr->sprite).y};
    return sr;
}

// How much darker a sprite's bottom rows are than the rows that show below an overlap, so a strip tucked
// under another can be shaded to continue it.
float StripFade(Sprite sp, float overlap) {
    if (!sp || !sp->image || sp->image->w <= 0 || sp->image->h < 4) return 1;
    const SpriteImage& im = *sp->image;
    auto rowLight = [&](int y) {
        double sum = 0;
        int n = 0;
        for (int x = 0; x < im.w; ++x) {
            const uint8_t* p = &im.rgba[size_t(4 * (y * im.w + x))];
            if (p[3] < 128) continue;
            sum += p[0] + p[1] + p[2];
            ++n;
        }
        return n ? sum / n : 0.0;
    };
    double top = rowLight(std::clamp(int(im.h * (1 - overlap)), 0, im.h - 1));
    double bottom = rowLight(im.h - 1);
    if (top <= 0 || bottom <= 0) return 1;
    return float(std::clamp(bottom / top, 0.5, 1.0));
}

// A plain rectangle of colour, centre and size in world units.
SpriteRenderer* AddBlock(Scene& s, Transform* parent, const std::string& name, Vector3 centre, Vector2 size,
                         Color color, int order) {
    SpriteRenderer* sr = AddSprite(s, parent, name, "ui/white", centre, order);
    Vector2 px = SpriteSize(sr->sprite);
    sr->transform()->SetLocalScale({size.x / px.x, size.y / px.y, 1});
    sr->color = color;
    return sr;
}

// A flag on its pole, the pole's foot on the surface line; the enemy's flies the other way.
void AddFlag(Scene& s, Transform* parent, const std::string& name, const std::string& army, float x,
             bool mirrored) {
    GameObject* holder = s.CreateObject(name, parent);
    AddBlock(s, holder->transform(), name + "Pole", {x, kGroundY + kFlagPoleHeight / 2, 0},
             {kFlagPoleWidth, kFlagPoleHeight}, {0.24f, 0.18f, 0.12f, 1}, kFlagOrder);
    SpriteRenderer* flag =
        AddSprite(s, holder->transform(), name + "Cloth", "flag/" + army, {}, kFlagOrder + 1);
    Vector2 size = SpriteSize(flag->sprite);
    float side = mirrored ? -1.0f : 1.0f;
    flag->transform()->SetPosition(
        {x + side * (size.x * 0.5f + kFlagPoleWidth * 0.5f),
         kGroundY + kFlagPoleHeight - size.y * (1 - (flag->sprite ? flag->sprite->pivotY : 0.5f)) - 0.05f,
         0});
    flag->flipX = mirrored;
}

struct Field {
    float left;   // the player's end
    float right;  // the far end, where the win trigger is
};

Camera* BuildCamera(Scene& s, const Field& f) {
    GameObject* g = s.CreateObject("Main Camera");
    Camera* cam = g->AddComponent<Camera>();
    cam->orthographicSize = kCameraSize;
    cam->backgroundColor = {0.52f, 0.6f, 0.68f, 1};
    BattleCamera* bc = g->AddComponent<BattleCamera>();
    bc->minX = f.left - kCameraLeftSlack;
    bc->maxX = f.right + kCameraRightSlack;
    g->transform()->SetPosition({0, kCameraY, -10});
    bc->MoveTo(bc->minX);  // the battle opens on the player's end
    return cam;
}

void BuildScenery(Scene& s, const LevelDesc& L, const Field& f, Camera* cam) {
    std::string terrain = Terrain(L.mapType);
    float viewW = cam->WorldWidth(), viewH = cam->WorldHeight();

    // The sky hangs on the camera and always fills the view.
    SpriteRenderer* sky = AddSprite(s, cam->transform(), "Sky", "sky/" + terrain, {0, 0, 0}, kSkyOrder);
    sky->transform()->SetLocalPosition({0, 0, 0});
    Vector2 skySize = SpriteSize(sky->sprite);
    float pivotY = sky->sprite ? sky->sprite->pivotY : 0.5f;
    sky->transform()->SetLocalScale({viewW * 1.02f / skySize.x, viewH * 1.02f / skySize.y, 1});
    sky->transform()->SetLocalPosition({0, (pivotY - 0.5f) * viewH * 1.02f, 0});

    // Far hills drift slower than the ground, so the front reads as deep.
    float span = (f.right - f.left) + 2 * viewW;
    SpriteRenderer* bg = AddStrip(s, nullptr, "Background", "background/" + terrain, -span, span,
                                  kGroundY - 0.05f, kBackgroundOrder);
    ParallaxLayer* px = bg->gameObject()->AddComponent<ParallaxLayer>();
    px->factor = kBackgroundParallax;
    px->baseX = 0;

    GameObject* world = s.CreateObject("Battlefield");
    float x0 = f.left - kMarginX - viewW, x1 = f.right + kMarginX + viewW;
    SpriteRenderer* ground =
        AddStrip(s, world->transform(), "Ground", "ground/" + terrain, x0, x1, kGroundY, kGroundOrder);
    // Below the drawn strip the soil goes on down to the screen's edge: more strips, each tucked under the
    // one above so that only the surface line of the first shows.
    Vector2 tile = SpriteSize(ground->sprite);
    float step = tile.y * kGroundStripOverlap;
    // Each is shaded to begin as dark as the one above ends, which also darkens the soil with depth.
    float shade = 1;
    float fade = StripFade(ground->sprite, kGroundStripOverlap);
    for (int k = 1; step > 0 && kGroundY - k * step + tile.y > kScreenBottomY && k < 16; ++k) {
        shade *= fade;
        SpriteRenderer* deep = AddStrip(s, world->transform(), "DeepGround", "ground/" + terrain, x0, x1,
                                        kGroundY - k * step, kGroundOrder - k);
        deep->color = {shade, shade, shade, 1};
    }

    for (int i = 0; i < kCraterCount; ++i) {
        float x = f.left + 8 + Scatter(L.sceneIndex, i) * (f.right - f.left - 14);
        int size = int(Scatter(L.sceneIndex, i + 100) * 3);
        AddSprite(s, world->transform(), "Crater", "crater/" + std::to_string(size), {x, kGroundY, 0},
                  kDecalOrder);
    }

    int n = 0;
    for (const TrenchDesc& t : L.trenches) {
        std::string name = t.owner == TrenchOwner::Player  ? "PlayerTrench"
                           : t.owner == TrenchOwner::Enemy ? "EnemyTrench"
                                                           : "ForwardTrench";
        name += std::to_string(++n);
        SpriteRenderer* tr =
            AddSprite(s, world->transform(), name, "trench/" + terrain, {t.x, kGroundY, 0}, kTrenchOrder);
        Vector2 size = SpriteSize(tr->sprite);
        if (t.owner == TrenchOwner::Enemy) {
            tr->flipX = true;
            AddSprite(s, tr->transform(), "Wire", "wire", {t.x - size.x * 0.5f - 0.8f, kGroundY, 0},
                      kTrenchOrder + 1);
        } else {
            AddSprite(s, tr->transform(), "Sandbags", "sandbags", {t.x + size.x * 0.5f, kGroundY, 0},
                      kTrenchOrder + 1);
        }
    }

    AddFlag(s, world->transform(), "PlayerFlag", L.playerArmy, f.left + kFlagInset, false);
    AddFlag(s, world->transform(), "EnemyFlag", L.enemyArmy, f.right - kFlagInset, true);

    // Weather falls in front of everything, carried by the camera.
    ParticleSystem::Preset preset{};
    bool fromLeft = false;
    switch (L.weather) {
        case Weather::Rain:
            preset = ParticleSystem::Preset::Rain;
            break;
        case Weather::Sandstorm:
            preset = ParticleSystem::Preset::Sand;
            fromLeft = true;
            break;
        case Weather::Snowstorm:
        case Weather::Snow:
            preset = ParticleSystem::Preset::Snow;
            break;
        case Weather::Sunny:
            return;
    }
    GameObject* w = s.CreateObject("Weather", cam->transform());
    w->transform()->SetLocalPosition(fromLeft ? Vector3{-viewW / 2 - 0.5f, 0, 0}
                                              : Vector3{0, viewH / 2 + 0.5f, 0});
    ParticleSystem* ps = w->AddComponent<ParticleSystem>();
    ParticleSystem::ApplyPreset(*ps, preset);
    if (L.weather == Weather::Snowstorm) ps->rate *= 2.5f;  // a snowstorm, not a snowfall
    ps->loop = true;
    ps->playOnAwake = true;
    ps->sortingOrder = kWeatherOrder;
}

// Handlers reach the controller through a weak reference: a click after it is gone does nothing.
template <void (GameManager::*Method)()>
std::function<void()> Call(GameManager* gm) {
    Ref<GameManager> ref(gm);
    return [ref] {
        if (ref) (ref.get()->*Method)();
    };
}

void BuildHud(Scene& s, Transform* canvas, GameManager* gm, MoneyManager* mm, const LevelDesc& L) {
    Image* funds = ui::MakePanel(s, canvas, "FundsPanel");
    ui::Place(funds->gameObject(), {0, 1}, {0, 1}, {18, -16}, {230, 72});
    Image* coin = ui::MakeImage(s, funds->transform(), "FundsIcon", "ui/icon/coin", Color::white());
    coin->preserveAspect = true;
    ui::Place(coin->gameObject(), {0, 0.5f}, {0, 0.5f}, {14, 0}, {46, 46});
    Text* ft = ui::MakeText(s, funds->transform(), BattleObjects::FundsText, std::to_string(mm->funds), 40,
                            TextAnchor::MiddleLeft, ui::kGold);
    ft->bold = true;
    ui::Place(ft->gameObject(), {0, 0.5f}, {0, 0.5f}, {72, 0}, {150, 60});
    mm->fundsText = ft;

    Text* title = ui::MakeText(s, canvas, "LevelTitle", L.name, 30);
    title->bold = true;
    ui::Place(title->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -18}, {600, 48});

    Button* pause = ui::MakeIconButton(s, canvas, "PauseButton", "ui/icon/pause",
                                       Call<&GameManager::PauseButtonClicked>(gm));
    ui::Place(pause->gameObject(), {1, 1}, {1, 1}, {-18, -16}, {76, 76});
}

Button* AddButton(Scene& s, Transform* parent, const std::string& name, const std::string& label,
                  std::function<void()> fn, Vector2 pos, Vector2 size, int fontSize = 30) {
    Button* b = ui::MakeButton(s, parent, name, label, std::move(fn), fontSize);
    ui::Place(b->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    return b;
}

void BuildPauseMenu(Scene& s, Transform* canvas, GameManager* gm) {
    Image* shade = ui::MakeShade(s, canvas, BattleObjects::PauseMenu);
    gm->pauseMenu = shade->gameObject();
    Image* panel = ui::MakePanel(s, shade->transform(), "PausePanel");
    ui::Place(panel->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {460, 520});
    Text* t =
        ui::MakeText(s, panel->transform(), "PauseTitle", "PAUSED", 54, TextAnchor::MiddleCenter, ui::kGold);
    t->bold = true;
    ui::Place(t->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -26}, {400, 70});
    const Vector2 size{340, 72};
    AddButton(s, panel->transform(), "ResumeButton", "Resume", Call<&GameManager::ResumeButtonClicked>(gm),
              {0, 110}, size);
    AddButton(s, panel->transform(), "RestartButton", "Restart", Call<&GameManager::RestartButtonClicked>(gm),
              {0, 24}, size);
    AddButton(s, panel->transform(), "MainMenuButton", "Main menu",
              Call<&GameManager::MainMenuButtonClicked>(gm), {0, -62}, size);
    Button* sound = AddButton(s, panel->transform(), "SoundButton", "Sound",
                              Call<&GameManager::SoundButtonClicked>(gm), {0, -148}, size);
    Image* icon = ui::MakeImage(s, sound->transform(), "SoundIcon", "ui/icon/sound_on", Color::white());
    icon->preserveAspect = true;
    ui::Place(icon->gameObject(), {0, 0.5f}, {0, 0.5f}, {18, 0}, {50, 50});
    gm->SoundButton = icon;
    gm->soundButtonNormal = SpriteNamed("ui/icon/sound_on");
    gm->soundButtonMuted = SpriteNamed("ui/icon/sound_off");
}

Text* StatLabel(Scene& s, Transform* parent, const std::string& name, const std::string& text,
                TextAnchor align, Vector2 pos, Vector2 size, int fontSize = 26, Color color = ui::kText) {
    Text* t = ui::MakeText(s, parent, name, text, fontSize, align, color);
    ui::Place(t->gameObject(), {0, 1}, {0, 1}, pos, size);
    return t;
}

void BuildVictoryScreen(Scene& s, Transform* canvas, GameManager* gm, BattleStatistics* stats,
                        const LevelDesc& L) {
    Image* shade = ui::MakeShade(s, canvas, BattleObjects::NextLevelMenu);
    gm->nextLevelMenu = shade->gameObject();
    Image* panel = ui::MakePanel(s, shade->transform(), "VictoryPanel");
    ui::Place(panel->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {760, 620});
    Text* t = ui::MakeText(s, panel->transform(), "VictoryTitle", "VICTORY!", 64, TextAnchor::MiddleCenter,
                           ui::kGold);
    t->bold = true;
    ui::Place(t->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -22}, {700, 80});
    Text* sub = ui::MakeText(s, panel->transform(), "VictoryLevelName", L.name + " won", 28);
    ui::Place(sub->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -98}, {700, 40});
    const Vector2 size{220, 72};
    AddButton(s, panel->transform(), "VictoryMainMenuButton", "Main menu",
              Call<&GameManager::MainMenuButtonClicked>(gm), {-240, -250}, size);
    AddButton(s, panel->transform(), "VictoryRestartButton", "Replay",
              Call<&GameManager::RestartButtonClicked>(gm), {0, -250}, size);
    AddButton(s, panel->transform(), "NextLevelButton", "Next level",
              Call<&GameManager::NextLevelButtonClicked>(gm), {240, -250}, size);

    // The statistics sit on the victory panel but belong to the statistics, so a defeat screen can show
    // the same panel.
    Image* sp = ui::MakeImage(s, canvas, BattleObjects::StatisticsPanel, "", ui::kInset);
    ui::Place(sp->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {640, 320});
    Transform* p = sp->transform();
    StatLabel(s, p, "MoneySpentCaption", "Money spent", TextAnchor::MiddleLeft, {30, -14}, {300, 40});
    stats->moneySpentTextUI =
        StatLabel(s, p, "MoneySpentText", "0", TextAnchor::MiddleRight, {330, -14}, {280, 40}, 28, ui::kGold);
    StatLabel(s, p, "TimeCaption", "Battle time", TextAnchor::MiddleLeft, {30, -56}, {300, 40});
    stats->timePlayedTextUI = StatLabel(s, p, "TimePlayedText", "00:00", TextAnchor::MiddleRight, {330, -56},
                                        {280, 40}, 28, ui::kGold);
    StatLabel(s, p, "KilledCaption", "Killed", TextAnchor::MiddleCenter, {370, -104}, {120, 36}, 24,
              ui::kGold);
    StatLabel(s, p, "LostCaption", "Lost", TextAnchor::MiddleCenter, {490, -104}, {120, 36}, 24, ui::kGold);
    stats->unitsTextUI = StatLabel(s, p, "UnitsText", "", TextAnchor::UpperLeft, {30, -140}, {340, 190}, 24);
    stats->unitsKilledTextUI =
        StatLabel(s, p, "UnitsKilledText", "", TextAnchor::UpperCenter, {370, -140}, {120, 190}, 24);
    stats->unitsLostTextUI =
        StatLabel(s, p, "UnitsLostText", "", TextAnchor::UpperCenter, {490, -140}, {120, 190}, 24);
    stats->_userInterfacePanel = sp->gameObject();
    sp->gameObject()->SetActive(false);
}

void BuildUnlockedUnitPopup(Scene& s, Transform* canvas, GameManager* gm, const LevelDesc& L) {
    Image* shade = ui::MakeShade(s, canvas, BattleObjects::UnlockedUnitUI);
    gm->unlockedUnitUI = shade->gameObject();
    Image* panel = ui::MakePanel(s, shade->transform(), "UnlockedUnitPanel");
    ui::Place(panel->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {620, 480});
    Text* t = ui::MakeText(s, panel->transform(), "UnlockedUnitTitle", "NEW UNIT!", 54,
                           TextAnchor::MiddleCenter, ui::kGold);
    t->bold = true;
    ui::Place(t->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -24}, {560, 70});
    std::string art =
        L.unlockedUnitSprite.empty() ? "soldier/" + L.playerArmy + "/rifleman/idle/0" : L.unlockedUnitSprite;
    Image* pic = ui::MakeImage(s, panel->transform(), "UnlockedUnitPicture", art, Color::white());
    pic->preserveAspect = true;
    ui::Place(pic->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 45}, {230, 200});
    Text* body = ui::MakeText(s, panel->transform(), "UnlockedUnitText", L.unlockedUnitText, 28);
    ui::Place(body->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -95}, {560, 80});
    shade->gameObject()->SetActive(false);

    // The close button is its own object, shown over the popup.
    Button* b = AddButton(s, canvas, BattleObjects::UnlockedUnitButton, "Continue",
                          Call<&GameManager::UnlockedUnitButtonClick>(gm), {0, -180}, {260, 72});
    gm->unlockedUnitButton = b->gameObject();
    if (!L.unlockNewUnit) b->gameObject()->SetActive(false);
}

void BuildAdRewardPopup(Scene& s, Transform* canvas, GameManager* gm, AdManager* ad) {
    Image* shade = ui::MakeShade(s, canvas, "RewardedAdFinishedPopupBox");
    gm->RewardedAdFinishedPopupBox = shade->gameObject();
    Image* panel = ui::MakePanel(s, shade->transform(), "RewardPanel");
    ui::Place(panel->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {480, 300});
    Text* t = ui::MakeText(s, panel->transform(), "RewardText", "+" + std::to_string(ad->rewardedVideoReward),
                           60, TextAnchor::MiddleCenter, ui::kGold);
    t->bold = true;
    ui::Place(t->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -30}, {420, 90});
    AddButton(s, panel->transform(), "AcceptAdRewardButton", "Accept",
              Call<&GameManager::AcceptPopUpAdRewardButton>(gm), {0, -80}, {240, 72});
    shade->gameObject()->SetActive(false);
}

// The pause and result panel of an online level; its background is shown only when pausing.
void BuildOnlinePanel(Scene& s, Transform* canvas, GameManager* gm) {
    GameObject* root = s.CreateUIObject("PauseMenuOnlineCreative", canvas);
    ui::Fill(root);
    auto* panelUI = root->AddComponent<PauseMenuOnlineCreativeUI>();
    gm->pauseMenuOnlineCreative = root;
    Image* bg = ui::MakeShade(s, root->transform(), "BackgroundPauseMenuOnlineCreative");
    gm->backgroundPauseMenuOnlineCreative = bg->gameObject();
    bg->gameObject()->SetActive(false);
    Image* panel = ui::MakePanel(s, root->transform(), "OnlinePanel");
    ui::Place(panel->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {620, 460});
    Text* name = ui::MakeText(s, panel->transform(), "LevelNameText", "Online level", 44,
                              TextAnchor::MiddleCenter, ui::kGold);
    name->bold = true;
    ui::Place(name->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -30}, {580, 130});
    panelUI->levelNameTxt = name;
    panelUI->resumeBtn =
        AddButton(s, panel->transform(), "OnlineResumeButton", "Resume",
                  Call<&GameManager::ResumeButtonClickedOnlineCreative>(gm), {0, -20}, {320, 72});
    AddButton(s, panel->transform(), "OnlineExitButton", "Leave level",
              Call<&GameManager::ExitOnlineCreativeGame>(gm), {0, -110}, {320, 72});
    panelUI->buttonClosePanel =
        AddButton(s, panel->transform(), "OnlineCloseButton", "X",
                  Call<&GameManager::ResumeButtonClickedOnlineCreative>(gm), {270, 190}, {64, 64});
    root->SetActive(false);
}
}  // namespace

void BuildBackdrop(Scene& s, MapType mapType) {
    LevelDesc d;
    d.mapType = mapType;
    d.trenches = {{-3.5f, TrenchOwner::Player}, {4.5f, TrenchOwner::Enemy}};
    Field f{Battlefield::kPlayerEndX, Battlefield::kPlayerEndX + d.length};
    Camera* cam = BuildCamera(s, f);
    cam->GetComponent<BattleCamera>()->SetEnabled(false);
    cam->transform()->SetPosition({0, kCameraY, -10});
    BuildScenery(s, d, f, cam);
}

LevelDesc EditorBattlefieldLevel() {
    LevelDesc d = LevelForScene(Scenes::EditorBattlefield);
    d.sceneIndex = Scenes::EditorBattlefield;
    d.name = "Custom level";
    d.campaign.clear();
    int len = CustomLevelManager::levelLength;
    if (len >= 0 && len < int(kEditorFarEnd.size()))
        d.length = kEditorFarEnd[size_t(len)] - Battlefield::kPlayerEndX;
    // The settings are plain numbers that any screen may have set; one outside its table takes the first.
    d.mapType = fields::FromNumber(MapTypeNames(), CustomLevelManager::levelMapType).value_or(MapType::Mud);
    d.weather = fields::FromNumber(WeatherNames(), CustomLevelManager::levelWeather).value_or(Weather::Sunny);
    d.playerCountry = fields::FromNumber(PlayerCountryNames(), CustomLevelManager::levelPlayerCountry)
                          .value_or(PlayerCountry::Britian);
    d.enemyCountry = fields::FromNumber(EnemyCountryNames(), CustomLevelManager::levelEnemyCountry)
                         .value_or(EnemyCountry::Germany);
    d.playerArmy = kPlayerArmyArt[size_t(d.playerCountry)];
    d.enemyArmy = kEnemyArmyArt[size_t(d.enemyCountry)];
    d.startFunds = CustomLevelManager::levelStartMoney;
    // The player places trenches in the editor; the battlefield starts bare.
    d.trenches.clear();
    return d;
}

void BuildBattleScene(Scene& s, const LevelDesc& L) {
    Field f{Battlefield::kPlayerEndX, Battlefield::kPlayerEndX + L.length};
    Camera* cam = BuildCamera(s, f);
    BuildScenery(s, L, f, cam);

    if (L.sceneIndex == Scenes::EditorBattlefield)
        s.CreateObject("CustomLevelManager")->AddComponent<CustomLevelManager>();

    // The controller stands at the far end: its trigger is the line a player unit must cross to win.
    GameObject* controller = s.CreateObject(BattleObjects::Controller);
    controller->transform()->SetPosition({f.right, 0, 0});
    BoxCollider2D* trigger = controller->AddComponent<BoxCollider2D>();
    trigger->isTrigger = true;
    trigger->size = {kWinTriggerWidth, kWinTriggerHeight};
    GameManager* gm = controller->AddComponent<GameManager>();
    gm->enemyArtilleryActivated = L.enemyArtilleryActivated;
    gm->unlockNewUnit = L.unlockNewUnit;
    gm->unitUnlockedName = L.unitUnlockedName;
    MoneyManager* mm = controller->AddComponent<MoneyManager>();
    mm->funds = L.startFunds;
    mm->fundsRate = L.fundsRate;
    mm->fundsRepeat = L.fundsRepeat;
    BattleStatistics* stats = controller->AddComponent<BattleStatistics>();
    AdManager* ad = controller->AddComponent<AdManager>();
    AddSoundBanks(s, controller);

    GameObject* canvas = ui::MakeCanvas(s, BattleObjects::Canvas, 0);
    BuildHud(s, canvas->transform(), gm, mm, L);
    BuildBattleUnits(s, controller, canvas->transform(), L);

    // Menus go on their own canvas so that they cover the buy bar.
    GameObject* menus = ui::MakeCanvas(s, BattleObjects::MenuCanvas, 10);
    BuildUnlockedUnitPopup(s, menus->transform(), gm, L);
    BuildAdRewardPopup(s, menus->transform(), gm, ad);
    if (L.sceneIndex == Scenes::EditorBattlefield) BuildOnlinePanel(s, menus->transform(), gm);
    BuildPauseMenu(s, menus->transform(), gm);
    BuildVictoryScreen(s, menus->transform(), gm, stats, L);
}
