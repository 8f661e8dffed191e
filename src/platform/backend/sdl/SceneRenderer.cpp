// Scene drawing: sorted sprites and particles in one batched pass, then UI canvases in hierarchy order.
#include "platform/backend/sdl/SceneRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <tuple>

#include "platform/Camera.h"
#include "platform/Display.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kSliceFraction = 1.0f / 3;  // of the sprite's shorter side: the fixed 9-slice border
constexpr float kSlicePixelScale = 2;       // canvas pixels per sprite pixel in a sliced border
constexpr float kCaretBlink = 0.53f;        // seconds on, then as long off
constexpr float kCaretWidth = 2;            // canvas pixels
// Particles drawn at most, per effect and in a whole frame; beyond them every so many are left out, spread
// evenly, so a crowded effect thins rather than loses its end. A busy battle draws a few hundred.
constexpr int kParticlesPerEffect = 96;
constexpr int kParticlesPerFrame = 1200;
constexpr int kMaxWorldTargetRows = 2160;  // pixels: beyond this the art's resolution is no saving

SDL_Color ToSdl(const Color& c) {
    return ToSdlColor(c.r, c.g, c.b, c.a);
}

// Where sprites of each particle look live in the art library; a soft dot stands in for a missing one.
const char* ParticleSpriteName(ParticleSystem::Preset p) {
    switch (p) {
        case ParticleSystem::Preset::MuzzleFlash:
            return "particle/flame";
        case ParticleSystem::Preset::Smoke:
            return "particle/smoke";
        case ParticleSystem::Preset::Dirt:
            return "particle/dirt";
        case ParticleSystem::Preset::Fire:
            return "particle/flame";
        case ParticleSystem::Preset::Gas:
            return "particle/gas";
        case ParticleSystem::Preset::Rain:
            return "particle/rain";
        case ParticleSystem::Preset::Snow:
            return "particle/snow";
        case ParticleSystem::Preset::Sand:
            return "particle/sand";
        case ParticleSystem::Preset::Sparks:
            return "particle/spark";
        case ParticleSystem::Preset::Confetti:
            return "particle/confetti";
        case ParticleSystem::Preset::Blood:
            return "particle/dirt";
    }
    return "";
}

HAlign HorizontalOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft:
            return HAlign::Left;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return HAlign::Right;
        default:
            return HAlign::Center;
    }
}
int VerticalOf(TextAnchor a) {  // 0 upper, 1 middle, 2 lower
    return int(a) / 3;
}
}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), atlas_(renderer), text_(renderer), batch_(renderer) {}

SceneRenderer::~SceneRenderer() {
    if (worldTarget_) SDL_DestroyTexture(worldTarget_);
}

const AtlasRegion& SceneRenderer::ParticleRegion(ParticleSystem::Preset p) {
    size_t i = size_t(p) % particleRegions_.size();
    if (!particleLooked_[i]) {
        particleLooked_[i] = true;
        particleRegions_[i] = atlas_.Find(SpriteNamed(ParticleSpriteName(p)));
    }
    return particleRegions_[i] ? *particleRegions_[i] : atlas_.Dot();
}

SceneRenderer::Kind SceneRenderer::KindOf(const Component* c) {
    const std::type_info* t = &typeid(*c);
    for (auto& [type, kind] : kinds_)
        if (type == t) return kind;
    Kind k = dynamic_cast<const SpriteRenderer*>(c)   ? Kind::Drawn
             : dynamic_cast<const ParticleSystem*>(c) ? Kind::Emitter
             : dynamic_cast<const InputField*>(c)     ? Kind::Field
             : dynamic_cast<const Canvas*>(c)         ? Kind::UiRoot
                                                      : Kind::Other;
    kinds_.emplace_back(t, k);
    return k;
}

