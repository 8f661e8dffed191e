// AudioManager: the scene's sound dispatcher, six banks of audio sources played by index.
#pragma once
#include <vector>

#include "platform/Audio.h"
#include "platform/Component.h"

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
