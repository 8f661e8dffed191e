// Font loading, line breaking and text-block textures for the UI.
#include "platform/backend/sdl/TextCache.h"

#include <algorithm>

#include "platform/Log.h"

namespace {
// Turns UI strings into textures and keeps them while they are in use. Get looks a block up by its
// text and style; on a miss Build breaks the text with WrapLines, renders each line through
// SDL_ttf and joins the lines in one texture. Get stamps the block with the current frame, and
// EndFrame advances that count and now and then frees blocks whose stamp is old. Fonts are opened
// once per size, weight and outline and stay open until the destructor. If the font cannot be
// opened, Get returns nullptr and LineHeight falls back to the size asked for.
constexpr uint64_t kEvictAfterFrames = 300;  // frames a block may go undrawn before it is freed
constexpr uint64_t kSweepEveryFrames = 120;  // frames

// Size 42 gives 3; anything below 28 gives the minimum of 1.
int OutlineWidth(int size) {
    return std::max(1, size / 14);
}  // pixels

// The first range also covers kana and CJK punctuation such as 0x3002, so WrapLines has to test
// NoBreakBefore ahead of this.
bool IsCjk(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Closing punctuation stays on the line of the character before it, in Chinese as in European text.
bool NoBreakBefore(uint32_t c) {
    switch (c) {
        case '.':
        case ',':
        case ';':
        case ':':
        case '!':
        case '?':
        case ')':
        case 0x2019:
        case 0x201D:
        case 0x3001:
        case 0x3002:
        case 0x3009:
        case 0x300B:
        case 0x300D:
        case 0x300F:
        case 0x3011:
        case 0xFF01:
        case 0xFF09:
        case 0xFF0C:
        case 0xFF0E:
        case 0xFF1A:
        case 0xFF1B:
        case 0xFF1F:
            return true;
        default:
            return false;
    }
}

// Measures the whole string, since kerning makes a sum of single characters unreliable. A failed
// measurement counts as 0 and therefore as fitting.
int Width(TTF_Font* f, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}
}  // namespace

// Needs i < s.size(), and moves i on by at least one byte, so loops over bad text still end. A
// malformed sequence gives 0xFFFD and leaves i at the byte that broke it, where the next call
// resumes.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
    uint32_t c = uint8_t(s[i++]);
    if (c < 0x80) return c;
    int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps only the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // further bytes. E4 B8 AD goes 0x4, 0x138, 0x4E2D.
    c &= 0x3Fu >> extra;
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (uint8_t(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (uint8_t(s[i++]) & 0x3F);
    }
    return c;
}

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    if (TTF_Init() != 0) {
        Log::Warn("text: SDL_ttf did not start: {}", TTF_GetError());
        return;
    }
    TTF_Font* probe = TTF_OpenFont(FIRESTEP_FONT, 16);
    if (!probe) {
        Log::Warn("text: font {} did not open: {}", FIRESTEP_FONT, TTF_GetError());
        TTF_Quit();
        return;
    }
    // The probe is kept as the regular 16-pixel font. fontOk_ is set only here, so it also records
    // that TTF_Quit is still owed.
    fonts_[{16, false, 0}] = probe;
    fontOk_ = true;
}

TextCache::~TextCache() {
    for (auto& [k, e] : blocks_) SDL_DestroyTexture(e.block.texture);
    // Without a font the constructor has already shut SDL_ttf down or never started it. Otherwise
    // the fonts must be closed before TTF_Quit.
    if (!fontOk_) return;
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
    TTF_Quit();
}

// Style and outline are settings of the font object itself, so each combination gets its own. A
// null result is stored as well, so a size that fails is not opened again.
TTF_Font* TextCache::Font(int size, bool bold, int outline) {
    auto key = std::make_tuple(size, bold, outline);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(FIRESTEP_FONT, size);
    if (f) {
        if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        if (outline > 0) TTF_SetFontOutline(f, outline);
    }
    fonts_[key] = f;
    return f;
}

int TextCache::LineHeight(int size, bool bold) {
    if (!fontOk_) return size;
    TTF_Font* f = Font(std::max(1, size), bold, 0);
    return f ? TTF_FontLineSkip(f) : size;
}

