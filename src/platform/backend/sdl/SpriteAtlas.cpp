// Shelf packing of sprites into atlas pages, with a one-pixel extruded border against bleeding.
#include "platform/backend/sdl/SpriteAtlas.h"

#include <algorithm>
#include <cmath>

namespace {
// Turns sprite pixels into regions of a few shared textures. Find keeps one region per sprite: on
// the first request it hands the pixels to Upload, which places them on the newest page or, when
// they are big, in a texture of their own, and then it measures the transparent margins. The
// constructor has to settle the page size before its first Upload, because packing and texture
// coordinates both depend on it. Nothing is repacked or evicted, so the textures last until the
// destructor, which must run while the renderer still exists.
constexpr int kPreferredPageSize = 2048;  // pixels; what every phone GPU takes
constexpr int kPad = 1;                   // pixels copied from the edge around each sprite
constexpr int kDotSize = 16;              // pixels

// Packs by value to match SDL_PIXELFORMAT_ARGB8888 on either byte order: red at half alpha, (255,
// 0, 0, 128), becomes 0x80FF0000.
uint32_t Argb(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}
}  // namespace

SpriteAtlas::SpriteAtlas(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    pageSize_ = kPreferredPageSize;
    // Zero means the renderer reports no limit, which is also what a failed query leaves in the
    // zeroed struct.
    if (info.max_texture_width > 0) pageSize_ = std::min(pageSize_, info.max_texture_width);
    if (info.max_texture_height > 0) pageSize_ = std::min(pageSize_, info.max_texture_height);

    std::vector<uint32_t> white(4, Argb(255, 255, 255, 255));
    white_ = Upload(white.data(), 2, 2);
    // Sample the middle of the white block so filtering never reaches a neighbour.
    float cu = (white_.u0 + white_.u1) / 2, cv = (white_.v0 + white_.v1) / 2;
    white_.u0 = white_.u1 = cu;
    white_.v0 = white_.v1 = cv;

    std::vector<uint32_t> dot(kDotSize * kDotSize);
    for (int y = 0; y < kDotSize; ++y)
        for (int x = 0; x < kDotSize; ++x) {
            // Pixel centres are mapped to -1..1, so column 0 lies at -0.9375 and the dot is
            // symmetric.
            float dx = (x + 0.5f) / kDotSize * 2 - 1, dy = (y + 0.5f) / kDotSize * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            // Doubling and capping keeps the dot solid out to half its radius, then fades it to
            // nothing at the rim: at d = 0.75 the alpha is 127.
            dot[size_t(y * kDotSize + x)] = Argb(255, 255, 255, uint8_t(std::min(255.0f, a * 2 * 255)));
        }
    dot_ = Upload(dot.data(), kDotSize, kDotSize);
}

SpriteAtlas::~SpriteAtlas() {
    for (auto& p : pages_) SDL_DestroyTexture(p.texture);
    for (auto* t : loose_) SDL_DestroyTexture(t);
}

SDL_Texture* SpriteAtlas::NewTexture(int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // Pixel art stays crisp when scaled up.
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return t;
}

