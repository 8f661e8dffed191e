// Any shape of window shows the whole view: the logical screen follows resizes and fullscreen both ways,
// a button at the top right stays on screen, a portrait window keeps the world's full height.
#include "BackendFixture.h"
#include "platform/Display.h"

namespace {

constexpr SDL_Color kCorner{255, 0, 0, 255};

TEST_F(BackendFixture, EveryWindowShapeShowsTheWholeViewAndFullscreenGoesBothWays) {
    OpenBackend(Backend::Mode::Window, 1280, 720);
    Camera* cam = MakeCamera();
    // A square anchored to the top-right corner, as the pause button is.
    GameObject* corner = scene->CreateUIObject("Corner", MakeCanvas()->transform());
    auto* rt = static_cast<RectTransform*>(corner->transform());
    rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};
    rt->sizeDelta = {40, 40};
    corner->AddComponent<Image>()->color = {1, 0, 0, 1};

    struct Case {
        const char* what;
        int w, h;  // the window asked for; 0: fullscreen toggled instead
        float logicalW, logicalH;
    };
    const Case cases[] = {
        {"the reference window", 1280, 720, 1280, 720},
        {"a narrower window", 1000, 720, 1000, 720},
        {"a portrait window: readable UI, the world at full height", 405, 720, 820, 1458},
        {"a 21:9 window", 1680, 720, 1680, 720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(backend->ResizeWindow(c.w, c.h));
        for (int i = 0; i < 3; ++i) backend->PumpEvents();
        std::unique_ptr<Shot> shot = Frame();
        ASSERT_TRUE(shot->ok());
        EXPECT_EQ(Display::width(), c.logicalW);
        EXPECT_EQ(Display::height(), c.logicalH);
        // The whole window is drawn: no bars, nothing cut off.
        EXPECT_EQ(shot->w(), c.w);
        EXPECT_EQ(shot->h(), c.h);
        // The corner's square is drawn in the window's own top-right corner, whatever its shape.
        EXPECT_TRUE(Near(shot->At(shot->w() - 3, 3), kCorner)) << Hex(shot->At(shot->w() - 3, 3));
        EXPECT_TRUE(Near(shot->At(c.w / 2, c.h / 2), kSky)) << "the world behind fills the window";
        // The camera shows the world's full height, and as much of its width as the shape allows.
        EXPECT_FLOAT_EQ(cam->WorldWidth(), cam->WorldHeight() * c.logicalW / c.logicalH);
    }

    // F11 twice after a resize: the full screen shows the whole view, and the window comes back as it was.
    ASSERT_TRUE(backend->ResizeWindow(1000, 720));
    backend->PumpEvents();
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "fullscreen" : "back in the window");
        backend->SetFullscreen(on);
        for (int i = 0; i < 3; ++i) backend->PumpEvents();
        EXPECT_EQ(backend->fullscreen(), on);
        std::unique_ptr<Shot> shot = Frame();
        ASSERT_TRUE(shot->ok());
        if (!on) {
            EXPECT_NEAR(shot->w(), 1000, 2);
            EXPECT_NEAR(shot->h(), 720, 2);
        }
        EXPECT_NEAR(Display::width() / Display::height(), float(shot->w()) / float(shot->h()), 0.01f);
        EXPECT_TRUE(Near(shot->At(shot->w() - 3, 3), kCorner)) << Hex(shot->At(shot->w() - 3, 3));
    }
}

// The player's UI scale: the same widget covers more of the screen, the world's view stays, and the
// scale keeps to its range.
TEST_F(BackendFixture, TheUiScaleDrawsTheInterfaceLargerAndLeavesTheWorldAlone) {
    OpenBackend(Backend::Mode::Offscreen, 1280, 720);
    Camera* cam = MakeCamera();
    GameObject* square = scene->CreateUIObject("Square", MakeCanvas()->transform());
    auto* rt = static_cast<RectTransform*>(square->transform());
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->sizeDelta = {100, 100};
    square->AddComponent<Image>()->color = {1, 0, 0, 1};
    struct Case {
        float asked, scale;
        int logicalH;
    };
    for (Case c : {Case{1, 1, 720}, Case{1.2f, 1.2f, 600}, Case{0.8f, 0.8f, 900}, Case{3, 1.2f, 600},
                   Case{0.1f, 0.8f, 900}}) {
        SCOPED_TRACE(c.asked);
        Display::SetUiScale(c.asked);
        EXPECT_FLOAT_EQ(Display::uiScale(), c.scale);
        std::unique_ptr<Shot> shot = Frame();
        ASSERT_TRUE(shot->ok());
        EXPECT_EQ(Display::height(), c.logicalH);
        // The square's far corner lands at 100 logical pixels, scaled to the 720 pixels of the output.
        int edge = int(100 * c.scale + 0.5f);
        EXPECT_TRUE(Near(shot->At(edge - 3, shot->h() - edge + 3), kCorner));
        EXPECT_TRUE(Near(shot->At(edge + 3, shot->h() - edge - 3), kSky));
        EXPECT_NEAR(cam->WorldWidth(), cam->WorldHeight() * 1280.0f / 720.0f, 0.01f);  // whole pixels
    }
    Display::SetUiScale(1);
}

}  // namespace
