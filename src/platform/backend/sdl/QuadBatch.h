// Collects textured, tinted triangles that share a texture and sends them to SDL in one geometry call.
#pragma once
#include <SDL.h>

#include <chrono>
#include <vector>

// A thousand soldiers are a thousand quads; drawing them one SDL call each costs more than the whole
// frame budget on a software GL, so runs of one texture go out together.
class QuadBatch {
public:
    explicit QuadBatch(SDL_Renderer* r) : renderer_(r) {}

    // Corners in screen pixels (y down) in order: top-left, top-right, bottom-right, bottom-left.
    void Quad(SDL_Texture* tex, const SDL_FPoint pos[4], const SDL_FPoint uv[4], SDL_Color c) {
        Use(tex);
        int base = int(verts_.size());
        for (int i = 0; i < 4; ++i) verts_.push_back({pos[i], c, uv[i]});
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        for (int i : idx) indices_.push_back(base + i);
    }
    // An axis-aligned rectangle: x0,y0 top-left, x1,y1 bottom-right, with its texture sub-rectangle.
    void Rect(SDL_Texture* tex, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
              float v1, SDL_Color c) {
        const SDL_FPoint p[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        const SDL_FPoint t[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        Quad(tex, p, t, c);
    }
    void Triangle(SDL_Texture* tex, const SDL_FPoint pos[3], const SDL_FPoint uv[3], SDL_Color c) {
        Use(tex);
        int base = int(verts_.size());
        for (int i = 0; i < 3; ++i) {
            verts_.push_back({pos[i], c, uv[i]});
            indices_.push_back(base + i);
        }
    }
    void Flush() {
        if (!indices_.empty()) {
            ++flushes_;
            const auto t0 = std::chrono::steady_clock::now();
            SDL_RenderGeometry(renderer_, texture_, verts_.data(), int(verts_.size()), indices_.data(),
                               int(indices_.size()));
            sdlSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        verts_.clear();
        indices_.clear();
    }
    // Geometry calls sent since the last ResetCount (the benchmark reports it).
    int flushes() const { return flushes_; }
    // Seconds spent inside SDL's geometry calls since the last ResetCount: the rest of a frame's drawing
    // is the game's own work.
    double sdlSeconds() const { return sdlSeconds_; }
    void ResetCount() {
        flushes_ = 0;
        sdlSeconds_ = 0;
    }

private:
    void Use(SDL_Texture* tex) {
        if (tex != texture_ || verts_.size() > 60000) {
            Flush();
            texture_ = tex;
        }
    }
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    int flushes_ = 0;
    double sdlSeconds_ = 0;
};

inline SDL_Color ToSdlColor(float r, float g, float b, float a) {
    auto c = [](float v) { return Uint8(v <= 0 ? 0 : v >= 1 ? 255 : int(v * 255.0f + 0.5f)); };
    return {c(r), c(g), c(b), c(a)};
}
