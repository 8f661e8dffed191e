// The game's generated art and sound, installed as the engine's sprite and clip sources.
#pragma once

// Installs the generated art and sound as sources; every program of the game does this once at start-up.
// Sound is kept in the user's cache folder; the menu music starts being made at once, on a thread of its
// own. FIRESTEP_SOUND_DUMP=DIR also writes every clip into DIR as a WAV file.
void InstallGeneratedAssets();
// After the first frame: makes the clips nobody has asked for yet in the background.
void MakeDeferredAssets();
// Before exit: stops the background makers and waits for them.
void StopDeferredAssets();
