// The SDL backends: a resizable window with an accelerated renderer, or a software canvas offscreen.
#pragma once
#include <SDL.h>

#include <memory>

#include "platform/Math.h"
#include "platform/backend/Backend.h"

class SceneRenderer;
class SdlAudioBackend;

class SdlBackend : public Backend {
public:
    // nullptr when the window or renderer cannot be made (the reason is logged).
    static std::unique_ptr<SdlBackend> Open(Mode mode, int width, int height);
    ~SdlBackend() override;

    bool PumpEvents() override;
    void RenderFrame() override;
    bool SaveScreenshot(const std::string& pngPath) override;
    void Present() override;
    bool hasRenderer() const override { return renderer_ != nullptr; }
    bool PreferRealTime() const override { return mode_ == Mode::Window; }
    void SetFullscreen(bool on) override;
    bool ResizeWindow(int w, int h) override;
    bool fullscreen() const override { return fullscreen_; }

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    SceneRenderer& sceneRenderer() { return *scene_; }
    // The renderer's name as SDL reports it ("opengl", "software", ...).
    const char* rendererName() const;

private:
    explicit SdlBackend(Mode mode);
    void HandleKey(const SDL_KeyboardEvent& k);
    // Shapes the logical screen after the renderer's output when that changed (Display).
    void FitView();
    // Mouse positions arrive in logical pixels (y down); the game reads y up.
    static Vector2 ToGame(float x, float y);

    Mode mode_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the offscreen canvas
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    bool videoInit_ = false;
    bool fullscreen_ = false;
    bool minimised_ = false;
    bool drawnSincePresent_ = false;
    int fittedW_ = 0, fittedH_ = 0;  // the output size the logical screen was last shaped for
    float fittedScale_ = 1;          // and the UI scale it was shaped with
    int windowedW_ = 0, windowedH_ = 0, windowedX_ = 0, windowedY_ = 0;  // the window before fullscreen
};
