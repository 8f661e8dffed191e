// The table of everything the editor can place: each object's index in the saved level-data string, its
// name, its build-menu category and what it becomes when the battle starts.
//
// THE INDICES ARE PART OF THE SAVED FORMAT. A level string names each placed object by its index in this
// table, and levels live on in players' slots, in the cloud copy and on the level service. An index, once
// released, never changes its meaning and is never reused: a new object takes the next free index at the
// end, and an object that is withdrawn leaves its index empty. Indices 81 to 84 are never re-created from a
// string (older levels hold them) and no object takes them.
#pragma once
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "battle/Vocabulary.h"

// The build menu's categories, in the order of its category buttons.
enum class PlaceableCategory : int {
    Trenches = 0,
    Defences = 1,
    PlayerUnits = 2,
    EnemyUnits = 3,
    FireSupport = 4
};
constexpr int kPlaceableCategoryCount = 5;

// What a placed object becomes when Play is pressed.
enum class PlaceableKind : int {
    PlayerTrench,   // a trench with every control; `look` is its ground
    ForwardTrench,  // a trench with attack and lock only
    EnemyTrench,    // a trench the enemy gathers in
    Bunker,         // a machine-gun nest of `side`
    Base,           // a bunker of `side` that is never removed when its hit points run out
    Wire,           // scenery: barbed wire
    Sandbags,       // scenery: a sandbag wall
    Landmine,       // a mine set off by the soldiers of the side opposite `side`
    Unit,           // a unit of `side`, unit kind `unitKind` of its army (0 to 4)
    Truck,          // a transport truck of `side`
    Flamethrower,   // flamethrower troops of `side`
    Mortar,         // a mortar team of `side`
    Sentry,         // the player's walking machine gun
    ArtilleryStrike,
    HeavyStrike,
    GasCloud,
    Flare,
};

struct PlaceableObject {
    int index;              // the template index of the level-data string; never changes
    std::string_view name;  // the template's name; the ghost is named name + "Selected"
    PlaceableCategory category;
    PlaceableKind kind;
    Side side = Side::Player;
    int unitKind = 0;             // Unit only
    MapType look = MapType::Mud;  // trenches only: the ground their picture is cut in
    std::string_view ghost = {};  // the ghost template's name when it is not name + "Selected"
};

// Every placeable object, by ascending index (indices with no object are absent).
std::span<const PlaceableObject> PlaceableObjectTable();
// The object of an index; nullopt for an index no object has.
std::optional<PlaceableObject> PlaceableAt(int index);
// One past the highest index of the table: the length of the editor's template array.
int PlaceableIndexEnd();
// The name of the object's ghost template.
std::string GhostName(const PlaceableObject& o);
// Whether a ghost of this object stays on the trench line while it is dragged.
bool IsTrenchKind(PlaceableKind kind);
