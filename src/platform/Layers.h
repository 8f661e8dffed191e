// Layer names and masks.
#pragma once
#include <initializer_list>
#include <string>

namespace Layers {
constexpr int Default = 0;
constexpr int UI = 5;
constexpr int Enemy = 8;
constexpr int Player = 9;
constexpr int ObjectToPlace = 10;
constexpr int ObjectPlaced = 11;
constexpr int ObjectToReposition = 12;
constexpr int ExplosionCheckerLayer = 13;
// The explosion hit-box child of a soldier: no sight ray masks it.
constexpr int SoldierHitBox = 14;
}  // namespace Layers

class LayerMask {
public:
    static int NameToLayer(const std::string& name);  // -1 when unknown
    static std::string LayerToName(int layer);        // "" when unnamed
    static int GetMask(std::initializer_list<const char*> names);
};
