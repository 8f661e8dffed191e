// WebPage: the browser's frame callbacks driving the game, and the persistent folder synced to IndexedDB.
#include "platform/backend/web/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <string>
#include <utility>

#include "platform/Display.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Transform.h"
#include "platform/UI.h"

// The page's script (web/pre.js) defines these hooks; a page without them runs the game all the same.
EM_JS(void, FirestepExited, (int code), {
    if (Module.firestepExited) Module.firestepExited(code);
});
// The script marks the folder dirty when a file in it is written, moved or removed.
EM_JS(void, FirestepSyncStorage, (), {
    if (Module.firestepSyncStorage) Module.firestepSyncStorage();
});

namespace {

constexpr double kSliceMs = 12;  // ms of frames per callback when nothing is drawn: the page stays responsive

struct Frames {
    std::function<bool()> step;
    std::function<int()> finish;
    bool drawFrames = true;
};

void Finish(Frames& f) {
    emscripten_cancel_main_loop();
    const int code = f.finish();
    WebPage::SyncStorage();
    // The page learns the exit code (and the test harness that the run is over) before the runtime ends.
    FirestepExited(code);
    emscripten_force_exit(code);
}

void Callback(void* arg) {
    Frames& f = *static_cast<Frames*>(arg);
    if (f.drawFrames) {
        if (!f.step()) return Finish(f);
        WebPage::SyncStorage();
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    do {
        if (!f.step()) return Finish(f);
    } while (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() <
             kSliceMs);
    WebPage::SyncStorage();
}

}  // namespace

void WebPage::RunFrames(std::function<bool()> step, std::function<int()> finish, bool drawFrames) {
    static Frames frames;
    frames = Frames{std::move(step), std::move(finish), drawFrames};
    // 0 frames a second: the browser's animation frames when drawing; otherwise the quickest timer.
    emscripten_set_main_loop_arg(Callback, &frames, 0, 0);
    if (!drawFrames) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    // Unwinds main() without ending the runtime; the callbacks go on.
    emscripten_exit_with_live_runtime();
    __builtin_unreachable();
}

void WebPage::SyncStorage() {
    FirestepSyncStorage();
}

// For the page's tests, which click like a player: where the active element NAME (a name or a path) lies,
// as fractions of the screen from its top-left corner ("x y"), or "" when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* firestep_element_at(const char* name) {
    static std::string answer;
    answer.clear();
    Scene* s = SceneManager::GetActiveScene();
    GameObject* g = s ? s->Find(name) : nullptr;
    auto* rt = g && g->activeInHierarchy() ? dynamic_cast<RectTransform*>(g->transform()) : nullptr;
    if (!rt) return answer.c_str();
    auto r = rt->WorldRect();  // logical screen pixels, origin bottom-left
    answer = std::to_string((r.x + r.w / 2) / Display::width()) + " " +
             std::to_string(1 - (r.y + r.h / 2) / Display::height());
    return answer.c_str();
}
