// The weapon values of assault troops and mortar teams (data/units.json, "assaultWeapons"), read apart
// from the unit rows because they belong to the weapons, not to the men.
#pragma once
#include <string>

struct AssaultWeaponValues {
    // Melee: the charge once a target is seen, in world units per second, and blows per second.
    float chargeSpeed = 2.2f;
    float strikesPerSecond = 2.0f;
    // Grenades: seconds between throws (drawn once per soldier), the throw's angle above the horizontal in
    // degrees, how strongly gravity bends it, where the hand is above the feet (world units). The blast is
    // the grenade size of the explosion templates.
    float throwMinSec = 4, throwMaxSec = 7;
    float throwAngle = 35;
    float grenadeGravityScale = 0.4f;
    float throwHeight = 0.8f;
    // Mortars: seconds from the shot to the shell's arrival, and how long the marker stays. The blast is
    // the mortar size of the explosion templates.
    float shellDelayMin = 0.6f, shellDelayMax = 1.0f;
    float markerLife = 3;
};

// Reads the "assaultWeapons" block of the unit file; fields it lacks keep their defaults. False with a
// message, and the defaults, when a value is out of range.
bool ParseAssaultWeapons(const std::string& jsonText, AssaultWeaponValues& out, std::string& error);
// The values of data/units.json, read once; a missing or damaged block gives the defaults and a log line.
const AssaultWeaponValues& AssaultWeapons();
