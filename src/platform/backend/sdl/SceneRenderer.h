// Draws a scene with SDL: the world through the main camera, particles, then the canvases of the UI.
#pragma once
#include <SDL.h>

#include <array>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/Render.h"
#include "platform/UI.h"
#include "platform/backend/sdl/QuadBatch.h"
#include "platform/backend/sdl/SpriteAtlas.h"
#include "platform/backend/sdl/TextCache.h"

class Scene;
class Camera;

class SceneRenderer {
public:
    explicit SceneRenderer(SDL_Renderer* renderer);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears to the camera's background (black bars around it) and draws everything; nullptr clears.
    void Draw(Scene* scene);

    struct Stats {
        int sprites = 0, particles = 0, uiElements = 0, drawCalls = 0;
        int particlesSkipped = 0;    // over the budgets of their effect or of the frame
        int worldW = 0, worldH = 0;  // the picture the world was drawn into (0: straight to the screen)
        double ownMs = 0;            // of the frame's drawing, what the game did itself (not inside SDL)
    };
    const Stats& stats() const { return stats_; }
    TextCache& text() { return text_; }

private:
    // x' = sx x + tx, y' = sy y + ty in canvas pixels: the accumulated local scales of UI elements.
    struct Affine {
        float sx = 1, tx = 0, sy = 1, ty = 0;
        float X(float x) const { return sx * x + tx; }
        float Y(float y) const { return sy * y + ty; }
    };
    struct Item {
        int order;
        int kind;  // 0 sprite, 1 particle system: particles come after sprites of the same order
        float y;
        unsigned seq;
        const Component* c;
    };

    void Collect(Scene& scene);
    enum class Kind { Other, Drawn, Emitter, Field, UiRoot };
    // What a component is to the renderer, from its dynamic type; a scene has few types and thousands of
    // components, and dynamic_cast on every one of them every frame costs more than drawing them.
    Kind KindOf(const Component* c);
    // Where the world is drawn: k pixels per world unit, the camera at the centre of a w x h picture;
    // snap puts upright sprites on whole pixels (the art's own grid).
    struct View {
        float k, camX, camY, w, h;
        bool snap;
    };
    void DrawWorld(const View& v);
    // Draws the world into the art-resolution picture; false when the renderer cannot have one.
    bool DrawWorldAtArtResolution(const Camera& cam);
    void DrawSprite(const SpriteRenderer& sr, const View& v);
    void DrawParticles(const ParticleSystem& ps, const View& v, int budget);
    void DrawUi(const Scene& scene);
    // The local scales of the graphic's object and of its ancestors, each about its own pivot.
    static Affine ScaleOf(const Transform* t);
    void SetClip(const RectTransform::Rect& clip);
    void DrawImage(const Image& img, const RectTransform::Rect& r, Color col, const Affine& m);
    void DrawText(const Text& txt, const RectTransform::Rect& r, Color col, const Affine& m);
    void DrawCaret(const InputField& field);
    // A canvas-space rectangle (y up) through m; uv of its top-left and bottom-right corners.
    void UiRect(SDL_Texture* tex, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                float v1, SDL_Color c, const Affine& m);
    const AtlasRegion& ParticleRegion(ParticleSystem::Preset p);

    SDL_Renderer* renderer_;
    SpriteAtlas atlas_;
    TextCache text_;
    QuadBatch batch_;
    Stats stats_;

    std::vector<std::pair<const std::type_info*, Kind>> kinds_;
    bool anyCanvas_ = false;
    std::vector<Item> items_;
    int liveParticles_ = 0;  // in the effects collected this frame, each counted up to its own budget
    SDL_Texture* worldTarget_ = nullptr;
    int worldTargetW_ = 0, worldTargetH_ = 0;
    bool worldTargetFailed_ = false;
    double sdlTargetSeconds_ = 0;  // this frame, in SDL's switches of target and the copy to the screen
    std::vector<UIDrawItem> ui_;
    std::unordered_map<const Text*, const InputField*> focusedText_;
    std::vector<const InputField*> caretOwed_;  // focused fields whose text was not drawn
    RectTransform::Rect clip_;
    // The logical screen of this frame (Display), read once when it starts.
    float logicalW_ = 1280, logicalH_ = 720;
    // Output pixels per logical pixel: text is rasterised at the output's resolution so that it stays
    // sharp in a large window or on a dense phone screen.
    float textScale_ = 1;
    std::array<const AtlasRegion*, 16> particleRegions_{};
    std::array<bool, 16> particleLooked_{};
};
