// The battle builder: scenery of the map type, the controller with the win trigger, the battle screen
// (funds, pause menu, victory screen with statistics, new-unit popup) and the units of the level.
#include "scenes/BattleScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "ads/AdManager.h"
#include "ads/RewardedAdBoxText.h"
#include "art/Art.h"
#include "battle/EnemyCollisionWin.h"
#include "battle/GameManager.h"
#include "battle/MoneyManager.h"
#include "battle/Vocabulary.h"
#include "editor/CameraController.h"
#include "editor/CustomLevelManager.h"
#include "editor/LevelSettings.h"
#include "menus/BattleConveniences.h"
#include "menus/LanguageTable.h"
#include "online/PauseMenuOnlineCreativeUI.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Physics2D.h"
#include "platform/Render.h"
#include "scenes/BattleUnits.h"
#include "scenes/BattlefieldLayout.h"
#include "scenes/LevelFields.h"
#include "scenes/OnlineScenes.h"
#include "scenes/ParallaxLayer.h"
#include "scenes/SceneAudio.h"
#include "scenes/ScreenKit.h"
#include "scenes/TutorialScene.h"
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
constexpr int kCraterCount = 7;               // per battlefield, scattered in no-man's-land
constexpr float kEditorCraterSpacing = 3.0f;  // world units of no-man's-land per crater on an editor field
constexpr float kGroundStripOverlap = 0.7f;   // of a ground tile's height between stacked strips

// Sorting orders of the world, back to front; units sort themselves above kGroundOrder.
constexpr int kSkyOrder = -1000;
constexpr int kBackgroundOrder = -900;
constexpr int kGroundOrder = -500;
constexpr int kDecalOrder = -450;
constexpr int kTrenchOrder = -400;
constexpr int kFlagOrder = -300;
constexpr int kWeatherOrder = 3000;

// The cut of a trench through the walking band (world units and colours).
constexpr float kTrenchCutLipDrop = 0.25f;    // the cut starts this far below the surface line
constexpr float kTrenchCutBelowBand = 0.45f;  // and ends this far below the lowest feet
constexpr float kDuckboardStep = 0.32f;
constexpr float kDuckboardThickness = 0.1f;
constexpr float kRevetmentWidth = 0.14f;
constexpr float kParapetStep = 0.36f;
constexpr float kParapetStagger = 0.12f;
constexpr Color kTrenchCutColor{0.09f, 0.07f, 0.05f, 0.62f};
constexpr Color kDuckboardColor{0.42f, 0.31f, 0.19f, 0.55f};
constexpr Color kRevetmentColor{0.36f, 0.26f, 0.16f, 0.95f};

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

// The trench seen from above as it runs back through the whole walking band: a dark cut with shored walls
// and duckboards, its sandbagged parapet on the side that faces the enemy. The soldiers in it stand on the
// duckboards and the parapet is their cover.
void AddTrenchCut(Scene& s, Transform* parent, float x, float width, bool enemy) {
    const float top = kGroundY - kTrenchCutLipDrop, bottom = kLaneBottomY - kTrenchCutBelowBand;
    const float w = width * kTrenchCutShare, h = top - bottom, cy = (top + bottom) / 2;
    AddBlock(s, parent, "TrenchCut", {x, cy, 0}, {w, h}, kTrenchCutColor, kTrenchOrder - 2);
    for (float y = bottom + kDuckboardStep / 2; y < top; y += kDuckboardStep)
        AddBlock(s, parent, "Duckboard", {x, y, 0}, {w * 0.82f, kDuckboardThickness}, kDuckboardColor,
                 kTrenchOrder - 1);
    for (float side : {-1.0f, 1.0f})
        AddBlock(s, parent, "Revetment", {x + side * (w - kRevetmentWidth) / 2, cy, 0}, {kRevetmentWidth, h},
                 kRevetmentColor, kTrenchOrder - 1);
    const float front = enemy ? -1.0f : 1.0f;
    Sprite bag = SpriteNamed("sandbags");
    const Vector2 bagSize = SpriteSize(bag);
    int i = 0;
    for (float y = top - bagSize.y; y > bottom - bagSize.y * 0.5f; y -= kParapetStep, ++i) {
        // Every other row sits a little out, so the parapet reads as stacked bags rather than a wall.
        const float out = (i % 2) * kParapetStagger;
        SpriteRenderer* sr =
            AddSprite(s, parent, "Parapet", "sandbags", {x + front * (w / 2 + out), y, 0}, kTrenchOrder + 2);
        sr->flipX = enemy;
    }
}

}  // namespace

