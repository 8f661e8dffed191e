// The side colours by the player's choice, read when a battle's templates are built.
#include "menus/SideColours.h"

#include "platform/prefs/PlayerPrefs.h"

namespace SideColours {

bool ColourBlindSafe() {
    return PlayerPrefs::GetInt(kColourBlindKey, 0) == 1;
}

std::string Sprite(const std::string& name) {
    return ColourBlindSafe() ? name + "_safe" : name;
}

}  // namespace SideColours
