// The generated art as a sprite source.
#include "art/GeneratedSprites.h"

#include "art/Art.h"

namespace art {

Sprite GeneratedSprites::FindSprite(const std::string& name) {
    return GetSprite(name);
}

}  // namespace art