SpriteRenderer* BuildTrenchPicture(Scene& s, Transform* parent, const std::string& name, float x,
                                   MapType look, bool enemy) {
    SpriteRenderer* tr =
        AddSprite(s, parent, name, std::string("trench/") + Terrain(look), {x, kGroundY, 0}, kTrenchOrder);
    Vector2 size = SpriteSize(tr->sprite);
    AddTrenchCut(s, tr->transform(), x, size.x, enemy);
    if (enemy) {
        tr->flipX = true;
        AddSprite(s, tr->transform(), "Wire", "wire", {x - size.x * 0.5f - 0.8f, kGroundY, 0},
                  kTrenchOrder + 1);
    } else {
        AddSprite(s, tr->transform(), "Sandbags", "sandbags", {x + size.x * 0.5f, kGroundY, 0},
                  kTrenchOrder + 1);
    }
    return tr;
}

namespace {

struct Field {
    float left;   // the player's end
    float right;  // the far end, where the win trigger is
};

Camera* BuildCamera(Scene& s, const Field& f, int sceneIndex = -1) {
    GameObject* g = s.CreateObject("Main Camera");
    Camera* cam = g->AddComponent<Camera>();
    cam->orthographicSize = kCameraSize;
    cam->artPixelsPerUnit = art::kWorldPixelsPerUnit;
    cam->backgroundColor = {0.52f, 0.6f, 0.68f, 1};
    CameraController* bc = g->AddComponent<CameraController>();
    g->transform()->SetPosition({0, kCameraY, -10});
    if (sceneIndex == Scenes::EditorBattlefield) {
        // The editor's limits are of the camera's centre, by the level's length.
        CustomLevelManager::LengthLimits limits{};
        if (CustomLevelManager::LimitsForLength(CustomLevelManager::levelLength, limits)) {
            bc->minX = limits.cameraMinX;
            bc->maxX = limits.cameraMaxX;
        }
    } else {
        bc->limitsBoundTheView = true;
        bc->minX = f.left - kCameraLeftSlack;
        bc->maxX = f.right + kCameraRightSlack;
    }
    bc->MoveTo(bc->minX);  // the battle opens on the player's end
    return cam;
}

// The ground of the level's map type between the two ends: sky, far hills, the soil, craters, trenches and
// flags. With a holder (one of the editor's ground sets, shown or hidden as a whole) everything goes under
// it, and the sky follows the camera by itself instead of hanging on it.
void BuildGround(Scene& s, const LevelDesc& L, const Field& f, Camera* cam, Transform* holder = nullptr) {
    std::string terrain = Terrain(L.mapType);
    float viewW = cam->WorldWidth(), viewH = cam->WorldHeight();

    // The sky always fills the view.
    SpriteRenderer* sky =
        AddSprite(s, holder ? holder : cam->transform(), "Sky", "sky/" + terrain, {0, 0, 0}, kSkyOrder);
    Vector2 skySize = SpriteSize(sky->sprite);
    float pivotY = sky->sprite ? sky->sprite->pivotY : 0.5f;
    sky->transform()->SetLocalScale({viewW * 1.02f / skySize.x, viewH * 1.02f / skySize.y, 1});
    const float skyY = (pivotY - 0.5f) * viewH * 1.02f;
    if (holder) {
        sky->transform()->SetPosition({cam->transform()->position().x, kCameraY + skyY, 0});
        sky->gameObject()->AddComponent<ParallaxLayer>()->factor = 1;
    } else {
        sky->transform()->SetLocalPosition({0, skyY, 0});
    }

    // Far hills drift slower than the ground, so the front reads as deep.
    float span = (f.right - f.left) + 2 * viewW;
    SpriteRenderer* bg = AddStrip(s, holder, "Background", "background/" + terrain, -span, span,
                                  kGroundY - 0.05f, kBackgroundOrder);
    ParallaxLayer* px = bg->gameObject()->AddComponent<ParallaxLayer>();
    px->factor = kBackgroundParallax;
    px->baseX = 0;

    GameObject* world = s.CreateObject("Battlefield", holder);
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

    // The editor's short fields get fewer craters, one per stretch of no-man's-land, or the seven would
    // pile up into one heap on a Small field.
    const int craters = holder
                            ? std::clamp(int((f.right - f.left - 14) / kEditorCraterSpacing), 0, kCraterCount)
                            : kCraterCount;
    for (int i = 0; i < craters; ++i) {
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
        BuildTrenchPicture(s, world->transform(), name + std::to_string(++n), t.x, L.mapType,
                           t.owner == TrenchOwner::Enemy);
    }

    AddFlag(s, world->transform(), "PlayerFlag", L.playerArmy, f.left + kFlagInset, false);
    AddFlag(s, world->transform(), "EnemyFlag", L.enemyArmy, f.right - kFlagInset, true);
}

// Weather falls in front of everything, carried by the camera; nullptr for sunny weather.
GameObject* BuildWeather(Scene& s, Weather weather, Camera* cam, const std::string& name = "Weather") {
    float viewW = cam->WorldWidth(), viewH = cam->WorldHeight();
    ParticleSystem::Preset preset{};
    bool fromLeft = false;
    switch (weather) {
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
            return nullptr;
    }
    GameObject* w = s.CreateObject(name, cam->transform());
    w->transform()->SetLocalPosition(fromLeft ? Vector3{-viewW / 2 - 0.5f, 0, 0}
                                              : Vector3{0, viewH / 2 + 0.5f, 0});
    ParticleSystem* ps = w->AddComponent<ParticleSystem>();
    ParticleSystem::ApplyPreset(*ps, preset);
    if (weather == Weather::Snowstorm) ps->rate *= 2.5f;  // a snowstorm, not a snowfall
    ps->loop = true;
    ps->playOnAwake = true;
    ps->sortingOrder = kWeatherOrder;
    return w;
}

void BuildScenery(Scene& s, const LevelDesc& L, const Field& f, Camera* cam) {
    BuildGround(s, L, f, cam);
    BuildWeather(s, L.weather, cam);
}

// The editor battlefield holds a ground set for every map type and length and every weather, all hidden;
// its controller shows the level's when it starts.
void BuildEditorScenery(Scene& s, const LevelDesc& L, Camera* cam, CustomLevelManager* editor) {
    GameObject* sets = s.CreateObject("GroundSets");
    editor->mapTypes.clear();
    for (int m = 0; m < int(kTerrain.size()); ++m) {
        CustomLevelManager::MapType record;
        record.mapTypeName = MapTypeDisplayName(m);
        for (int len = 0; len < kLevelLengthCount; ++len) {
            CustomLevelManager::LengthLimits limits{};
            CustomLevelManager::LimitsForLength(len, limits);
            LevelDesc d = L;
            d.mapType = MapType(m);
            GameObject* set =
                s.CreateObject(std::string("Ground") + MapTypeDisplayName(m) + LevelLengthDisplayName(len),
                               sets->transform());
            BuildGround(s, d, {Battlefield::kPlayerEndX, limits.farEndX}, cam, set->transform());
            set->SetActive(false);
            record.mapLengths.emplace_back(set);
        }
        editor->mapTypes.push_back(std::move(record));
    }
    editor->weatherTypes.clear();
    for (int w = 1; w <= 4; ++w) {
        GameObject* g = BuildWeather(s, Weather(w), cam, std::string("Weather") + WeatherDisplayName(w));
        if (g) g->SetActive(false);
        editor->weatherTypes.emplace_back(g);
    }
}

// The controller's button handlers by the names the battle's layouts use.
ScreenBindings BattleBindings(GameManager* gm, MoneyManager* mm, AdManager* ad, const LevelDesc& L) {
    ScreenBindings b = ui::ScreenKit();
    ui::BindMethods<GameManager>(b, gm,
                                 {
                                     {"PauseButtonClicked", &GameManager::PauseButtonClicked},
                                     {"ResumeButtonClicked", &GameManager::ResumeButtonClicked},
                                     {"RestartButtonClicked", &GameManager::RestartButtonClicked},
                                     {"MainMenuButtonClicked", &GameManager::MainMenuButtonClicked},
                                     {"SoundButtonClicked", &GameManager::SoundButtonClicked},
                                     {"NextLevelButtonClicked", &GameManager::NextLevelButtonClicked},
                                     {"UnlockedUnitButtonClick", &GameManager::UnlockedUnitButtonClick},
                                     {"AcceptPopUpAdRewardButton", &GameManager::AcceptPopUpAdRewardButton},
                                 });
    // Only the editor battlefield plays online levels, so only its screens name these.
    if (L.sceneIndex == Scenes::EditorBattlefield) {
        ui::BindMethods<GameManager>(
            b, gm,
            {
                {"ResumeButtonClickedOnlineCreative", &GameManager::ResumeButtonClickedOnlineCreative},
                {"ExitOnlineCreativeGame", &GameManager::ExitOnlineCreativeGame},
            });
        AddOnlinePauseHandlers(b);
        Ref<GameManager> ref(gm);
        b.OnBack("OnlinePanelBack", [ref] {
            if (ref) ref->OnlinePanelBack();
        });
    }
    b.AddValue("level", LanguageTable::Translate(L.name))
        .AddValue("funds", std::to_string(mm->funds))
        .AddValue("reward", std::to_string(ad->rewardedVideoReward))
        .AddValue("unitPicture", L.unlockedUnitSprite.empty() ? "soldier/" + L.playerArmy + "/rifleman/idle/0"
                                                              : L.unlockedUnitSprite)
        .AddValue("unitText", LanguageTable::Translate(L.unlockedUnitText));
    return b;
}

// The rewarded-video button under the funds, blocked behind its bar at the start and after each reward.
void BuildAdButton(Scene& s, Transform* canvas, GameManager* gm, AdManager* ad, const ScreenBindings& b) {
    Screen button = ui::BuildScreen(s, canvas, "ad_button", b);
    gm->includeAdButton = true;
    gm->adButton = button.Require<Button>("AdButton");
    ad->countdownBar = button.Require("AdCountdownBar");
    ad->adButtonContentImg = {button.Require("AdButtonIcon")};
    ad->adButtonContentText = {button.Require("AdButtonText")};
}

void BindPauseMenu(Screen& screen, GameManager* gm) {
    gm->pauseMenu = screen.Require(BattleObjects::PauseMenu);
    gm->SoundButton = screen.Require<Image>("SoundIcon");
    gm->soundButtonNormal = SpriteNamed("ui/icon/sound_on");
    gm->soundButtonMuted = SpriteNamed("ui/icon/sound_off");
}

void BindVictoryScreen(Screen& screen, GameManager* gm) {
    gm->nextLevelMenu = screen.Require(BattleObjects::NextLevelMenu);
}

// The statistics sit on the victory panel but belong to the statistics, so a defeat screen can show the
// same panel.
void BindStatistics(Screen& screen, BattleStatistics* stats) {
    stats->moneySpentTextUI = screen.Require<Text>("MoneySpentText");
    stats->timePlayedTextUI = screen.Require<Text>("TimePlayedText");
    stats->unitsTextUI = screen.Require<Text>("UnitsText");
    stats->unitsKilledTextUI = screen.Require<Text>("UnitsKilledText");
    stats->unitsLostTextUI = screen.Require<Text>("UnitsLostText");
    stats->_userInterfacePanel = screen.Require(BattleObjects::StatisticsPanel);
}

void BindUnlockedUnitPopup(Screen& screen, GameManager* gm, const LevelDesc& L) {
    gm->unlockedUnitUI = screen.Require(BattleObjects::UnlockedUnitUI);
    // The close button is its own object, shown over the popup.
    gm->unlockedUnitButton = screen.Require(BattleObjects::UnlockedUnitButton);
    if (gm->unlockedUnitButton && !L.unlockNewUnit) gm->unlockedUnitButton->SetActive(false);
}

// The defeat screen, and the line at the player's end that the enemy must not cross.
void BindDefeat(Scene& s, Screen& screen, GameManager* gm, const Field& f) {
    GameObject* menu = screen.Require(BattleObjects::LostGameMenu);
    GameObject* line = s.CreateObject(BattleObjects::DefeatTrigger);
    line->transform()->SetPosition({f.left, 0, 0});
    auto* box = line->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->size = {kWinTriggerWidth, kWinTriggerHeight};
    auto* sound = line->AddComponent<AudioSource>();
    sound->clip = ClipNamed("defeat");
    auto* lose = line->AddComponent<EnemyCollisionWin>();
    lose->audioSource = sound;
    lose->LostGameMenu = menu;
    if (menu) menu->SetActive(false);
    if (gm->pauseMenuOnlineCreative)
        lose->pauseMenuOnlineCreative =
            gm->pauseMenuOnlineCreative->GetComponent<PauseMenuOnlineCreativeUI>();
}

// The pause and result panel of an online level; its background is shown only when pausing.
void BindOnlinePanel(Screen& screen, GameManager* gm) {
    GameObject* root = screen.Require("PauseMenuOnlineCreative");
    if (!root) return;
    auto* panelUI = root->AddComponent<PauseMenuOnlineCreativeUI>();
    gm->pauseMenuOnlineCreative = root;
    gm->backgroundPauseMenuOnlineCreative = screen.Require("BackgroundPauseMenuOnlineCreative");
    panelUI->levelNameTxt = screen.Require<Text>("LevelNameText");
    panelUI->resumeBtn = screen.Require<Button>("OnlineResumeButton");
    panelUI->buttonClosePanel = screen.Require<Button>("OnlineCloseButton");
    BindOnlinePauseMenu(screen, panelUI);
}
}  // namespace

