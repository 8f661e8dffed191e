// Backend creation, the focus and pause notifications, and the font coverage check.
#include "platform/backend/Backend.h"

#include <SDL_ttf.h>

#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/TextCache.h"

namespace {
// Process-wide on purpose: there is one application to tell, whichever backend is running.
std::function<void(bool)> gFocusListener;
std::function<void(bool)> gPauseListener;
}  // namespace

// Headless ignores the size and cannot fail here; for the other modes the caller must be ready for
// nullptr.
std::unique_ptr<Backend> Backend::Create(Mode mode, int width, int height) {
    if (mode == Mode::Headless) return std::make_unique<HeadlessBackend>();
    return SdlBackend::Open(mode, width, height);
}

Backend::~Backend() {
    // The address is compared so that a mixer installed since by another backend is left in place.
    if (installedAudio_ && &Audio::backend() == installedAudio_) Audio::SetBackend(nullptr);
}

bool Backend::PreferRealTime() const {
    return false;
}

void Backend::SetFocusListener(std::function<void(bool)> listener) {
    gFocusListener = std::move(listener);
}
void Backend::SetPauseListener(std::function<void(bool)> listener) {
    gPauseListener = std::move(listener);
}
// The listener is tested first, because calling an empty std::function throws.
void Backend::NotifyFocus(bool focused) {
    if (gFocusListener) gFocusListener(focused);
}
void Backend::NotifyPause(bool paused) {
    if (gPauseListener) gPauseListener(paused);
}

// Names must match exactly, in lower case; for an unknown one, out keeps its value.
bool Backend::ParseMode(const std::string& name, Mode& out) {
    if (name == "window")
        out = Mode::Window;
    else if (name == "offscreen")
        out = Mode::Offscreen;
    else if (name == "headless")
        out = Mode::Headless;
    else
        return false;
    return true;
}

bool FontProvidesAll(const std::string& utf8) {
    // SDL_ttf counts its initialisations, so the matching TTF_Quit below does not shut it down for
    // a backend that is using it.
    if (TTF_Init() != 0) return false;
    TTF_Font* font = TTF_OpenFont(FIRESTEP_FONT, 16);
    // Without the font the answer is false even for an empty text; with it, an empty text passes.
    bool all = font != nullptr;
    for (size_t i = 0; all && i < utf8.size();) {
        uint32_t c = NextCodePoint(utf8, i);
        if (c == '\n' || c == '\r' || c == '\t' || c == ' ') continue;
        // U+FFFD counts as missing even if the font has a glyph for it. The first missing
        // character ends the loop.
        all = c != 0xFFFD && TTF_GlyphIsProvided32(font, c) != 0;
    }
    if (font) TTF_CloseFont(font);
    TTF_Quit();
    return all;
}
