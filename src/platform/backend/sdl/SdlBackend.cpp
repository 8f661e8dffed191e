// The window and offscreen backends: SDL setup, event translation, frame drawing and screenshots.
#include "platform/backend/sdl/SdlBackend.h"

#include <SDL_image.h>

#include <algorithm>

#include "platform/Audio.h"
#include "platform/Device.h"
#include "platform/Display.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/backend/sdl/SceneRenderer.h"
#include "platform/backend/sdl/SdlAudioBackend.h"

std::unique_ptr<SdlBackend> SdlBackend::Open(Mode mode, int width, int height) {
    std::unique_ptr<SdlBackend> b(new SdlBackend(mode));
    width = std::max(1, width);
    height = std::max(1, height);
    // Runs of one texture go to the GPU together even when a renderer is named by hint.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (mode == Mode::Window) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Warn("window: no video ({})", SDL_GetError());
            return nullptr;
        }
        b->videoInit_ = true;
        // With no display SDL quietly falls back to its offscreen driver: a window nobody can see.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if (driver && SDL_strcmp(driver, "offscreen") == 0 &&
            !(asked && SDL_strcmp(asked, "offscreen") == 0)) {
            Log::Warn("window: no display to open a window on");
            return nullptr;
        }
        b->window_ = SDL_CreateWindow("Firestep", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                      height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!b->window_) {
            Log::Warn("window: not created ({})", SDL_GetError());
            return nullptr;
        }
        b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!b->renderer_) b->renderer_ = SDL_CreateRenderer(b->window_, -1, 0);
        // A battle is watched more than it is touched: the screen must not blank in the middle of one.
        SDL_DisableScreenSaver();
        // Only a window has a desktop and a browser to hand a link to; the address is checked first.
        Device::SetUrlOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    } else {
        // Offscreen needs no display at all: a software renderer drawing into a plain surface.
        b->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
        if (b->surface_) b->renderer_ = SDL_CreateSoftwareRenderer(b->surface_);
    }
    if (!b->renderer_) {
        Log::Warn("renderer: not created ({})", SDL_GetError());
        return nullptr;
    }
    b->FitView();
    b->scene_ = std::make_unique<SceneRenderer>(b->renderer_);

    if (auto audio = SdlAudioBackend::Open(Random::seed())) {
        b->installedAudio_ = audio.get();
        Audio::SetBackend(std::move(audio));
    } else {
        Audio::SetBackend(nullptr);
    }
    return b;
}

SdlBackend::SdlBackend(Mode mode) : mode_(mode) {}

SdlBackend::~SdlBackend() {
    scene_.reset();  // its textures belong to the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) {
        Device::SetUrlOpener(nullptr);
        SDL_EnableScreenSaver();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

const char* SdlBackend::rendererName() const {
    SDL_RendererInfo info{};
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return "";
    return info.name;
}

Vector2 SdlBackend::ToGame(float x, float y) {
    return {x, Display::height() - y};
}

void SdlBackend::FitView() {
    if (!renderer_) return;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    if (w == fittedW_ && h == fittedH_ && Display::uiScale() == fittedScale_) return;
    // The logical screen takes the window's shape, so no shape of window cuts the view or the UI off;
    // the renderer scales it to the window's pixels (bars only beyond the widest shape).
    fittedW_ = w;
    fittedH_ = h;
    fittedScale_ = Display::uiScale();
    Display::FitTo(w, h);
    SDL_RenderSetLogicalSize(renderer_, int(Display::width()), int(Display::height()));
}

void SdlBackend::SetFullscreen(bool on) {
    if (!window_ || on == fullscreen_) return;
    if (on) {
        SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        // A window system without a window manager (a bare X server) never acts on the fullscreen
        // request, yet SDL then takes the window for screen-sized and the frame is cropped; so the window
        // is first made as large as its screen by hand, which a window manager then makes fullscreen.
        SDL_Rect screen;
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) == 0) {
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, screen.x, screen.y);
            SDL_SetWindowSize(window_, screen.w, screen.h);
        }
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        // Back as it was before, whatever the window system kept of the full screen.
        SDL_SetWindowBordered(window_, SDL_TRUE);
        if (windowedW_ > 0 && windowedH_ > 0) SDL_SetWindowSize(window_, windowedW_, windowedH_);
        SDL_SetWindowPosition(window_, windowedX_, windowedY_);
    }
    fullscreen_ = on;
    FitView();
}

bool SdlBackend::ResizeWindow(int w, int h) {
    if (!window_ || w <= 0 || h <= 0) return false;
    if (fullscreen_) SetFullscreen(false);
    SDL_SetWindowSize(window_, w, h);
    FitView();
    return true;
}

