// A scene fixture with a real backend: builds tiny scenes, renders a frame and reads the screenshot back.
#pragma once
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "common/SceneFixture.h"
#include "platform/Camera.h"
#include "platform/Render.h"
#include "platform/UI.h"
#include "platform/backend/Backend.h"

// The pixels of a saved PNG, read through SDL_image as the player's viewer would.
class Shot {
public:
    explicit Shot(const std::string& path) {
        if (SDL_Surface* raw = IMG_Load(path.c_str())) {
            s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Shot() { SDL_FreeSurface(s_); }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;
    bool ok() const { return s_ != nullptr; }
    int w() const { return s_ ? s_->w : 0; }
    int h() const { return s_ ? s_->h : 0; }
    // x from the left, y from the top (image rows).
    SDL_Color At(int x, int y) const {
        auto* row = static_cast<const Uint8*>(s_->pixels) + size_t(y) * size_t(s_->pitch);
        Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
        return {Uint8(p >> 16), Uint8(p >> 8), Uint8(p), 255};
    }

private:
    SDL_Surface* s_ = nullptr;
};

inline bool Near(SDL_Color a, SDL_Color b, int tol = 8) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}
inline std::string Hex(SDL_Color c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}

constexpr SDL_Color kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};
constexpr SDL_Color kSky{51, 102, 153, 255};  // the camera background used by these tests
constexpr Color kSkyColor{0.2f, 0.4f, 0.6f, 1};

// A sprite painted by a function of its pixel (x from the left, y from the top).
template <class Paint>
std::shared_ptr<SpriteData> PaintedSprite(int w, int h, float ppu, float pivotX, float pivotY, Paint paint) {
    auto img = std::make_shared<SpriteImage>();
    img->w = w;
    img->h = h;
    img->rgba.resize(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            SDL_Color c = paint(x, y);
            uint8_t* p = &img->rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    auto def = std::make_shared<SpriteData>();
    def->name = "test";
    def->image = img;
    def->pixelsPerUnit = ppu;
    def->pivotX = pivotX;
    def->pivotY = pivotY;
    return def;
}
inline std::shared_ptr<SpriteData> SolidSprite(SDL_Color c, int size = 32, float ppu = 32) {
    return PaintedSprite(size, size, ppu, 0.5f, 0.5f, [c](int, int) { return c; });
}

class BackendFixture : public SceneFixture {
protected:
    std::unique_ptr<Backend> backend;
    std::string pngPath;

    void OpenBackend(Backend::Mode mode, int w = 1280, int h = 720) {
        backend = Backend::Create(mode, w, h);
        ASSERT_TRUE(backend);
        Engine::SetRenderHook([this] { backend->RenderFrame(); });
    }
    void SetUp() override {
        SceneFixture::SetUp();
        pngPath = ::testing::TempDir() + "firestep_backend_" + std::to_string(::getpid()) + ".png";
    }
    void TearDown() override {
        Engine::ClearHooks();
        SceneFixture::TearDown();
        backend.reset();
        std::remove(pngPath.c_str());
    }
    // The main camera: orthographicSize 5 gives 72 screen pixels per world unit.
    Camera* MakeCamera(Vector3 at = {0, 0, -10}) {
        auto* cam = Make("Main Camera", at)->AddComponent<Camera>();
        cam->orthographicSize = 5;
        cam->backgroundColor = kSkyColor;
        return cam;
    }
    SpriteRenderer* MakeSprite(const SpriteData* def, Vector3 pos, int order = 0) {
        auto* sr = Make("Sprite", pos)->AddComponent<SpriteRenderer>();
        sr->sprite = def;
        sr->sortingOrder = order;
        return sr;
    }
    Canvas* MakeCanvas() {
        GameObject* g = scene->CreateUIObject("Canvas");
        return g->AddComponent<Canvas>();
    }
    // A UI element at canvas pixels (x, y) from the bottom-left, w x h.
    GameObject* MakeUi(Canvas* canvas, float x, float y, float w, float h) {
        GameObject* g = scene->CreateUIObject("Element", canvas->transform());
        auto* rt = static_cast<RectTransform*>(g->transform());
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = {x, y};
        rt->sizeDelta = {w, h};
        return g;
    }
    // Steps one frame through the real loop (the render hook draws it) and reads the PNG back.
    std::unique_ptr<Shot> Frame(bool presentFirst = false) {
        Step();
        if (presentFirst) backend->Present();
        EXPECT_TRUE(backend->SaveScreenshot(pngPath));
        return std::make_unique<Shot>(pngPath);
    }
};