void SceneRenderer::Collect(Scene& scene) {
    items_.clear();
    focusedText_.clear();
    caretOwed_.clear();
    anyCanvas_ = false;
    liveParticles_ = 0;
    unsigned seq = 0;
    for (auto& obj : scene.objects()) {
        if (!obj->activeInHierarchy()) continue;
        for (auto& comp : obj->components()) {
            Component* c = comp.get();
            if (!c->enabled()) continue;
            switch (KindOf(c)) {
                case Kind::Drawn: {
                    auto* sr = static_cast<SpriteRenderer*>(c);
                    if (sr->sprite)
                        items_.push_back({sr->sortingOrder, 0, obj->transform()->position().y, seq++, sr});
                    break;
                }
                case Kind::Emitter: {
                    auto* ps = static_cast<ParticleSystem*>(c);
                    if (ps->particles().empty()) break;
                    items_.push_back({ps->sortingOrder, 1, 0, seq++, ps});
                    liveParticles_ += std::min(kParticlesPerEffect, ps->particleCount());
                    break;
                }
                case Kind::Field: {
                    auto* f = static_cast<InputField*>(c);
                    if (f->isFocused()) {
                        if (f->textComponent) focusedText_[f->textComponent.get()] = f;
                        caretOwed_.push_back(f);
                    }
                    break;
                }
                case Kind::UiRoot:
                    anyCanvas_ = true;
                    break;
                case Kind::Other:
                    break;
            }
        }
    }
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.kind != b.kind) return a.kind < b.kind;
        if (a.y != b.y) return a.y > b.y;  // lower on screen is nearer the viewer
        return a.seq < b.seq;
    });
}

void SceneRenderer::Draw(Scene* scene) {
    const auto start = std::chrono::steady_clock::now();
    sdlTargetSeconds_ = 0;
    stats_ = {};
    batch_.ResetCount();
    logicalW_ = Display::width();
    logicalH_ = Display::height();
    const Camera* cam = scene ? Camera::main() : nullptr;
    // A clear is far cheaper than a screen-sized blended quad on a software GPU, so the background is
    // cleared directly unless black letterbox bars have to stay black.
    SDL_Rect vp;
    float sx = 1, sy = 1;
    int outW = 0, outH = 0;
    SDL_RenderGetViewport(renderer_, &vp);
    SDL_RenderGetScale(renderer_, &sx, &sy);
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    bool bars = std::abs(float(vp.w) * sx - float(outW)) > 1 || std::abs(float(vp.h) * sy - float(outH)) > 1;
    textScale_ = std::clamp(std::min(sx, sy), 0.25f, 8.0f);
    SDL_Color bg = cam && !bars ? ToSdl(cam->backgroundColor) : SDL_Color{0, 0, 0, 255};
    // The art's resolution is only a saving where it is coarser than the screen's own pixels. Its picture
    // covers the whole screen when there are no bars, and then the screen needs no clear of its own.
    const bool coarser = cam && cam->artPixelsPerUnit > 0 && !worldTargetFailed_ &&
                         cam->WorldHeight() * cam->artPixelsPerUnit < float(vp.h) * sy;
    bool cleared = false;
    auto clear = [&] {
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(renderer_);
        cleared = true;
    };
    if (!coarser || bars) clear();
    if (scene) {
        Collect(*scene);
        if (cam && !(coarser && DrawWorldAtArtResolution(*cam))) {
            if (!cleared) clear();
            if (bars) {
                const AtlasRegion& w = atlas_.White();
                batch_.Rect(w.texture, 0, 0, logicalW_, logicalH_, w.u0, w.v0, w.u1, w.v1,
                            ToSdl(cam->backgroundColor));
            }
            const float k = logicalH_ / std::max(1e-4f, cam->WorldHeight());  // screen pixels per unit
            const Vector3 c = cam->transform()->position();
            DrawWorld({k, c.x, c.y, logicalW_, logicalH_, false});
        }
        DrawUi(*scene);
    }
    batch_.Flush();
    stats_.drawCalls = batch_.flushes();
    text_.EndFrame();
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    stats_.ownMs = std::max(0.0, total - batch_.sdlSeconds() - sdlTargetSeconds_) * 1000;
}

