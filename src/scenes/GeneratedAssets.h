// The game's generated art and sound, installed as the engine's sprite and clip sources.
#pragma once

// Installs the generated art and sound as sources; every program of the game does this once at start-up.
void InstallGeneratedAssets();
