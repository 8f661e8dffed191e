// The generated art as a sprite source for the engine.
#pragma once
#include "platform/Assets.h"

namespace art {

// Answers every name the art library can draw, drawing it on first request. The library keeps what it
// drew for the life of the program, so the sprites stay valid as a source's must.
class GeneratedSprites : public SpriteSource {
public:
    Sprite FindSprite(const std::string& name) override;
};

}  // namespace art