// Gives at least one line, and each newline ends one: "a\n" yields "a" and an empty line. A
// wrapWidth of 0 or less turns wrapping off and keeps all spaces; with wrapping, spaces at the
// start or end of a line are dropped.
std::vector<std::string> TextCache::WrapLines(TTF_Font* font, const std::string& text, int wrapWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (wrapWidth <= 0) {
            lines.push_back(para);
        } else {
            // Tokens: runs of spaces, words, and single CJK characters (a break may fall on either side).
            std::vector<std::string> tokens;
            size_t i = 0;
            while (i < para.size()) {
                size_t s0 = i;
                uint32_t c = NextCodePoint(para, i);
                std::string tok = para.substr(s0, i - s0);
                bool space = c == ' ' || c == '\t';
                bool cjk = IsCjk(c);
                // Closing punctuation joins the token before it, unless that is a space. "Hi 中文。"
                // becomes "Hi", " ", "中" and "文。".
                if (!tokens.empty() && NoBreakBefore(c) && tokens.back()[0] != ' ' &&
                    tokens.back()[0] != '\t') {
                    tokens.back() += tok;
                    continue;
                }
                if (!tokens.empty() && !cjk) {
                    std::string& last = tokens.back();
                    size_t j = 0;
                    // The first character tells the kind of the whole token, because punctuation
                    // glued to its end does not change it.
                    uint32_t lc = NextCodePoint(last, j);
                    bool lastSpace = lc == ' ' || lc == '\t';
                    bool lastCjk = IsCjk(lc);
                    if (!lastCjk && lastSpace == space) {
                        last += tok;
                        continue;
                    }
                }
                tokens.push_back(tok);
            }
            // Spaces wait in pendingSpace until the next token is known to fit on the same line;
            // at a break they are discarded.
            std::string cur, pendingSpace;
            auto emitFitting = [&]() {
                // A word wider than the line is cut between characters.
                while (Width(font, cur) > wrapWidth) {
                    size_t k = 0, fit = 0;
                    while (k < cur.size()) {
                        size_t next = k;
                        NextCodePoint(cur, next);
                        // The first character is taken even when it is too wide, so each pass
                        // shortens cur. With a width of 50 and seven characters of 20 the pieces
                        // hold 2, 2, 2 and 1.
                        if (fit > 0 && Width(font, cur.substr(0, next)) > wrapWidth) break;
                        fit = next;
                        k = next;
                    }
                    // A single character wider than the line is left whole; cutting again would
                    // never end.
                    if (fit >= cur.size()) break;
                    lines.push_back(cur.substr(0, fit));
                    cur = cur.substr(fit);
                }
            };
            for (auto& tok : tokens) {
                if (tok[0] == ' ' || tok[0] == '\t') {
                    pendingSpace += tok;
                    continue;
                }
                if (cur.empty()) {
                    cur = tok;
                } else if (Width(font, cur + pendingSpace + tok) <= wrapWidth) {
                    cur += pendingSpace + tok;
                } else {
                    lines.push_back(cur);
                    cur = tok;
                }
                pendingSpace.clear();
                // What remains of a cut word stays in cur, so the following tokens can continue on
                // its line.
                emitFitting();
            }
            lines.push_back(cur);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// The block belongs to the cache and EndFrame may free it, so ask again each frame; that also
// renews its stamp. A build that made no texture is remembered like the others and returns
// nullptr.
const TextBlock* TextCache::Get(const std::string& utf8, int size, bool bold, bool outline, int wrapWidth,
                                HAlign align) {
    if (!fontOk_ || utf8.empty()) return nullptr;
    // Clamped before the key is made, so sizes 0 and 1 share one block.
    size = std::clamp(size, 1, 512);
    std::string key = utf8;
    // A control character separates the text from the style, so that text ending in digits does
    // not run into the size.
    key += '\x1f';
    key += std::to_string(size) + (bold ? "b" : "") + (outline ? "o" : "") + "/" + std::to_string(wrapWidth) +
           "/" + std::to_string(int(align));
    auto it = blocks_.find(key);
    if (it == blocks_.end())
        it = blocks_.emplace(key, Entry{Build(utf8, size, bold, outline, wrapWidth, align)}).first;
    it->second.lastUsed = frame_;
    return it->second.block.texture ? &it->second.block : nullptr;
}

// The texture stays null when there is nothing to draw or the font is unavailable. Lines are
// measured with the plain font, and the outline is added around them afterwards.
TextBlock TextCache::Build(const std::string& utf8, int size, bool bold, bool outline, int wrapWidth,
                           HAlign align) {
    TextBlock b;
    TTF_Font* fill = Font(size, bold, 0);
    if (!fill) return b;
    int o = outline ? OutlineWidth(size) : 0;
    TTF_Font* edge = outline ? Font(size, bold, o) : nullptr;
    std::vector<std::string> lines = WrapLines(fill, utf8, wrapWidth);
    int skip = TTF_FontLineSkip(fill);
    b.lineHeight = skip;

    const SDL_Color white{255, 255, 255, 255}, dark{16, 14, 12, 255};
    struct Line {
        SDL_Surface* fill = nullptr;
        SDL_Surface* edge = nullptr;
        int w = 0;
    };
    std::vector<Line> rendered(lines.size());
    int maxW = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        Line& l = rendered[i];
        // An empty line has nothing to render; it keeps null surfaces and still takes up its row.
        if (!lines[i].empty()) {
            l.fill = TTF_RenderUTF8_Blended(fill, lines[i].c_str(), white);
            if (edge) l.edge = TTF_RenderUTF8_Blended(edge, lines[i].c_str(), dark);
        }
        l.w = l.fill ? l.fill->w + 2 * o : 0;
        maxW = std::max(maxW, l.w);
    }
    // Three lines with a skip of 24 and an outline of 2 make 3 * 24 + 4 = 76 pixels.
    int totalH = skip * int(lines.size()) + 2 * o;
    if (maxW <= 0 || totalH <= 0) {
        for (auto& l : rendered) {
            SDL_FreeSurface(l.fill);
            SDL_FreeSurface(l.edge);
        }
        return b;
    }
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, maxW, totalH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(block, nullptr, 0);
    for (size_t i = 0; i < rendered.size(); ++i) {
        Line& l = rendered[i];
        // Each line is aligned within the widest one, not within wrapWidth: a line of 60 centred
        // in 104 starts at 22.
        int x = align == HAlign::Left ? 0 : align == HAlign::Center ? (maxW - l.w) / 2 : maxW - l.w;
        int y = int(i) * skip;
        if (l.edge) {
            // Copied without blending, so the glyph's alpha arrives unchanged on the transparent
            // block; the fill is then blended over it.
            SDL_SetSurfaceBlendMode(l.edge, SDL_BLENDMODE_NONE);
            SDL_Rect d{x, y, l.edge->w, l.edge->h};
            SDL_BlitSurface(l.edge, nullptr, block, &d);
        }
        if (l.fill) {
            SDL_SetSurfaceBlendMode(l.fill, l.edge ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            // The outlined glyphs are larger by o on each side, so this offset centres the fill
            // inside its edge.
            SDL_Rect d{x + o, y + o, l.fill->w, l.fill->h};
            SDL_BlitSurface(l.fill, nullptr, block, &d);
        }
        if (i + 1 == rendered.size()) {
            // The right end of the last line's fill, without the outline: a fill 100 wide at x = 0
            // with o = 2 puts the caret at 102.
            b.caretX = float(x + l.w - o);
            b.caretY = float(y + o);
        }
        SDL_FreeSurface(l.fill);
        SDL_FreeSurface(l.edge);
    }
    b.texture = SDL_CreateTextureFromSurface(renderer_, block);
    b.w = maxW;
    b.h = totalH;
    SDL_FreeSurface(block);
    if (b.texture) {
        SDL_SetTextureBlendMode(b.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(b.texture, SDL_ScaleModeLinear);
    }
    return b;
}

void TextCache::EndFrame() {
    ++frame_;
    if (frame_ % kSweepEveryFrames != 0) return;
    for (auto it = blocks_.begin(); it != blocks_.end();) {
        // The sweep runs only every 120 frames, so a block can outlast the limit: one last used at
        // frame 60 is exactly 300 old at 360, stays, and goes at 480.
        if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
            SDL_DestroyTexture(it->second.block.texture);
            it = blocks_.erase(it);
        } else {
            ++it;
        }
    }
}
