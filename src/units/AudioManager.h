// AudioManager: the scene's sound dispatcher, six banks of audio sources played by index.
#pragma once
#include <vector>

#include "platform/Audio.h"
#include "platform/Component.h"

// Entries the banks hold beyond the ones every caller knows, for moments that have a sound of their own.
namespace SoundEntry {
constexpr int kSniperShot = 3;    // GunSounds: the sniper's rifle, whose bolt is heard after each shot
constexpr int kWarcry = 5;        // GameAndUserInterfaceSounds: soldiers charging into melee
constexpr int kReloadShort = 6;   // GunSounds: a bolt worked or a magazine changed
constexpr int kReloadMedium = 7;  // GunSounds: a clip of rounds fed in
constexpr int kReloadLong = 8;    // GunSounds: a belt or a heavy weapon made ready again
}  // namespace SoundEntry

class AudioManager : public Behaviour<AudioManager> {
public:
    RefList<AudioSource> DeathSounds;
    RefList<AudioSource> ArtilleryExplosionSounds;
    RefList<AudioSource> GreandeExplosionSounds;
    RefList<AudioSource> GunSounds;
    RefList<AudioSource> GameAndUserInterfaceSounds;
    RefList<AudioSource> FireDeathSounds;

    void PlayDeathSound(int i);
    void PlayGunSound(int i);
    void PlayArtilleryExplosionSound(int i);
    void PlayGrenadeExplosionSound(int i);
    void PlayGameAndUserInterfaceSounds(int i);
    void PlayFireDeathSounds(int i);
};
