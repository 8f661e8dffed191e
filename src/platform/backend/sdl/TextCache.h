// Text for the UI: the game's font at every size in use, line layout with word wrap, and cached textures.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

// A laid-out block of text, drawn white on transparent so one texture serves every colour.
struct TextBlock {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    // Where a caret after the last character goes, in the block's pixels (y down, top of the line).
    float caretX = 0, caretY = 0;
    int lineHeight = 0;
};

enum class HAlign { Left, Center, Right };

class TextCache {
public:
    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool hasFont() const { return fontOk_; }
    // wrapWidth <= 0: lines break only at "\n". nullptr for empty text or when the font is missing.
    const TextBlock* Get(const std::string& utf8, int size, bool bold, bool outline, int wrapWidth,
                         HAlign align);
    int LineHeight(int size, bool bold);
    // Frees blocks that have not been drawn for a while; once per frame.
    void EndFrame();
    size_t size() const { return blocks_.size(); }

    // Greedy line breaking: at spaces, between any two CJK characters, and inside a word too long for a line.
    static std::vector<std::string> WrapLines(TTF_Font* font, const std::string& utf8, int wrapWidth);

private:
    TTF_Font* Font(int size, bool bold, int outline);
    TextBlock Build(const std::string& utf8, int size, bool bold, bool outline, int wrapWidth, HAlign align);

    struct Entry {
        TextBlock block;
        uint64_t lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    bool fontOk_ = false;
    std::map<std::tuple<int, bool, int>, TTF_Font*> fonts_;
    std::unordered_map<std::string, Entry> blocks_;
    uint64_t frame_ = 0;
};

// Decodes one code point at s[i], advancing i; malformed bytes read as U+FFFD.
uint32_t NextCodePoint(const std::string& s, size_t& i);