void SdlBackend::HandleKey(const SDL_KeyboardEvent& k) {
    bool first = k.repeat == 0;
    switch (k.keysym.sym) {
        case SDLK_F11:  // the frame loop toggles, so a scenario or a replay's F11 does the same
            if (first) Input::KeyPressed(KeyCode::Fullscreen);
            return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // the phone's back button
            if (first) Input::KeyPressed(KeyCode::Escape);
            return;
        case SDLK_BACKSPACE:
            Input::KeyPressed(KeyCode::Backspace);
            return;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (first) Input::KeyPressed(KeyCode::Return);
            return;
        case SDLK_LEFT:
            Input::KeyPressed(KeyCode::Left);
            return;
        case SDLK_RIGHT:
            Input::KeyPressed(KeyCode::Right);
            return;
        case SDLK_SPACE:
            if (first) Input::KeyPressed(KeyCode::Space);
            return;
        default:
            if (k.keysym.sym >= SDLK_0 && k.keysym.sym <= SDLK_9 && first)
                Input::KeyPressed(KeyCode(int(KeyCode::Digit0) + (k.keysym.sym - SDLK_0)));
            return;
    }
}

bool SdlBackend::PumpEvents() {
    Input::BeginFrame();
    if (!window_) return true;
    bool keepRunning = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                keepRunning = false;
                break;
            case SDL_KEYDOWN:
                HandleKey(e.key);
                break;
            case SDL_TEXTINPUT:
                Input::TextTyped(e.text.text);
                break;
            // The renderer has already turned window pixels into logical ones (letterbox included).
            case SDL_MOUSEMOTION:
                Input::PointerMoved(ToGame(float(e.motion.x), float(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT)
                    Input::PointerPressed(ToGame(float(e.button.x), float(e.button.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    Input::PointerReleased(ToGame(float(e.button.x), float(e.button.y)));
                break;
            case SDL_MOUSEWHEEL:
                Input::Scrolled(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY
                                                                            : e.wheel.preciseY);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                if (!minimised_) NotifyPause(minimised_ = true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (minimised_) NotifyPause(minimised_ = false);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        FitView();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        NotifyFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        NotifyFocus(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        if (!minimised_) NotifyPause(minimised_ = true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        if (minimised_) NotifyPause(minimised_ = false);
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    return keepRunning;
}

void SdlBackend::RenderFrame() {
    if (!renderer_) return;
    FitView();  // a size change whose event has not come yet
    scene_->Draw(SceneManager::GetActiveScene());
    drawnSincePresent_ = true;
}

void SdlBackend::Present() {
    if (!renderer_) return;
    SDL_RenderPresent(renderer_);
    drawnSincePresent_ = false;
}

bool SdlBackend::SaveScreenshot(const std::string& pngPath) {
    if (!renderer_) return false;
    if (surface_) {
        // The canvas keeps its pixels after Present; only queued drawing must land first.
        SDL_RenderFlush(renderer_);
        return IMG_SavePNG(surface_, pngPath.c_str()) == 0;
    }
    // A window's back buffer is undefined after Present, so the frame is drawn again.
    if (!drawnSincePresent_) RenderFrame();
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    SDL_Rect vp;
    float sx = 1, sy = 1;
    SDL_RenderGetViewport(renderer_, &vp);
    SDL_RenderGetScale(renderer_, &sx, &sy);
    // The drawn area, less any bars; a pixel short of the output is the logical size's rounding, no bar.
    auto drawn = [](int out, float logical) { return float(out) - logical < 2 ? out : int(logical); };
    int w = drawn(outW, float(vp.w) * sx), h = drawn(outH, float(vp.h) * sy);
    if (w <= 0 || h <= 0) return false;
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return false;
    bool ok =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (ok) {
        SDL_Surface* view =
            SDL_CreateRGBSurfaceWithFormatFrom(shot->pixels, w, h, 32, shot->pitch, SDL_PIXELFORMAT_ARGB8888);
        // Read pixels carry no meaningful alpha; the PNG is opaque.
        SDL_SetSurfaceBlendMode(view, SDL_BLENDMODE_NONE);
        SDL_Surface* opaque = view ? SDL_ConvertSurfaceFormat(view, SDL_PIXELFORMAT_RGB888, 0) : nullptr;
        ok = opaque && IMG_SavePNG(opaque, pngPath.c_str()) == 0;
        SDL_FreeSurface(opaque);
        SDL_FreeSurface(view);
    }
    SDL_FreeSurface(shot);
    return ok;
}
