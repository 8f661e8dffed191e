// Installs the generated art and sound as the engine's sprite and clip sources.
#include "scenes/GeneratedAssets.h"

#include <cstdlib>
#include <memory>

#include "art/GeneratedSprites.h"
#include "platform/Assets.h"
#include "platform/Log.h"
#include "sound/GeneratedClips.h"
#include "sound/Sounds.h"

void InstallGeneratedAssets() {
    Assets::InstallSpriteSource(std::make_shared<art::GeneratedSprites>());
    Assets::InstallClipSource(std::make_shared<sfx::GeneratedClips>());
    sfx::UseCache(sfx::DefaultCacheDir());
    // The menu's first frame waits for its music and nothing else; the rest follows after that frame.
    sfx::MakeSoon("march");
    if (const char* dump = std::getenv("FIRESTEP_SOUND_DUMP"); dump && *dump) {
        const int failed = sfx::WriteAllWavs(dump);
        if (failed)
            Log::Warn("sound: {} clip(s) could not be written to {}", failed, dump);
        else
            Log::Info("sound: every clip written to {}", dump);
    }
}

void MakeDeferredAssets() {
    sfx::MakeRestInBackground();
}

void StopDeferredAssets() {
    sfx::StopBackground();
}
