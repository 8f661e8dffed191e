// Offscreen and window frames: where world sprites and UI land, what covers what, mirroring and fills.
#include "BackendFixture.h"
#include "platform/backend/sdl/SceneRenderer.h"
#include "platform/backend/sdl/SdlBackend.h"

namespace {
constexpr float kPixelsPerUnit = 72;  // orthographicSize 5 over 720 rows

// Screen pixel (x right, y down) of a world point under a camera at the origin.
SDL_Point ToPixel(float wx, float wy) {
    return {int(std::lround(640 + wx * kPixelsPerUnit)), int(std::lround(360 - wy * kPixelsPerUnit))};
}

char Classify(SDL_Color c) {
    if (Near(c, kRed)) return 'R';
    if (Near(c, kGreen)) return 'G';
    if (Near(c, kBlue)) return 'B';
    if (Near(c, kSky)) return 'S';
    return '?';
}
}  // namespace

void PrintTo(Backend::Mode mode, std::ostream* os) {
    *os << (mode == Backend::Mode::Window ? "window" : "offscreen");
}

class PlacementTest : public BackendFixture, public ::testing::WithParamInterface<Backend::Mode> {};

// One sprite and one UI image: the world is y-up around the camera at 72 px per unit, the canvas is y-up
// from the bottom-left, and a window gives the same picture as the offscreen canvas (read after Present).
TEST_P(PlacementTest, WorldAndCanvasLandWhereTheCameraAndRectSayOnAnUnboxedFrame) {
    OpenBackend(GetParam());
    MakeCamera();
    auto red = SolidSprite(kRed);  // one world unit square
    MakeSprite(red.get(), {2, 1, 0});
    Canvas* canvas = MakeCanvas();
    auto* img = MakeUi(canvas, 10, 10, 50, 50)->AddComponent<Image>();
    img->color = {0, 0, 1, 1};

    auto shot = Frame(/*presentFirst=*/GetParam() == Backend::Mode::Window);
    ASSERT_TRUE(shot->ok());
    ASSERT_EQ(shot->w(), 1280);
    ASSERT_EQ(shot->h(), 720);
    struct Probe {
        SDL_Point at;
        char expected;
    };
    const Probe probes[] = {
        {ToPixel(2, 1), 'R'},    {ToPixel(2.4f, 1.4f), 'R'}, {ToPixel(2, 0.4f), 'S'}, {ToPixel(2, 1.6f), 'S'},
        {ToPixel(1.4f, 1), 'S'}, {ToPixel(0, 0), 'S'},       {{35, 720 - 35}, 'B'},   {{12, 720 - 58}, 'B'},
        {{35, 720 - 65}, 'S'},   {{65, 720 - 35}, 'S'},      {{1279, 0}, 'S'},        {{0, 719}, 'S'},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(Classify(shot->At(p.at.x, p.at.y)), p.expected)
            << "at " << p.at.x << "," << p.at.y << " got " << Hex(shot->At(p.at.x, p.at.y));
}

INSTANTIATE_TEST_SUITE_P(Modes, PlacementTest,
                         ::testing::Values(Backend::Mode::Offscreen, Backend::Mode::Window),
                         [](const ::testing::TestParamInfo<Backend::Mode>& p) {
                             return p.param == Backend::Mode::Window ? "Window" : "Offscreen";
                         });

// Higher sortingOrder covers lower; within one order the sprite lower on screen is in front.
TEST_F(BackendFixture, SortingOrderThenLowerYDecidesWhichSpriteCovers) {
    OpenBackend(Backend::Mode::Offscreen);
    MakeCamera();
    auto red = SolidSprite(kRed), green = SolidSprite(kGreen);
    SpriteRenderer* a = MakeSprite(red.get(), {0, 0, 0});
    SpriteRenderer* b = MakeSprite(green.get(), {0.2f, 0, 0});
    struct Case {
        int orderA, orderB;
        float yA, yB;
        char front;
    };
    const Case cases[] = {
        {1, 0, 0, 0, 'R'},    {0, 1, 0, 0, 'G'},     {0, 0, 0, 0.3f, 'R'},
        {0, 0, 0.3f, 0, 'G'}, {0, -1, 0.3f, 0, 'R'}, {5, 5, -0.1f, 0.1f, 'R'},
    };
    for (const Case& c : cases) {
        a->sortingOrder = c.orderA;
        b->sortingOrder = c.orderB;
        a->transform()->SetPosition({0, c.yA, 0});
        b->transform()->SetPosition({0.2f, c.yB, 0});
        auto shot = Frame();
        SDL_Point p = ToPixel(0.1f, 0.15f);
        EXPECT_EQ(Classify(shot->At(p.x, p.y)), c.front)
            << "orders " << c.orderA << "/" << c.orderB << " y " << c.yA << "/" << c.yB;
    }
}

// flipX and a negative x scale each mirror the sprite about its pivot, and together cancel out; a half
// turn mirrors it as well (the test sprite is symmetric top to bottom).
TEST_F(BackendFixture, FlipXAndNegativeScaleMirrorAboutThePivot) {
    OpenBackend(Backend::Mode::Offscreen);
    MakeCamera();
    struct Case {
        float pivotX;
        bool flipX;
        float scaleX, rotation;
        const char* along;  // what lies at world x = -1.5, -0.5, 0.5, 1.5
    };
    const Case cases[] = {
        {0.5f, false, 1, 0, "SRGS"}, {0.5f, true, 1, 0, "SGRS"}, {0.5f, false, -1, 0, "SGRS"},
        {0.5f, true, -1, 0, "SRGS"}, {0, false, 1, 0, "SSRG"},   {0, true, 1, 0, "GRSS"},
        {0, false, -1, 0, "GRSS"},   {0, false, 1, 180, "GRSS"}, {0, true, 1, 180, "SSRG"},
    };
    for (const Case& c : cases) {
        // Two units wide and one high: red on the left half, green on the right.
        auto def =
            PaintedSprite(32, 16, 16, c.pivotX, 0.5f, [](int x, int) { return x < 16 ? kRed : kGreen; });
        SpriteRenderer* sr = MakeSprite(def.get(), {0, 0, 0});
        sr->flipX = c.flipX;
        sr->transform()->SetLocalScale({c.scaleX, 1, 1});
        sr->transform()->SetLocalRotation(c.rotation);
        auto shot = Frame();
        std::string seen;
        for (float x : {-1.5f, -0.5f, 0.5f, 1.5f}) {
            SDL_Point p = ToPixel(x, 0.1f);
            seen += Classify(shot->At(p.x, p.y));
        }
        EXPECT_EQ(seen, c.along) << "pivot " << c.pivotX << " flip " << c.flipX << " scale " << c.scaleX
                                 << " rotation " << c.rotation;
        sr->gameObject()->SetActive(false);
    }
}

// What a filled image shows is what its hit test claims: every probe away from the fill's edge is drawn
// exactly where Image::FillContains says the fill is.
TEST_F(BackendFixture, FilledImagesDrawWhatFillContainsReports) {
    OpenBackend(Backend::Mode::Offscreen);
    MakeCamera();
    Canvas* canvas = MakeCanvas();
    auto* img = MakeUi(canvas, 100, 100, 240, 160)->AddComponent<Image>();
    img->color = {0, 0, 1, 1};
    img->type = Image::Type::Filled;
    using M = Image::FillMethod;
    struct Case {
        M method;
        int origin;
        float amount;
        bool clockwise;
    };
    const Case cases[] = {
        {M::Horizontal, 0, 0.3f, true}, {M::Horizontal, 1, 0.6f, true}, {M::Vertical, 0, 0.25f, true},
        {M::Vertical, 1, 0.7f, true},   {M::Radial360, 2, 0.3f, true},  {M::Radial360, 0, 0.62f, false},
        {M::Radial360, 1, 0.9f, true},  {M::Radial360, 3, 0.1f, false}, {M::Radial360, 2, 1.0f, true},
    };
    constexpr float kEdge = 3;  // canvas pixels: probes this near an edge of the fill are skipped
    for (const Case& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillAmount = c.amount;
        img->fillClockwise = c.clockwise;
        auto shot = Frame();
        int checked = 0, wrong = 0;
        for (float y = 104; y < 260; y += 8)
            for (float x = 104; x < 340; x += 8) {
                bool in = img->FillContains({x, y});
                bool clear = true;
                for (Vector2 d : {Vector2{kEdge, 0}, Vector2{-kEdge, 0}, Vector2{0, kEdge},
                                  Vector2{0, -kEdge}, Vector2{kEdge, kEdge}, Vector2{-kEdge, -kEdge},
                                  Vector2{kEdge, -kEdge}, Vector2{-kEdge, kEdge}})
                    clear = clear && img->FillContains({x + d.x, y + d.y}) == in;
                if (!clear) continue;
                ++checked;
                char seen = Classify(shot->At(int(x), 720 - 1 - int(y)));
                if (seen != (in ? 'B' : 'S')) ++wrong;
            }
        EXPECT_GT(checked, 300);
        EXPECT_EQ(wrong, 0) << "method " << int(c.method) << " origin " << c.origin << " amount " << c.amount
                            << " clockwise " << c.clockwise;
    }
}

// A camera that names the art's density draws the world at the art's own resolution and scales it up by
// nearest sampling (9 world units of 30 pixels: 270 rows for 720, 8/3 screen pixels per art pixel); the UI
// is drawn over it at the screen's own resolution.
TEST_P(PlacementTest, AtTheArtsResolutionArtPixelsStaySolidTilesMeetAndTheUiStaysFine) {
    OpenBackend(GetParam());
    Camera* cam = MakeCamera({0.37f, 0.11f, -10});  // off the art's grid, as a scrolled battle camera is
    cam->orthographicSize = 4.5f;
    cam->artPixelsPerUnit = 30;
    // A strip of tiles of 7 pixels across the whole view, and columns one art pixel wide above it.
    auto tile = PaintedSprite(7, 6, 30, 0.5f, 0.5f, [](int, int) { return kGreen; });
    SpriteRenderer* strip = MakeSprite(tile.get(), {0.2f, -1, 0});
    strip->drawMode = SpriteRenderer::DrawMode::Tiled;
    strip->size = {30, 0.2f};
    auto columns = PaintedSprite(300, 6, 30, 0.5f, 0.5f, [](int x, int) { return x % 2 ? kBlue : kRed; });
    MakeSprite(columns.get(), {0.05f, 1, 0});
    Canvas* canvas = MakeCanvas();
    MakeUi(canvas, 101, 700, 3, 10)->AddComponent<Image>()->color = {0, 0, 1, 1};

    auto shot = Frame(/*presentFirst=*/GetParam() == Backend::Mode::Window);
    ASSERT_TRUE(shot->ok());
    const int stripRow = 360 + int(std::lround((1 + 0.11f) * 80));
    std::string seams;
    for (int x = 0; x < 1280; ++x)
        if (Classify(shot->At(x, stripRow)) != 'G') seams += " " + std::to_string(x);
    EXPECT_EQ(seams, "") << "columns of the strip not drawn";
    // Each art pixel of the columns is two or three screen pixels of its own pure colour.
    const int colRow = 360 - int(std::lround((1 - 0.11f) * 80));
    std::vector<int> runs;
    char last = 0;
    for (int x = 300; x < 900; ++x) {
        const char c = Classify(shot->At(x, colRow));
        ASSERT_TRUE(c == 'R' || c == 'B') << "at " << x << " got " << Hex(shot->At(x, colRow));
        if (c == last)
            ++runs.back();
        else
            runs.push_back(1);
        last = c;
    }
    ASSERT_GT(runs.size(), 100u);
    for (size_t i = 1; i + 1 < runs.size(); ++i) EXPECT_TRUE(runs[i] == 2 || runs[i] == 3) << runs[i];
    // The UI element keeps its own three screen pixels.
    const char ui[] = {Classify(shot->At(100, 15)), Classify(shot->At(101, 15)), Classify(shot->At(103, 15)),
                       Classify(shot->At(104, 15))};
    EXPECT_NE(ui[0], 'B');
    EXPECT_EQ(ui[1], 'B');
    EXPECT_EQ(ui[2], 'B');
    EXPECT_NE(ui[3], 'B');
}

// Particles are drawn up to a budget per effect and one per frame; beyond them the effect thins out
// evenly, and every effect keeps a share.
TEST_F(BackendFixture, ParticlesAreDrawnWithinTheirEffectsAndTheFramesBudgets) {
    OpenBackend(Backend::Mode::Offscreen);
    MakeCamera();
    struct Case {
        int effects, burst;
        int atMost;  // particles drawn
    };
    for (const Case& c : {Case{1, 50, 50}, Case{1, 600, 96}, Case{30, 90, 1200}}) {
        std::vector<GameObject*> made;
        for (int i = 0; i < c.effects; ++i) {
            GameObject* g = Make("Smoke", {float(i % 10) - 5, float(i / 10) - 1, 0});
            auto* ps = g->AddComponent<ParticleSystem>();
            ParticleSystem::ApplyPreset(*ps, ParticleSystem::Preset::Smoke);
            ps->burst = c.burst;
            ps->rate = 0;
            ps->speed = 0;
            ps->Play();
            made.push_back(g);
        }
        Step();
        const auto& st = dynamic_cast<SdlBackend&>(*backend).sceneRenderer().stats();
        EXPECT_LE(st.particles, c.atMost) << c.effects << " x " << c.burst;
        EXPECT_GE(st.particles, std::min(c.atMost, c.effects * c.burst) * 9 / 10)
            << c.effects << " x " << c.burst;
        EXPECT_EQ(st.particles + st.particlesSkipped, c.effects * c.burst);
        for (GameObject* g : made) scene->Destroy(g);
        Step();
    }
}
