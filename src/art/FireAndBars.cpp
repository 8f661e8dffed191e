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
    static const std::vector<std::string> n = {"fire/glow", "bar/back", "bar/fill", "bar/fill_player"};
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
    const bool player = name == "bar/fill_player";
    const Color top = player ? Rgb(150, 210, 110) : Rgb(236, 96, 64);
    const Color body = player ? Rgb(90, 160, 60) : Rgb(190, 50, 36);
    s.canvas.Rect(1, 1, kBarW - 2, kBarH - 2, body);
    s.canvas.Rect(1, 1, kBarW - 2, 1, top);
    return s;
}

}  // namespace art