void BuildBackdrop(Scene& s, MapType mapType) {
    LevelDesc d;
    d.mapType = mapType;
    d.trenches = {{-3.5f, TrenchOwner::Player}, {4.5f, TrenchOwner::Enemy}};
    Field f{Battlefield::kPlayerEndX, Battlefield::kPlayerEndX + d.length};
    Camera* cam = BuildCamera(s, f);
    cam->GetComponent<CameraController>()->SetEnabled(false);
    cam->transform()->SetPosition({0, kCameraY, -10});
    BuildScenery(s, d, f, cam);
}

Camera* BuildMenuBattleCamera(Scene& s, float left, float right) {
    Camera* cam = BuildCamera(s, {left, right});
    cam->GetComponent<CameraController>()->SetEnabled(false);
    cam->transform()->SetPosition({(left + right) / 2, kCameraY, -10});
    return cam;
}

GameObject* BuildSceneryGroup(Scene& s, Camera* cam, MapType mapType, float left, float right,
                              const std::string& playerArmy, const std::string& enemyArmy,
                              const std::string& name) {
    GameObject* group = s.CreateObject(name);
    LevelDesc d;
    d.mapType = mapType;
    d.playerArmy = playerArmy;
    d.enemyArmy = enemyArmy;
    d.trenches.clear();
    BuildGround(s, d, {left, right}, cam, group->transform());
    return group;
}

