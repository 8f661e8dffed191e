// The vehicle table of data/units.json and the tank and truck templates built from it for any army.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "battle/Vocabulary.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

class AudioManager;
class UnitTemplates;

enum class Vehicle { Tank, Truck };

// "BritishTank", "EnemyGermanTank", "BritishTransportCar": a tank's name carries "Tank" and a truck's
// "Car", the words that keep them out of gas; neither carries a word of the infantry's statistics.
std::string VehicleTemplateName(Side side, const std::string& army, Vehicle vehicle);

struct TankValues {
    float health = 1000;
    float minMoveSpeed = 0.5f, maxMoveSpeed = 0.5f;
    float minShootDist = 5, maxShootDist = 5;
    float machinegunFireRate = 0.25f;
    int machinegunDamage = 8;
    float tankGunFireRate = 3;
    float machinegunTankFireRate = 0.15f;  // the twin machine guns of a tank without a cannon
    float cannonHitDistance = 4.5f;        // world units ahead of the muzzle where the shells land
    std::vector<int> tankDamage;           // wear thresholds, one per wear sprite
    float wreckTimeBeforeFade = 12;        // seconds
};

struct TruckValues {
    float health = 500;
    float minMoveSpeed = 1.5f, maxMoveSpeed = 1.5f;
    float minStopDist = 7, maxStopDist = 7;
    int spawnAmount = 3;
    float waitTime = 1;  // seconds between two soldiers
    float wreckTimeBeforeFade = 10;
};

struct VehicleTable {
    TankValues tank;
    TruckValues truck;
};

// Reads the "vehicles" block of the unit table; false with a message when a value is out of range.
bool ParseVehicleTable(const std::string& jsonText, VehicleTable& out, std::string& error);
// data/units.json's vehicles, read once; a missing or damaged file gives the defaults and a log line.
const VehicleTable& VehicleValues();

// Builds the vehicle templates of one scene on first use and hands out the same template afterwards.
class VehicleTemplates {
public:
    // units: the scene's soldier templates, for the men a truck brings.
    VehicleTemplates(Scene& scene, AudioManager* audio, UnitTemplates& units);
    GameObject* Tank(Side side, const std::string& army);
    GameObject* Truck(Side side, const std::string& army);

private:
    GameObject* NewTemplate(const std::string& name);
    GameObject* BuildTank(Side side, const std::string& army);
    GameObject* BuildTruck(Side side, const std::string& army);
    GameObject* Wreck(Side side, const std::string& army, Vehicle vehicle, float timeBeforeFade);
    GameObject* TankShell();
    // The body, the explosion hit box and Health every vehicle carries.
    void MakeVehicleBody(GameObject* g, Side side, float length, float health);

    Scene& scene_;
    AudioManager* audio_;
    UnitTemplates& units_;
    std::map<std::string, GameObject*> built_;
    GameObject* shell_ = nullptr;
};
