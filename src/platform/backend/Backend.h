// The device behind the frame loop: a window (SDL2), an offscreen software canvas, or nothing at all.
#pragma once
#include <functional>
#include <memory>
#include <string>

class Backend {
public:
    enum class Mode { Window, Offscreen, Headless };

    // Opens the device and installs its audio backend (the mix bus on an SDL device when one opens, silence
    // otherwise). Returns nullptr when the mode cannot start (a window without a display); the reason is
    // logged.
    static std::unique_ptr<Backend> Create(Mode mode, int width = 1280, int height = 720);
    // Puts the silent audio backend back when this backend's mixer is the installed one.
    virtual ~Backend();

    // Starts the input frame (Input::BeginFrame) and feeds it the pending events. False once the player
    // closed the window.
    virtual bool PumpEvents() = 0;
    // Draws the active scene: the world through Camera::main(), its particles, then every canvas.
    // Nothing when headless.
    virtual void RenderFrame() = 0;
    // PNG of the last rendered frame; false when there is no renderer or the file cannot be written.
    // Between RenderFrame and Present the pixels are read as drawn; after Present the frame is drawn again.
    virtual bool SaveScreenshot(const std::string& pngPath) = 0;
    virtual void Present() = 0;
    virtual bool hasRenderer() const = 0;
    // Whether the loop should advance by measured real time (a window) rather than by a fixed step.
    virtual bool PreferRealTime() const;

    // Window mode only; the others ignore it.
    virtual void SetFullscreen(bool /*on*/) {}
    virtual bool fullscreen() const { return false; }
    // Gives the window w x h pixels (out of fullscreen first); false without a window.
    virtual bool ResizeWindow(int /*w*/, int /*h*/) { return false; }

    // The application hears about focus changes and about being minimised / sent to the background
    // (paused) and restored. Called from PumpEvents on the game thread; nullptr removes the listener.
    static void SetFocusListener(std::function<void(bool focused)> listener);
    static void SetPauseListener(std::function<void(bool paused)> listener);

    // "window", "offscreen" or "headless".
    static bool ParseMode(const std::string& name, Mode& out);

protected:
    static void NotifyFocus(bool focused);
    static void NotifyPause(bool paused);
    // The mixer this backend installed into Audio, if any.
    class AudioBackend* installedAudio_ = nullptr;
};

// Whether the game's font has a glyph for every character of the text (line breaks and spaces aside).
bool FontProvidesAll(const std::string& utf8);
