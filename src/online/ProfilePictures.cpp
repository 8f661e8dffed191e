// The profile pictures: a rifleman of each army in his own uniform.
#include "online/ProfilePictures.h"

#include "platform/Assets.h"

namespace ProfilePictures {

// Maps a stored picture index to a sprite through one fixed list, which Picture and Count both
// read. The list is built on first use and lives until the program ends, so the returned reference
// stays valid.
const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = {"ui/buy/british/rifleman", "ui/buy/french/rifleman",
                                                   "ui/buy/russian/rifleman", "ui/buy/american/rifleman",
                                                   "ui/buy/italian/rifleman", "ui/buy/german/rifleman",
                                                   "ui/buy/ottoman/rifleman", "ui/buy/austrian/rifleman",
                                                   "ui/buy/redarmy/rifleman", "ui/buy/whitearmy/rifleman"};
    return names;
}

Sprite Picture(int index) {
    const auto& n = Names();
    // With ten names, 0 to 9 are used as they are; -1 or 10 becomes 0, the British rifleman.
    if (index < 0 || index >= int(n.size())) index = 0;
    return SpriteNamed(n[size_t(index)]);
}

int Count() {
    return int(Names().size());
}

}  // namespace ProfilePictures
