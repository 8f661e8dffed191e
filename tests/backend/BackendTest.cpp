// The three backends' capabilities, window events turned into game input, and the mixer's voices.
#include <cstdlib>
#include <cstring>

#include "BackendFixture.h"
#include "platform/backend/sdl/SdlBackend.h"

TEST_F(BackendFixture, EachModeReportsWhatItCanDo) {
    struct Case {
        Backend::Mode mode;
        bool renderer, realTime;
    };
    const Case cases[] = {
        {Backend::Mode::Headless, false, false},
        {Backend::Mode::Offscreen, true, false},
        {Backend::Mode::Window, true, true},
    };
    MakeCamera();
    for (const Case& c : cases) {
        OpenBackend(c.mode);
        EXPECT_EQ(backend->hasRenderer(), c.renderer);
        EXPECT_EQ(backend->PreferRealTime(), c.realTime);
        EXPECT_TRUE(backend->PumpEvents());
        Step();
        backend->Present();
        EXPECT_EQ(backend->SaveScreenshot(pngPath), c.renderer);
        Engine::ClearHooks();
        backend.reset();
    }
}

// Events arrive in window pixels; the game reads logical pixels of 1280 x 720 with y up. A window twice
// the logical size halves every coordinate.
TEST_F(BackendFixture, WindowEventsBecomeInputInLogicalYUpPixels) {
    OpenBackend(Backend::Mode::Window, 2560, 1440);
    auto* sdl = dynamic_cast<SdlBackend*>(backend.get());
    ASSERT_NE(sdl, nullptr);
    Uint32 win = SDL_GetWindowID(sdl->window());
    std::vector<bool> focus, pause;
    Backend::SetFocusListener([&](bool f) { focus.push_back(f); });
    Backend::SetPauseListener([&](bool p) { pause.push_back(p); });
    backend->PumpEvents();  // the window's own start-up events
    focus.clear();
    pause.clear();

    auto push = [&](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
    auto mouse = [&](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = win;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        push(e);
    };
    auto key = [&](SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = win;
        e.key.keysym.sym = k;
        push(e);
    };
    auto window = [&](Uint8 ev) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = win;
        e.window.event = ev;
        push(e);
    };

    mouse(SDL_MOUSEBUTTONDOWN, 200, 40);
    key(SDLK_ESCAPE);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = win;
    std::strcpy(text.text.text, "ñ");
    push(text);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = win;
    wheel.wheel.y = 2;
    wheel.wheel.preciseY = 2;
    push(wheel);
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    window(SDL_WINDOWEVENT_MINIMIZED);
    ASSERT_TRUE(backend->PumpEvents());
    EXPECT_TRUE(Input::GetMouseButtonDown());
    EXPECT_EQ(Input::mousePosition(), (Vector2{100, 700}));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(Input::inputString(), "ñ");
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta(), 2);
    EXPECT_EQ(focus, std::vector<bool>{false});
    EXPECT_EQ(pause, std::vector<bool>{true});

    mouse(SDL_MOUSEBUTTONUP, 2558, 1438);
    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    key(SDLK_F11);  // the frame loop, not the backend, toggles fullscreen on it
    ASSERT_TRUE(backend->PumpEvents());
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Fullscreen));
    EXPECT_TRUE(Input::GetMouseButtonUp());
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(Input::mousePosition(), (Vector2{1279, 1}));
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    EXPECT_EQ(pause, (std::vector<bool>{true, false}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(backend->PumpEvents());
    Backend::SetFocusListener(nullptr);
    Backend::SetPauseListener(nullptr);
}

// A source may hand over clips at any rate: the mixer resamples them, and refuses a clip with no rate.
TEST_F(BackendFixture, MixerPlaysClipsAtTheirOwnRate) {
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    std::string restore = saved ? saved : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    OpenBackend(Backend::Mode::Offscreen);
    AudioBackend& mixer = Audio::backend();
    EXPECT_FALSE(mixer.silent());
    struct Case {
        int rate;
        bool plays;
    };
    const Case cases[] = {{kClipSampleRate, true}, {22050, true}, {48000, true}, {0, false}};
    // One clip each, alive until the mixer is gone: the mixer keeps what it converted by the clip's address.
    AudioClipData clips[std::size(cases)];
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        AudioClipData& clip = clips[i];
        clip.name = "rate-" + std::to_string(c.rate);
        clip.sampleRate = c.rate;
        clip.samples.assign(4410, 1000);
        int voice = mixer.Play(&clip, 0.5f, /*loop=*/true);
        EXPECT_EQ(voice > 0, c.plays) << c.rate;
        EXPECT_EQ(mixer.IsPlaying(voice), c.plays) << c.rate;
        mixer.Stop(voice);
    }
    backend.reset();
    if (saved)
        setenv("SDL_AUDIODRIVER", restore.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

// With a device the mixer plays, and a full set of channels gives up its oldest voice; without one the
// game runs on silently. Either way the silent backend returns when the backend goes.
TEST_F(BackendFixture, MixerStealsTheOldestVoiceAndFallsBackToSilence) {
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    std::string restore = saved ? saved : "";
    AudioClipData clip;
    clip.name = "test-tone";
    clip.samples.assign(kClipSampleRate / 2, 0);
    for (size_t i = 0; i < clip.samples.size(); ++i) clip.samples[i] = int16_t((i % 100) * 200 - 10000);

    struct Case {
        const char* driver;
        bool silent;
    };
    for (const Case& c : {Case{"dummy", false}, Case{"no-such-audio-driver", true}}) {
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        OpenBackend(Backend::Mode::Offscreen);
        AudioBackend& mixer = Audio::backend();
        EXPECT_EQ(mixer.silent(), c.silent) << c.driver;
        if (!c.silent) {
            std::vector<int> voices;
            for (int i = 0; i < 33; ++i) voices.push_back(mixer.Play(&clip, 0.5f, /*loop=*/true));
            EXPECT_FALSE(mixer.IsPlaying(voices[0]));
            for (size_t i = 1; i < voices.size(); ++i) EXPECT_TRUE(mixer.IsPlaying(voices[i])) << i;
            mixer.Stop(voices[5]);
            EXPECT_FALSE(mixer.IsPlaying(voices[5]));
            EXPECT_EQ(mixer.Play(nullptr, 1, false), 0);
        }
        backend.reset();
        EXPECT_TRUE(Audio::backend().silent());
    }
    if (saved)
        setenv("SDL_AUDIODRIVER", restore.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}
