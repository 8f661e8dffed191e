// The generated sound as a clip source for the engine.
#pragma once
#include "platform/Assets.h"

namespace sfx {

// Answers every name the sound library can synthesise at once, with a clip whose samples are made when it is
// first settled (or earlier, in the background). The library keeps what it made for the life of the program,
// so the clips stay valid as a source's must.
class GeneratedClips : public AudioClipSource {
public:
    AudioClip FindClip(const std::string& name) override;
};

}  // namespace sfx
