// The glow a fire throws on the ground and the bodies around it, and the health bars of bunkers and
// sentries.
#include <algorithm>
#include <cmath>

#include "art/Draw.h"
#include "art/Palette.h"

namespace art {

namespace {
constexpr int kGlowW = 96, kGlowH = 40;  // pixels: a wide, low pool of light
constexpr int kBarW = 30, kBarH = 4;     // pixels: one unit wide at the battlefield's density
}  // namespace

const std::vector<std::string>& FireAndBarNames() {
    static const std::vector<std::string> n = {"fire/glow",       "bar/back",      "bar/fill",
                                               "bar/fill_player", "bar/fill_safe", "bar/fill_player_safe"};
    return n;
}

Sprite DrawFireAndBar(const std::string& name) {
    if (name == "fire/glow") {
        // Warm light falling off towards the rim, brightest a little below the middle where the flames lick
        // the ground; drawn faint, so it tints what lies under it rather than covering it.
        Sprite s{Canvas(kGlowW, kGlowH), kPixelsPerUnit, 0.5f, 0.35f, 0};
        for (int y = 0; y < kGlowH; ++y)
            for (int x = 0; x < kGlowW; ++x) {
                const float u = (x + 0.5f - kGlowW * 0.5f) / (kGlowW * 0.5f);
                const float v = (y + 0.5f - kGlowH * 0.62f) / (kGlowH * 0.5f);
                const float d = std::sqrt(u * u + v * v);
                if (d >= 1) continue;
                const float k = (1 - d) * (1 - d);
                const Color c = Mix(Rgb(220, 70, 20), Rgb(255, 200, 90), k);
                s.canvas.Put(x, y, WithAlpha(c, int(190 * k)));
            }
        return s;
    }
    // Bars grow from their left end: their pivot is there, so a narrower scale keeps the left edge put.
    Sprite s{Canvas(kBarW, kBarH), kPixelsPerUnit, 0.0f, 0.5f, 0};
    if (name == "bar/back") {
        s.canvas.Rect(0, 0, kBarW, kBarH, Rgb(24, 20, 18, 220));
        s.canvas.Rect(1, 1, kBarW - 2, kBarH - 2, Rgb(70, 24, 20, 230));
        return s;
    }
    const bool player = name.rfind("bar/fill_player", 0) == 0;
    // The safe pair is blue against orange, which every kind of colour blindness tells apart; red
    // against green is the pair the commonest kinds confuse.
    const bool safe = name.size() > 5 && name.compare(name.size() - 5, 5, "_safe") == 0;
    const Color top = safe ? (player ? Rgb(110, 190, 240) : Rgb(250, 200, 80))
                           : (player ? Rgb(150, 210, 110) : Rgb(236, 96, 64));
    const Color body = safe ? (player ? Rgb(20, 110, 180) : Rgb(225, 150, 10))
                            : (player ? Rgb(90, 160, 60) : Rgb(190, 50, 36));
    s.canvas.Rect(1, 1, kBarW - 2, kBarH - 2, body);
    s.canvas.Rect(1, 1, kBarW - 2, 1, top);
    return s;
}

}  // namespace art