bool SceneRenderer::DrawWorldAtArtResolution(const Camera& cam) {
    if (worldTargetFailed_) return false;
    const int h =
        std::clamp(int(std::lround(cam.WorldHeight() * cam.artPixelsPerUnit)), 1, kMaxWorldTargetRows);
    const int w = std::max(1, int(std::lround(float(h) * logicalW_ / logicalH_)));
    if (!worldTarget_ || w != worldTargetW_ || h != worldTargetH_) {
        if (worldTarget_) SDL_DestroyTexture(worldTarget_);
        worldTarget_ =
            SDL_RenderTargetSupported(renderer_)
                ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h)
                : nullptr;
        if (!worldTarget_) {
            worldTargetFailed_ = true;  // drawn straight to the screen from now on, as before
            return false;
        }
        SDL_SetTextureScaleMode(worldTarget_, SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(worldTarget_, SDL_BLENDMODE_NONE);
        worldTargetW_ = w;
        worldTargetH_ = h;
    }
    batch_.Flush();
    const auto t0 = std::chrono::steady_clock::now();
    const bool targetSet = SDL_SetRenderTarget(renderer_, worldTarget_) == 0;
    sdlTargetSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!targetSet) {
        worldTargetFailed_ = true;
        return false;
    }
    const SDL_Color bg = ToSdl(cam.backgroundColor);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer_);
    const Vector3 c = cam.transform()->position();
    DrawWorld({float(h) / std::max(1e-4f, cam.WorldHeight()), c.x, c.y, float(w), float(h), true});
    batch_.Flush();
    const auto t1 = std::chrono::steady_clock::now();
    SDL_SetRenderTarget(renderer_, nullptr);
    const SDL_Rect screen{0, 0, int(logicalW_), int(logicalH_)};
    SDL_RenderCopy(renderer_, worldTarget_, nullptr, &screen);
    sdlTargetSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
    stats_.worldW = w;
    stats_.worldH = h;
    return true;
}

void SceneRenderer::DrawWorld(const View& v) {
    // One budget for the frame, shared out over the effects by how many each would draw.
    const int frameShare = liveParticles_ > kParticlesPerFrame ? kParticlesPerFrame : 0;
    for (const Item& it : items_) {
        if (it.kind == 0) {
            DrawSprite(*static_cast<const SpriteRenderer*>(it.c), v);
            continue;
        }
        const auto& ps = *static_cast<const ParticleSystem*>(it.c);
        int budget = std::min(kParticlesPerEffect, ps.particleCount());
        if (frameShare) budget = std::max(1, int(int64_t(budget) * frameShare / liveParticles_));
        DrawParticles(ps, v, budget);
    }
}