GameObject* BuildWeatherEffect(Scene& s, Camera* cam, Weather weather, const std::string& name) {
    return BuildWeather(s, weather, cam, name);
}

LevelDesc EditorBattlefieldLevel() {
    LevelDesc d = LevelForScene(Scenes::EditorBattlefield);
    d.sceneIndex = Scenes::EditorBattlefield;
    d.name = "Custom level";
    d.campaign.clear();
    // The far end by the length setting; its controller moves the win trigger there again when it starts.
    if (CustomLevelManager::LengthLimits limits{};
        CustomLevelManager::LimitsForLength(CustomLevelManager::levelLength, limits))
        d.length = limits.farEndX - Battlefield::kPlayerEndX;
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
    Camera* cam = BuildCamera(s, f, L.sceneIndex);
    if (L.sceneIndex == Scenes::EditorBattlefield) {
        // The editor's own builder may have made its controller already, with the screens bound to it.
        auto* editor = s.FindObjectOfType<CustomLevelManager>();
        if (!editor) editor = s.CreateObject("CustomLevelManager")->AddComponent<CustomLevelManager>();
        BuildEditorScenery(s, L, cam, editor);
    } else {
        BuildScenery(s, L, f, cam);
    }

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
    // The ad flow on its own object, so that the reward sound it takes is its own.
    GameObject* adObject = s.CreateObject("AdManager", controller->transform());
    auto* adSound = adObject->AddComponent<AudioSource>();
    adSound->clip = ClipNamed("buy");
    AdManager* ad = adObject->AddComponent<AdManager>();
    AddSoundBanks(s, controller);

    // The guided battles keep their screen to the lesson.
    const bool adButton = L.tutorial == 0;
    ScreenBindings b = BattleBindings(gm, mm, ad, L);
    if (adButton) ui::BindMethods<AdManager>(b, ad, {{"PlayRewardedAd", &AdManager::PlayRewardedAd}});
    ui::BindMethods<AdManager>(
        b, ad, {{"NoButtonInternetConnectionClicked", &AdManager::NoButtonInternetConnectionClicked}});
    Screen hud = ui::BuildScreen(s, nullptr, "battle", b);
    mm->fundsText = hud.Require<Text>(BattleObjects::FundsText);
    GameObject* canvas = hud.Require(BattleObjects::Canvas);
    if (canvas && adButton) BuildAdButton(s, canvas->transform(), gm, ad, b);
    if (canvas) BuildBattleUnits(s, controller, canvas->transform(), L);
    if (canvas) AddBattleConveniences(s, controller, canvas->transform(), L);

    // Menus go on their own canvas so that they cover the buy bar.
    GameObject* menus = hud.Require(BattleObjects::MenuCanvas);
    Transform* m = menus ? menus->transform() : nullptr;
    Screen unlocked = ui::BuildScreen(s, m, "new_unit", b);
    BindUnlockedUnitPopup(unlocked, gm, L);
    Screen reward = ui::BuildScreen(s, m, "ad_reward", b);
    gm->RewardedAdFinishedPopupBox = reward.Require("RewardedAdFinishedPopupBox");
    if (gm->RewardedAdFinishedPopupBox) gm->RewardedAdFinishedPopupBox->AddComponent<RewardedAdBoxText>();
    ad->NoInternetConnectionBox = reward.Require("NoInternetConnectionBox");
    if (L.sceneIndex == Scenes::EditorBattlefield) {
        Screen online = ui::BuildScreen(s, m, "online_pause", b);
        BindOnlinePanel(online, gm);
    }
    Screen pause = ui::BuildScreen(s, m, "pause", b);
    BindPauseMenu(pause, gm);
    Screen victory = ui::BuildScreen(s, m, "victory", b);
    BindVictoryScreen(victory, gm);
    // Survival has its own defeat. The statistics panel comes after it, so that it shows on top.
    if (L.sceneIndex != Scenes::Survival) {
        Screen defeat = ui::BuildScreen(s, m, "defeat", b);
        BindDefeat(s, defeat, gm, f);
    }
    Screen statistics = ui::BuildScreen(s, m, "battle_statistics", b);
    BindStatistics(statistics, stats);
    ui::ReportUnusedHandlers(b, "the battle's screens");
    // Campaign battles only: a rating is kept per scene, and the editor battlefield plays every level.
    if (CampaignOfScene(L.sceneIndex)) AddLevelFeedback(s, controller, m, pause.Find("PausePanel"));
    BuildTutorial(s, L);
}
