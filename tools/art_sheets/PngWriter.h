// For the art sheets command: RGBA images as PNG files (stored deflate) and sprites laid out as sheets.
#pragma once
#include <string>
#include <vector>

#include "art/Art.h"

namespace artsheets {

std::vector<uint8_t> EncodePng(const art::Image& img);
bool WritePng(const std::string& path, const art::Image& img);

// One row per entry of `rows`, sprites scaled up by `zoom` over a two-tone backdrop so outlines show.
art::Image ContactSheet(const std::vector<std::vector<std::string>>& rows, int zoom);

// A mock battlefield for judging the art together: sprites placed by their pivots, at one pixel per pixel.
class Scene {
public:
    Scene(int w, int h);
    // Places a sprite with its pivot at (x, groundY) in scene pixels, y down; mirror flips it like the engine
    // does.
    void Put(const std::string& name, float x, float y, bool mirror = false);
    // Stretches a sprite over a rectangle (skies).
    void Stretch(const std::string& name, int x, int y, int w, int h);
    const art::Image& image() const { return img_; }

private:
    art::Image img_;
};

}  // namespace artsheets
