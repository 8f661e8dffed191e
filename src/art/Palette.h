// The muted front-line palette and what each army wears.
#pragma once
#include <string>
#include <vector>

#include "art/Canvas.h"

namespace art {

namespace pal {
inline constexpr Color kOutline = Rgb(22, 18, 16);
inline constexpr Color kSkin = Rgb(214, 164, 124);
inline constexpr Color kWood = Rgb(122, 78, 44);
inline constexpr Color kGunMetal = Rgb(62, 64, 66);
inline constexpr Color kSteel = Rgb(176, 180, 184);
inline constexpr Color kLeatherBrown = Rgb(104, 70, 42);
inline constexpr Color kLeatherBlack = Rgb(44, 40, 38);
inline constexpr Color kConcrete = Rgb(150, 146, 134);
inline constexpr Color kSandbag = Rgb(170, 148, 104);
inline constexpr Color kFlameCore = Rgb(255, 236, 150);
inline constexpr Color kFlameMid = Rgb(252, 160, 48);
inline constexpr Color kFlameOuter = Rgb(214, 72, 24);
inline constexpr Color kRed = Rgb(196, 40, 36);
inline constexpr Color kGold = Rgb(232, 186, 64);
}  // namespace pal

enum class Headgear {
    Brodie,
    Doughboy,
    Adrian,
    AdrianPlain,
    Furazhka,
    WhiteBandCap,
    Budenovka,
    Stahlhelm,
    Kabalak,
    Feldkappe
};
enum class Legwear { Puttees, Boots, Leggings };

struct ArmyLook {
    std::string id;
    Color tunic, trousers, legs, boots, helmet, trim, webbing, skin;
    Headgear headgear;
    Legwear legwear;
    bool bedroll = false;       // the rolled greatcoat slung over one shoulder
    bool stickGrenade = false;  // the long-handled grenade rather than the egg
};

// Unknown ids fall back to the first army so a typo still draws something.
const ArmyLook& Army(const std::string& id);

}  // namespace art