void SceneRenderer::DrawSprite(const SpriteRenderer& sr, const View& v) {
    const float k = v.k, camX = v.camX, camY = v.camY;
    const AtlasRegion* reg = atlas_.Find(sr.sprite);
    if (!reg) return;
    const SpriteData& def = *sr.sprite;
    Transform* t = sr.transform();
    float ppu = def.pixelsPerUnit > 0 ? def.pixelsPerUnit : 32;
    float sw = float(reg->w) / ppu, sh = float(reg->h) / ppu;  // one tile, local world units
    // flipX mirrors about the pivot; the transform's own negative scale mirrors on top of that.
    float px = sr.flipX ? 1 - def.pivotX : def.pivotX;
    float py = sr.flipY ? 1 - def.pivotY : def.pivotY;
    float u0 = reg->u0, u1 = reg->u1, v0 = reg->v0, v1 = reg->v1;
    if (sr.flipX) std::swap(u0, u1);
    if (sr.flipY) std::swap(v0, v1);
    SDL_Color col = ToSdl(sr.color);
    const float hw = v.w / 2, hh = v.h / 2;

    auto emit = [&](float lx0, float ly0, float lx1, float ly1, float a0, float b0, float a1, float b1) {
        // Local corners (y up) to screen (y down): top-left, top-right, bottom-right, bottom-left.
        const Vector2 lc[4] = {{lx0, ly1}, {lx1, ly1}, {lx1, ly0}, {lx0, ly0}};
        SDL_FPoint p[4];
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (int i = 0; i < 4; ++i) {
            Vector2 w = t->TransformPoint(lc[i]);
            p[i] = {(w.x - camX) * k + hw, hh - (w.y - camY) * k};
            minX = std::min(minX, p[i].x);
            maxX = std::max(maxX, p[i].x);
            minY = std::min(minY, p[i].y);
            maxY = std::max(maxY, p[i].y);
        }
        if (maxX < 0 || minX > v.w || maxY < 0 || minY > v.h) return;
        // At the art's resolution an upright sprite lands on whole pixels, as pixel art is drawn; tiles
        // that meet then meet on a pixel edge and leave no seam between them.
        if (v.snap && p[0].y == p[1].y && p[0].x == p[3].x)
            for (SDL_FPoint& q : p) q = {std::round(q.x), std::round(q.y)};
        const SDL_FPoint uv[4] = {{a0, b0}, {a1, b0}, {a1, b1}, {a0, b1}};
        batch_.Quad(reg->texture, p, uv, col);
        ++stats_.sprites;
    };

    if (sr.drawMode == SpriteRenderer::DrawMode::Simple) {
        if (reg->empty()) return;
        // Only the visible box, placed in the unflipped sprite and then mirrored about the pivot.
        float x0 = -def.pivotX * sw + float(reg->trimLeft) / ppu,
              x1 = (1 - def.pivotX) * sw - float(reg->trimRight) / ppu;
        float y0 = -def.pivotY * sh + float(reg->trimBottom) / ppu,
              y1 = (1 - def.pivotY) * sh - float(reg->trimTop) / ppu;
        float a0 = reg->tu0, a1 = reg->tu1, b0 = reg->tv0, b1 = reg->tv1;
        if (sr.flipX) {
            std::tie(x0, x1) = std::make_pair(-x1, -x0);
            std::swap(a0, a1);
        }
        if (sr.flipY) {
            std::tie(y0, y1) = std::make_pair(-y1, -y0);
            std::swap(b0, b1);
        }
        emit(x0, y0, x1, y1, a0, b0, a1, b1);
        return;
    }
    // Tiled: whole tiles from the bottom-left corner of the area, the last row and column cut short.
    float W = std::fabs(sr.size.x), H = std::fabs(sr.size.y);
    if (W <= 0 || H <= 0 || sw <= 0 || sh <= 0) return;
    float x0 = -px * W, y0 = -py * H;
    int nx = int(std::ceil(W / sw - 1e-4f)), ny = int(std::ceil(H / sh - 1e-4f));
    if (nx * ny > 20000) return;  // a runaway size would stall the frame
    // Neighbouring tiles compute their shared edge from the same index, so the two quads meet on bitwise
    // equal coordinates and the rasteriser leaves no hairline between them.
    for (int j = 0; j < ny; ++j) {
        float ty0 = y0 + float(j) * sh, ty1 = j + 1 == ny ? y0 + H : std::min(y0 + H, y0 + float(j + 1) * sh);
        float fv = (ty1 - ty0) / sh;  // fraction of the tile shown, kept from its bottom
        for (int i = 0; i < nx; ++i) {
            float tx0 = x0 + float(i) * sw,
                  tx1 = i + 1 == nx ? x0 + W : std::min(x0 + W, x0 + float(i + 1) * sw);
            float fu = (tx1 - tx0) / sw;
            float a1 = u0 + (u1 - u0) * fu;
            float b0 = v1 + (v0 - v1) * fv;
            emit(tx0, ty0, tx1, ty1, u0, b0, a1, v1);
        }
    }
}

void SceneRenderer::DrawParticles(const ParticleSystem& ps, const View& v, int budget) {
    const float k = v.k, camX = v.camX, camY = v.camY;
    const AtlasRegion& reg = ParticleRegion(ps.preset);
    float aspect = reg.w > 0 ? float(reg.h) / float(reg.w) : 1;
    bool tall = reg.h > reg.w;
    const float hw = v.w / 2, hh = v.h / 2;
    // Over budget, every so many are left out, spread evenly over the effect.
    const int live = ps.particleCount();
    int carry = 0;
    // A streak (rain, sparks) is as wide as its size and stretch times as long along its rotation; a tall
    // sprite is turned a quarter so its own length lies along the streak.
    const SDL_FPoint flat[4] = {{reg.u0, reg.v0}, {reg.u1, reg.v0}, {reg.u1, reg.v1}, {reg.u0, reg.v1}};
    const SDL_FPoint turned[4] = {{reg.u1, reg.v0}, {reg.u1, reg.v1}, {reg.u0, reg.v1}, {reg.u0, reg.v0}};
    for (const auto& p : ps.particles()) {
        if (budget < live) {
            carry += budget;
            if (carry < live) {
                ++stats_.particlesSkipped;
                continue;
            }
            carry -= live;
        }
        if (p.color.a < 1.0f / 255) continue;  // faded out: costs fill rate, shows nothing
        float sx = (p.pos.x - camX) * k + hw, sy = hh - (p.pos.y - camY) * k;
        bool streak = p.stretch > 1;
        float half = p.size * k / 2;
        float ex = streak ? half * p.stretch : half, ey = streak ? half : half * aspect;
        float reach = std::max(ex, ey);
        if (sx + reach < 0 || sx - reach > v.w || sy + reach < 0 || sy - reach > v.h) continue;
        float r = -p.rot * kDegToRad;  // counter-clockwise in the world is clockwise on a y-down screen
        float cs = std::cos(r), sn = std::sin(r);
        const float lx[4] = {-ex, ex, ex, -ex}, ly[4] = {-ey, -ey, ey, ey};
        SDL_FPoint q[4];
        for (int i = 0; i < 4; ++i) q[i] = {sx + lx[i] * cs - ly[i] * sn, sy + lx[i] * sn + ly[i] * cs};
        batch_.Quad(reg.texture, q, streak && tall ? turned : flat, ToSdl(p.color));
        ++stats_.particles;
    }
}

