// Uniform colours and kit of each army, tuned so the sides stay apart at phone size.
#include "art/Palette.h"

namespace art {

namespace {

// Holds one table of army looks and serves it two ways: ArmyIds copies out the ids in table order,
// and Army returns the row with a given id. Both build a static copy from MakeArmies on first use,
// so the references they return stay valid between calls. The first row doubles as the fallback,
// so row order matters. Rows are positional: a field inserted in the middle of ArmyLook would
// shift the values after it, while trailing flags left out stay false.
std::vector<ArmyLook> MakeArmies() {
    std::vector<ArmyLook> v;
    auto add = [&](ArmyLook a) { v.push_back(std::move(a)); };
    // id, tunic, trousers, legs, boots, helmet, trim, webbing, skin, headgear, legwear, bedroll, stick
    add({"british", Rgb(138, 116, 72), Rgb(126, 106, 66), Rgb(118, 100, 64), Rgb(86, 58, 36),
         Rgb(100, 102, 74), Rgb(90, 90, 64), Rgb(186, 172, 132), pal::kSkin, Headgear::Brodie,
         Legwear::Puttees});
    add({"french", Rgb(128, 150, 178), Rgb(118, 140, 168), Rgb(112, 132, 160), Rgb(62, 50, 40),
         Rgb(116, 136, 160), Rgb(150, 166, 186), Rgb(108, 78, 48), pal::kSkin, Headgear::Adrian,
         Legwear::Puttees});
    // The closing true sets bedroll.
    add({"russian", Rgb(146, 140, 92), Rgb(104, 106, 72), Rgb(62, 52, 44), Rgb(48, 42, 38), Rgb(120, 118, 78),
         Rgb(174, 46, 40), Rgb(112, 82, 52), Rgb(218, 170, 132), Headgear::Furazhka, Legwear::Boots, true});
    add({"redarmy", Rgb(132, 118, 80), Rgb(112, 100, 70), Rgb(96, 84, 62), Rgb(54, 44, 38), Rgb(118, 112, 86),
         pal::kRed, Rgb(108, 80, 50), Rgb(216, 168, 128), Headgear::Budenovka, Legwear::Puttees, true});
    add({"american", Rgb(106, 104, 62), Rgb(98, 96, 58), Rgb(162, 148, 104), Rgb(104, 70, 42),
         Rgb(84, 92, 58), Rgb(84, 92, 58), Rgb(166, 156, 112), Rgb(220, 170, 128), Headgear::Doughboy,
         Legwear::Leggings});
    add({"italian", Rgb(122, 128, 104), Rgb(112, 118, 96), Rgb(104, 110, 90), Rgb(72, 54, 40),
         Rgb(110, 118, 100), Rgb(120, 126, 104), Rgb(96, 74, 48), Rgb(206, 154, 112), Headgear::AdrianPlain,
         Legwear::Puttees});
    add({"whitearmy", Rgb(164, 158, 134), Rgb(62, 72, 104), Rgb(46, 42, 40), Rgb(40, 36, 34),
         Rgb(150, 146, 124), Rgb(236, 234, 226), Rgb(100, 70, 44), pal::kSkin, Headgear::WhiteBandCap,
         Legwear::Boots});
    // The false fills bedroll so that the true after it lands on stickGrenade.
    add({"german", Rgb(118, 124, 108), Rgb(104, 108, 96), Rgb(52, 46, 42), Rgb(40, 36, 34), Rgb(96, 102, 92),
         Rgb(140, 40, 36), Rgb(58, 52, 48), pal::kSkin, Headgear::Stahlhelm, Legwear::Boots, false, true});
    add({"ottoman", Rgb(170, 142, 96), Rgb(158, 132, 90), Rgb(150, 126, 88), Rgb(96, 70, 46),
         Rgb(186, 160, 112), Rgb(130, 104, 70), Rgb(120, 90, 56), Rgb(196, 140, 98), Headgear::Kabalak,
         Legwear::Puttees, false, true});
    add({"austrian", Rgb(128, 142, 154), Rgb(116, 128, 140), Rgb(110, 120, 132), Rgb(52, 46, 42),
         Rgb(122, 136, 148), Rgb(200, 170, 80), Rgb(104, 76, 50), pal::kSkin, Headgear::Feldkappe,
         Legwear::Puttees, false, true});
    return v;
}

}  // namespace

// Makes the table once more just to copy its ids; later calls return the same vector.
const std::vector<std::string>& ArmyIds() {
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> r;
        for (const ArmyLook& a : MakeArmies()) r.push_back(a.id);
        return r;
    }();
    return ids;
}

// Compares the exact id, case included, and hands back a reference into the static table, not a
// copy.
const ArmyLook& Army(const std::string& id) {
    static const std::vector<ArmyLook> armies = MakeArmies();
    for (const ArmyLook& a : armies)
        if (a.id == id) return a;
    // front() needs at least one row, so the table must not be emptied.
    return armies.front();
}

}  // namespace art
