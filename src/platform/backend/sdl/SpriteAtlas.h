// Packs the generated sprites into a few large textures so that a frame of soldiers needs few draw calls.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/Assets.h"

struct AtlasRegion {
    SDL_Texture* texture = nullptr;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // texture coordinates, v down
    int w = 0, h = 0;                      // pixels of the sprite
    // The box around the sprite's visible pixels: transparent margins cost fill rate for nothing, so a
    // sprite drawn whole is drawn only over this box.
    int trimLeft = 0, trimTop = 0, trimRight = 0, trimBottom = 0;  // transparent pixels at each side
    float tu0 = 0, tv0 = 0, tu1 = 1, tv1 = 1;
    bool empty() const { return trimLeft + trimRight >= w || trimTop + trimBottom >= h; }
};

class SpriteAtlas {
public:
    explicit SpriteAtlas(SDL_Renderer* renderer);
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // The sprite's place, uploading it the first time; nullptr for a sprite without pixels.
    const AtlasRegion* Find(Sprite sprite);
    // One white texel for plain colour fills, and a soft round dot for particles without a sprite; both
    // sit on the first page so fills and sprites batch together.
    const AtlasRegion& White() const { return white_; }
    const AtlasRegion& Dot() const { return dot_; }
    int textureCount() const { return int(pages_.size() + loose_.size()); }

private:
    struct Page {
        SDL_Texture* texture;
        int shelfX = 0, shelfY = 0, shelfH = 0;
    };
    AtlasRegion Upload(const uint32_t* argb, int w, int h);
    SDL_Texture* NewTexture(int w, int h);

    SDL_Renderer* renderer_;
    int pageSize_;
    std::vector<Page> pages_;
    std::vector<SDL_Texture*> loose_;  // sprites too big to share a page
    std::unordered_map<Sprite, AtlasRegion> regions_;
    AtlasRegion white_, dot_;
};