void SceneRenderer::UiRect(SDL_Texture* tex, float x0, float y0, float x1, float y1, float u0, float v0,
                           float u1, float v1, SDL_Color c, const Affine& m) {
    float X0 = m.X(x0), X1 = m.X(x1), Y0 = logicalH_ - m.Y(y1), Y1 = logicalH_ - m.Y(y0);
    batch_.Rect(tex, X0, Y0, X1, Y1, u0, v0, u1, v1, c);
}

SceneRenderer::Affine SceneRenderer::ScaleOf(const Transform* t) {
    bool scaled = false;
    for (const Transform* p = t; p && !scaled; p = p->parent()) {
        Vector3 s = p->localScale();
        scaled = s.x != 1 || s.y != 1;
    }
    Affine m;
    if (!scaled) return m;
    std::vector<const RectTransform*> chain;
    for (const Transform* p = t; p; p = p->parent())
        if (auto* rt = dynamic_cast<const RectTransform*>(p)) chain.push_back(rt);
    // Outermost first: each element scales its subtree about its own pivot (a tween scales a panel's x).
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const RectTransform* rt = *it;
        Vector3 s = rt->localScale();
        if (s.x == 1 && s.y == 1) continue;
        RectTransform::Rect r = rt->WorldRect();
        float px = r.x + r.w * rt->pivot.x, py = r.y + r.h * rt->pivot.y;
        m.tx += m.sx * px * (1 - s.x);
        m.ty += m.sy * py * (1 - s.y);
        m.sx *= s.x;
        m.sy *= s.y;
    }
    return m;
}