// The pixels are read once, so later changes to the image do not reach the texture. A failed
// upload is stored too, with a null texture, and is not tried again. Returned pointers stay valid
// because an unordered_map does not move its elements and none are erased.
const AtlasRegion* SpriteAtlas::Find(Sprite sprite) {
    if (!sprite || !sprite->image || sprite->image->w <= 0 || sprite->image->h <= 0) return nullptr;
    auto it = regions_.find(sprite);
    if (it != regions_.end()) return it->second.texture ? &it->second : nullptr;
    const SpriteImage& img = *sprite->image;
    std::vector<uint32_t> argb(size_t(img.w) * size_t(img.h));
    const uint8_t* p = img.rgba.data();
    // Stops at the shorter of the two buffers; pixels the image lacks stay zero, which is
    // transparent.
    for (size_t i = 0; i < argb.size() && i * 4 + 3 < img.rgba.size(); ++i, p += 4)
        argb[i] = Argb(p[0], p[1], p[2], p[3]);
    AtlasRegion r = Upload(argb.data(), img.w, img.h);
    int minX = img.w, minY = img.h, maxX = -1, maxY = -1;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            if (argb[size_t(y) * size_t(img.w) + size_t(x)] >> 24) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    // maxX keeps its starting -1 only if no pixel had any alpha. Trimming the full size from one
    // side then makes empty() true.
    if (maxX < 0) {  // nothing visible
        r.trimLeft = r.w;
        r.trimTop = r.h;
    } else {
        r.trimLeft = minX;
        r.trimTop = minY;
        // A sprite 10 wide with visible columns 2 to 6 gets trimLeft 2 and trimRight 3.
        r.trimRight = img.w - 1 - maxX;
        r.trimBottom = img.h - 1 - maxY;
    }
    float du = (r.u1 - r.u0) / float(img.w), dv = (r.v1 - r.v0) / float(img.h);
    r.tu0 = r.u0 + du * float(r.trimLeft);
    r.tu1 = r.u1 - du * float(r.trimRight);
    r.tv0 = r.v0 + dv * float(r.trimTop);
    r.tv1 = r.v1 - dv * float(r.trimBottom);
    AtlasRegion& stored = regions_.emplace(sprite, r).first->second;
    return stored.texture ? &stored : nullptr;
}

AtlasRegion SpriteAtlas::Upload(const uint32_t* argb, int w, int h) {
    AtlasRegion r;
    r.w = w;
    r.h = h;
    int bw = w + 2 * kPad, bh = h + 2 * kPad;
    // With 2048 pages a side of 1022 still fits and 1023 does not. A loose texture needs no
    // border, and its coordinates keep the default 0 to 1.
    if (bw > pageSize_ / 2 || bh > pageSize_ / 2) {
        SDL_Texture* t = NewTexture(w, h);
        if (!t) return r;
        SDL_UpdateTexture(t, nullptr, argb, w * 4);
        loose_.push_back(t);
        r.texture = t;
        r.tu0 = r.u0, r.tv0 = r.v0, r.tu1 = r.u1, r.tv1 = r.v1;
        return r;
    }
    Page* page = pages_.empty() ? nullptr : &pages_.back();
    // The next shelf starts below the tallest block of this one. This has to come before the
    // height test, which must see the new shelfY.
    if (page && page->shelfX + bw > pageSize_) {
        page->shelfY += page->shelfH;
        page->shelfX = 0;
        page->shelfH = 0;
    }
    if (!page || page->shelfY + bh > pageSize_) {
        SDL_Texture* t = NewTexture(pageSize_, pageSize_);
        if (!t) return r;
        pages_.push_back({t});
        // Taken afresh because push_back may have moved the pages.
        page = &pages_.back();
    }
    int x0 = page->shelfX, y0 = page->shelfY;
    page->shelfX += bw;
    page->shelfH = std::max(page->shelfH, bh);

    std::vector<uint32_t> block(size_t(bw) * size_t(bh));
    for (int y = 0; y < bh; ++y) {
        // Clamping repeats the edge pixels into the border: for a height of 3 the five rows read
        // 0, 0, 1, 2, 2.
        int sy = std::clamp(y - kPad, 0, h - 1);
        for (int x = 0; x < bw; ++x) {
            int sx = std::clamp(x - kPad, 0, w - 1);
            block[size_t(y) * bw + x] = argb[size_t(sy) * w + sx];
        }
    }
    SDL_Rect dst{x0, y0, bw, bh};
    SDL_UpdateTexture(page->texture, &dst, block.data(), bw * 4);
    float s = 1.0f / float(pageSize_);
    r.texture = page->texture;
    // The coordinates leave the border out: a sprite 2 wide at x0 = 0 spans 1/2048 to 3/2048.
    r.u0 = (x0 + kPad) * s;
    r.v0 = (y0 + kPad) * s;
    r.u1 = (x0 + kPad + w) * s;
    r.v1 = (y0 + kPad + h) * s;
    r.tu0 = r.u0, r.tv0 = r.v0, r.tu1 = r.u1, r.tv1 = r.v1;
    return r;
}
