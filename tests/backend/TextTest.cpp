// Text: the font covers every language the game ships, text renders, and wrapping keeps lines in the rect.
#include <SDL_ttf.h>

#include "BackendFixture.h"
#include "platform/backend/sdl/TextCache.h"

namespace {
struct Sample {
    const char* language;
    const char* text;
};
const Sample kSamples[] = {
    {"English", "Hold the line! Reinforcements at dawn."},
    {"Russian", "Держать оборону! Подкрепление на рассвете."},
    {"French", "Tenez la ligne ! Renforts à l'aube, côté été — déjà."},
    {"Spanish", "¿Resistir la línea? ¡Sí! Mañana llegan los refuerzos."},
    {"Chinese", "坚守阵地！援军将在黎明到达。"},
};
}  // namespace

// A glyph check is needed: a pixel count alone cannot tell glyphs from the boxes of missing ones.
TEST_F(BackendFixture, EveryLanguageHasAllGlyphsAndDrawsPixels) {
    for (const Sample& s : kSamples) EXPECT_TRUE(FontProvidesAll(s.text)) << s.language;
    EXPECT_FALSE(FontProvidesAll("\xF0\x9F\x98\x80"));  // an emoji: the font has none, and the check says so

    OpenBackend(Backend::Mode::Offscreen);
    MakeCamera();
    Canvas* canvas = MakeCanvas();
    std::vector<Text*> texts;
    int row = 0;
    for (const Sample& s : kSamples) {
        auto* t = MakeUi(canvas, 20, 600 - 110 * float(row++), 600, 100)->AddComponent<Text>();
        t->text = s.text;
        t->fontSize = 26;
        t->color = Color::white();
        texts.push_back(t);
    }
    auto shot = Frame();
    for (size_t i = 0; i < texts.size(); ++i) {
        int lit = 0;
        int top = 720 - (600 - 110 * int(i) + 100);
        for (int y = top; y < top + 100; ++y)
            for (int x = 20; x < 620; ++x) lit += Near(shot->At(x, y), {255, 255, 255, 255}, 40) ? 1 : 0;
        EXPECT_GT(lit, 400) << kSamples[i].language;
    }
}

// Lines never run past the wrap width (unless one character alone does), breaks fall between words or
// between CJK characters but never before closing punctuation, and no character is lost or reordered.
TEST(TextWrap, LinesFitTheWidthAndKeepEveryCharacter) {
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* font = TTF_OpenFont(FIRESTEP_FONT, 24);
    ASSERT_NE(font, nullptr);
    struct Case {
        std::string text;
        int width;
        size_t minLines;
    };
    const Case cases[] = {
        {"The battalion advances across the broken ground under fire", 220, 3},
        {"坚守阵地援军将在黎明到达请保持冷静继续射击", 150, 3},
        {"坚守阵地。援军将在黎明到达。请保持冷静，继续射击！", 100, 5},
        {"Hold, the line. Now!", 60, 3},
        {"Donaudampfschifffahrtsgesellschaftskapitän", 120, 3},
        {"Première ligne\n\nDeuxième ligne, déjà très longue pour la boîte", 200, 4},
        {"short", 400, 1},
    };
    auto strip = [](const std::string& s) {
        std::string out;
        for (char ch : s)
            if (ch != ' ' && ch != '\n') out += ch;
        return out;
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = TextCache::WrapLines(font, c.text, c.width);
        EXPECT_GE(lines.size(), c.minLines) << c.text;
        std::string joined;
        for (const std::string& l : lines) {
            int w = 0, h = 0;
            if (!l.empty()) TTF_SizeUTF8(font, l.c_str(), &w, &h);
            size_t i = 0, chars = 0;
            while (i < l.size()) NextCodePoint(l, i), ++chars;
            if (chars > 1) {
                EXPECT_LE(w, c.width) << "line '" << l << "' of " << c.text;
            }
            EXPECT_TRUE(l.empty() || l.front() != ' ') << "line '" << l << "' starts with a space";
            for (const char* closing : {"。", "，", "！", ".", ",", "!"})
                EXPECT_NE(l.rfind(closing, 0), 0u) << "line '" << l << "' starts with closing punctuation";
            joined += l;
        }
        EXPECT_EQ(strip(joined), strip(c.text));
    }
    TTF_CloseFont(font);
    TTF_Quit();
}