void SceneRenderer::SetClip(const RectTransform::Rect& c) {
    if (c.x == clip_.x && c.y == clip_.y && c.w == clip_.w && c.h == clip_.h) return;
    batch_.Flush();
    clip_ = c;
    RectTransform::Rect full = RectTransform::CanvasRect();
    if (c.x <= full.x && c.y <= full.y && c.x + c.w >= full.x + full.w && c.y + c.h >= full.y + full.h) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r{int(std::floor(c.x)), int(std::floor(logicalH_ - (c.y + c.h))), int(std::ceil(c.w)),
               int(std::ceil(c.h))};
    // An empty rectangle would switch clipping off in SDL; one outside the screen hides everything.
    if (r.w <= 0 || r.h <= 0) r = {-10, -10, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SceneRenderer::DrawUi(const Scene& scene) {
    if (!anyCanvas_) return;
    EventSystem::CollectGraphics(scene, ui_);
    clip_ = RectTransform::CanvasRect();
    for (const UIDrawItem& it : ui_) {
        SetClip(it.clip);
        Affine m = ScaleOf(it.graphic->transform());
        if (auto* img = dynamic_cast<const Image*>(it.graphic))
            DrawImage(*img, it.rect, it.color, m);
        else if (auto* txt = dynamic_cast<const Text*>(it.graphic))
            DrawText(*txt, it.rect, it.color, m);
    }
    SetClip(RectTransform::CanvasRect());
    for (const InputField* f : caretOwed_) DrawCaret(*f);
}

void SceneRenderer::DrawImage(const Image& img, const RectTransform::Rect& r0, Color col, const Affine& m) {
    if (r0.w <= 0 || r0.h <= 0 || col.a <= 0) return;
    SDL_Color c = ToSdl(col);
    const AtlasRegion* reg = img.sprite ? atlas_.Find(img.sprite) : nullptr;
    const AtlasRegion& R = reg ? *reg : atlas_.White();
    ++stats_.uiElements;

    RectTransform::Rect r = r0;
    if (img.preserveAspect && reg && img.type != Image::Type::Sliced && R.w > 0 && R.h > 0) {
        float aspect = float(R.w) / float(R.h);
        if (r.w / r.h > aspect) {
            float w = r.h * aspect;
            r.x += (r.w - w) / 2;
            r.w = w;
        } else {
            float h = r.w / aspect;
            r.y += (r.h - h) / 2;
            r.h = h;
        }
    }
    float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;

    switch (img.type) {
        case Image::Type::Simple:
            UiRect(R.texture, x0, y0, x1, y1, R.u0, R.v0, R.u1, R.v1, c, m);
            return;
        case Image::Type::Sliced: {
            if (!reg) {
                UiRect(R.texture, x0, y0, x1, y1, R.u0, R.v0, R.u1, R.v1, c, m);
                return;
            }
            float bs = std::max(1.0f, std::floor(std::min(R.w, R.h) * kSliceFraction));  // sprite pixels
            float bd = std::min({bs * kSlicePixelScale, r.w / 2, r.h / 2});              // canvas pixels
            float bu = bs * (R.u1 - R.u0) / float(R.w), bv = bs * (R.v1 - R.v0) / float(R.h);
            const float xs[4] = {x0, x0 + bd, x1 - bd, x1},
                        ys[4] = {y1, y1 - bd, y0 + bd, y0};  // ys top down
            const float us[4] = {R.u0, R.u0 + bu, R.u1 - bu, R.u1},
                        vs[4] = {R.v0, R.v0 + bv, R.v1 - bv, R.v1};
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    if (xs[i + 1] > xs[i] && ys[j] > ys[j + 1])
                        UiRect(R.texture, xs[i], ys[j + 1], xs[i + 1], ys[j], us[i], vs[j], us[i + 1],
                               vs[j + 1], c, m);
            return;
        }
        case Image::Type::Filled:
            break;
    }
    float f = Mathf::Clamp01(img.fillAmount);
    if (f <= 0) return;
    if (img.fillMethod == Image::FillMethod::Horizontal) {
        if (img.fillOrigin == 1)
            UiRect(R.texture, x1 - r.w * f, y0, x1, y1, R.u1 - (R.u1 - R.u0) * f, R.v0, R.u1, R.v1, c, m);
        else
            UiRect(R.texture, x0, y0, x0 + r.w * f, y1, R.u0, R.v0, R.u0 + (R.u1 - R.u0) * f, R.v1, c, m);
        return;
    }
    if (img.fillMethod == Image::FillMethod::Vertical) {
        if (img.fillOrigin == 1)
            UiRect(R.texture, x0, y1 - r.h * f, x1, y1, R.u0, R.v0, R.u1, R.v0 + (R.v1 - R.v0) * f, c, m);
        else
            UiRect(R.texture, x0, y0, x1, y0 + r.h * f, R.u0, R.v1 - (R.v1 - R.v0) * f, R.u1, R.v1, c, m);
        return;
    }
    // Radial360: a fan from the centre. Angles are taken in the rect's own unit square (as the hit test
    // takes them), and the square's corners inside the sweep are inserted so the fan's edge is the rect's.
    const float startDeg[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    float a0 = startDeg[std::clamp(img.fillOrigin, 0, 3)];
    float sweep = 360 * f * (img.fillClockwise ? -1 : 1);
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hw = r.w / 2, hh = r.h / 2;
    std::vector<float> angles{a0};
    for (int turn = -2; turn <= 2; ++turn)
        for (float cd : {45.0f, 135.0f, 225.0f, 315.0f}) {
            float a = cd + 360.0f * float(turn);
            float rel = (a - a0) / sweep;
            if (rel > 0 && rel < 1) angles.push_back(a);
        }
    std::sort(angles.begin() + 1, angles.end(),
              [&](float p, float q) { return (p - a0) / sweep < (q - a0) / sweep; });
    angles.push_back(a0 + sweep);
    auto edgePoint = [&](float deg) {
        float dx = std::cos(deg * kDegToRad), dy = std::sin(deg * kDegToRad);
        float t = 1 / std::max(std::fabs(dx), std::fabs(dy));
        return Vector2{cx + dx * t * hw, cy + dy * t * hh};
    };
    auto toScreen = [&](Vector2 p) { return SDL_FPoint{m.X(p.x), logicalH_ - m.Y(p.y)}; };
    auto toUv = [&](Vector2 p) {
        return SDL_FPoint{R.u0 + (p.x - x0) / r.w * (R.u1 - R.u0), R.v0 + (y1 - p.y) / r.h * (R.v1 - R.v0)};
    };
    Vector2 center{cx, cy};
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        Vector2 a = edgePoint(angles[i]), b = edgePoint(angles[i + 1]);
        const SDL_FPoint p[3] = {toScreen(center), toScreen(a), toScreen(b)};
        const SDL_FPoint uv[3] = {toUv(center), toUv(a), toUv(b)};
        batch_.Triangle(R.texture, p, uv, c);
    }
}

void SceneRenderer::DrawText(const Text& txt, const RectTransform::Rect& r, Color col, const Affine& m) {
    auto fit = focusedText_.find(&txt);
    const float ts = textScale_;
    int size = std::max(1, int(std::lround(float(txt.fontSize) * ts)));  // output pixels
    const TextBlock* b = col.a > 0 ? text_.Get(txt.text, size, txt.bold, txt.outline,
                                               int(std::floor(r.w * ts)), HorizontalOf(txt.alignment))
                                   : nullptr;
    int v = VerticalOf(txt.alignment);
    HAlign h = HorizontalOf(txt.alignment);
    float bw = b ? float(b->w) / ts : 0;
    float bh = (b ? float(b->h) : float(text_.LineHeight(size, txt.bold))) / ts;
    float bx = h == HAlign::Left ? r.x : h == HAlign::Center ? r.x + (r.w - bw) / 2 : r.x + r.w - bw;
    float top = v == 0 ? r.y + r.h : v == 1 ? r.y + (r.h + bh) / 2 : r.y + bh;
    // Whole output pixels keep glyph edges sharp.
    bx = std::round(bx * ts) / ts;
    top = std::round(top * ts) / ts;
    if (b) {
        ++stats_.uiElements;
        UiRect(b->texture, bx, top - bh, bx + bw, top, 0, 0, 1, 1, ToSdl(col), m);
    }
    if (fit == focusedText_.end()) return;
    std::erase(caretOwed_, fit->second);
    if (std::fmod(Time::realtimeSinceStartup(), 2 * kCaretBlink) >= kCaretBlink) return;
    float cx = b ? bx + b->caretX / ts : bx + (h == HAlign::Right ? -kCaretWidth : 0);
    float ctop = b ? top - b->caretY / ts : top;
    float lh = b ? float(b->lineHeight) / ts : bh;
    Color cc = col.a > 0 ? col : Color::black();
    cc.a = 1;
    const AtlasRegion& w = atlas_.White();
    UiRect(w.texture, cx, ctop - lh, cx + kCaretWidth, ctop, w.u0, w.v0, w.u1, w.v1, ToSdl(cc), m);
}

void SceneRenderer::DrawCaret(const InputField& field) {
    // The field's text object was not drawn (inactive): the caret sits at the left of the field.
    if (std::fmod(Time::realtimeSinceStartup(), 2 * kCaretBlink) >= kCaretBlink) return;
    auto* rt = dynamic_cast<RectTransform*>(field.transform());
    if (!rt || !field.gameObject()->activeInHierarchy()) return;
    RectTransform::Rect r = rt->WorldRect();
    float lh = std::min(r.h * 0.7f, 32.0f);
    const AtlasRegion& w = atlas_.White();
    UiRect(w.texture, r.x + 8, r.y + (r.h - lh) / 2, r.x + 8 + kCaretWidth, r.y + (r.h + lh) / 2, w.u0, w.v0,
           w.u1, w.v1, ToSdl(Color::black()), ScaleOf(rt));
}
