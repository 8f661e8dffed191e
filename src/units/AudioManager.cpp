// The scene's sound dispatcher: each operation plays one source of its bank through the one-shot player.
#include "units/AudioManager.h"

namespace {
// No caller asks for an index outside its bank; should one do so, it stays silent rather than crash.
void PlayFrom(const RefList<AudioSource>& bank, int i) {
    if (i < 0 || size_t(i) >= bank.size()) return;
    AudioSource* source = bank[size_t(i)].get();
    if (!source) return;
    Audio::PlayOneShot(source, source->clip, 1);
}
}  // namespace

void AudioManager::PlayDeathSound(int i) {
    PlayFrom(DeathSounds, i);
}
void AudioManager::PlayGunSound(int i) {
    PlayFrom(GunSounds, i);
}
void AudioManager::PlayArtilleryExplosionSound(int i) {
    PlayFrom(ArtilleryExplosionSounds, i);
}
void AudioManager::PlayGrenadeExplosionSound(int i) {
    PlayFrom(GreandeExplosionSounds, i);
}
void AudioManager::PlayGameAndUserInterfaceSounds(int i) {
    PlayFrom(GameAndUserInterfaceSounds, i);
}
void AudioManager::PlayFireDeathSounds(int i) {
    PlayFrom(FireDeathSounds, i);
}
