// Installs the generated art and sound as the engine's sprite and clip sources.
#include "scenes/GeneratedAssets.h"

#include <memory>

#include "art/GeneratedSprites.h"
#include "platform/Assets.h"
#include "sound/GeneratedClips.h"

void InstallGeneratedAssets() {
    Assets::InstallSpriteSource(std::make_shared<art::GeneratedSprites>());
    Assets::InstallClipSource(std::make_shared<sfx::GeneratedClips>());
}
