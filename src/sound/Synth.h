// Internal to the sound module: the generator behind each clip and the instrument voices they share.
#pragma once
#include "sound/Dsp.h"

namespace sfx::synth {

using dsp::Buf;
using dsp::Rng;

// Weapons.cpp
Buf Rifle(Rng& rng);
Buf MachineGun(Rng& rng);
Buf Pistol(Rng& rng);
Buf Sniper(Rng& rng);
Buf Cannon(Rng& rng);
Buf Mortar(Rng& rng);
Buf ReloadShort(Rng& rng);
Buf ReloadMedium(Rng& rng);
Buf ReloadLong(Rng& rng);
Buf RifleBolt(Rng& rng);
Buf SniperBolt(Rng& rng);
Buf Shotgun(Rng& rng);
Buf MachinePistol(Rng& rng);
Buf AutoRifle(Rng& rng);
Buf ReloadRevolver(Rng& rng);
Buf ReloadStripper(Rng& rng);
Buf ReloadShotgun(Rng& rng);

// Explosions.cpp
Buf Artillery(Rng& rng, int variant);
Buf ArtilleryIncoming(Rng& rng);
Buf ArtilleryHeavy(Rng& rng);
Buf Grenade(Rng& rng, int variant);
// Moves a boom's weight up from the sub-bass into the band small speakers play.
void GiveBody(Buf& b, float amount);

// Voices.cpp
Buf Death(Rng& rng, int variant);
Buf Burning(Rng& rng, int variant);
Buf Warcry(Rng& rng);

// Signals.cpp
Buf Whistle(Rng& rng);
Buf Victory(Rng& rng);
Buf Defeat(Rng& rng);
Buf Click(Rng& rng);
Buf Buy(Rng& rng);
Buf EnemyAttack(Rng& rng);

// March.cpp: returns exactly one loop period, with every tail already wrapped round onto the start.
Buf March(Rng& rng);

// Instruments.cpp
struct BrassStyle {
    float attack = 0.035f;
    float release = 0.09f;
    float brightness = 1.f;  // how far the lowpass opens above the pitch at full level
    float vibratoHz = 5.2f;
    float vibratoDepth = 0.005f;
    float vibratoDelay = 0.25f;
    float scoop = 0.02f;  // onset pitch below target, as a fraction: the lip settling on the note
    float breath = 0.02f;
    float detune = 0.003f;  // a second reed of the section, slightly apart, for width
};
void BrassNote(Buf& out, float at, float hz, float dur, float gain, const BrassStyle& style, Rng& rng);
void Snare(Buf& out, float at, float gain, Rng& rng);
void BassDrum(Buf& out, float at, float gain, Rng& rng);
void Cymbal(Buf& out, float at, float gain, float decay, Rng& rng);
void Timpani(Buf& out, float at, float hz, float gain, Rng& rng);
void Bell(Buf& out, float at, float hz, float gain, float decay, Rng& rng);

}  // namespace sfx::synth
