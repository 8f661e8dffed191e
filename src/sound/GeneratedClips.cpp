// The generated sound as a clip source.
#include "sound/GeneratedClips.h"

#include "sound/Sounds.h"

namespace sfx {

AudioClip GeneratedClips::FindClip(const std::string& name) {
    return Handle(name);
}

}  // namespace sfx
