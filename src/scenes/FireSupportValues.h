// The values of explosions and fire support from data/units.json: blast sizes and damage, the artillery
// shell, the heavy strike, the gas cloud, the flare and the mine.
#pragma once
#include <array>
#include <string>

// The sizes of blast the game knows; the other unit builders pick theirs by name.
enum class ExplosionSize : int { Grenade = 0, Mortar, TankShell, Mine, Artillery, Heavy };
constexpr int kExplosionSizeCount = 6;
// "grenade", "mortar", "tankShell", "mine", "artillery", "heavy": the keys in the file.
const char* ExplosionSizeKey(ExplosionSize s);

struct ExplosionValues {
    int damage = 100;     // hit points, once per soldier it reaches
    float width = 1.4f;   // world units of the blast box
    float height = 1.0f;  // world units; a figure is hit when its hit box overlaps
    int dirt = 14;        // clods thrown
    float craterMinScale = 1, craterMaxScale = 1;
    bool artillerySound = false;  // heard from the artillery bank rather than the grenade bank
    float life = 2;               // seconds the effect stays before it removes itself
};

struct FireSupportTable {
    std::array<ExplosionValues, kExplosionSizeCount> explosions{};
    // The player's artillery shell: hurts enemy soldiers every physics step while they stay in its area.
    int shellDamagePerStep = 5;
    float shellWidth = 1.8f, shellHeight = 1.2f;
    float shellFallTime = 0.9f;  // seconds from the whistle to the impact
    int enemyShellDamage = 110;
    // Gas: one in mortalityRate soldiers that walk into a cloud is doomed.
    int gasMortalityRate = 3;
    float gasLife = 14;      // seconds the cloud lasts
    float gasDrift = 0.3f;   // world units per second, towards the enemy's end
    float gasWidth = 3.0f;   // world units
    float flareTimer = 3;    // seconds the flare burns before it calls the shells
    int flareMinShells = 3;  // shells a flare calls, drawn from min up to max - 1
    int flareMaxShells = 6;
    const ExplosionValues& Of(ExplosionSize s) const { return explosions[size_t(s)]; }
};

// Reads the "explosions" and "fireSupport" blocks of the unit file; false with a message when a value is
// out of its range (the table then keeps its defaults). Missing blocks and fields keep their defaults.
bool ParseFireSupportTable(const std::string& jsonText, FireSupportTable& out, std::string& error);
// data/units.json, read once; a missing or damaged file gives the defaults and a log line.
const FireSupportTable& FireSupport();
