// The colours that tell the sides apart on bars: green and red, or the colour-blind-safe blue and orange
// the player can choose on the settings screen.
#pragma once
#include <string>

namespace SideColours {
inline const std::string kColourBlindKey = "colourBlindSides";
// Whether the sides are told apart by blue and orange instead of green and red.
bool ColourBlindSafe();
// A side-coloured sprite's name in the colours the player chose ("bar/fill" or "bar/fill_safe").
std::string Sprite(const std::string& name);
}  // namespace SideColours
