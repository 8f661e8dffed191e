// The placeable objects by index. Read the rule at the top of the header before touching a row: a row's
// index and meaning are fixed once released; add rows at the end only.
#include "editor/PlaceableObjects.h"

namespace {
using C = PlaceableCategory;
using K = PlaceableKind;
constexpr Side P = Side::Player;
constexpr Side E = Side::Enemy;

// One object per line reads as the table it is.
// clang-format off
constexpr PlaceableObject kTable[] = {
    // Trenches: the four looks of the player's trench, then the forward and the enemy's trench.
    {0,  "TrenchCustomLevelNormal", C::Trenches, K::PlayerTrench, P, 0, MapType::Grass},
    // The snow trench's ghost has carried a space before its clone suffix since the first levels.
    {1,  "TrenchCustomLevelSnow",   C::Trenches, K::PlayerTrench, P, 0, MapType::Snow, "TrenchCustomLevelSnowSelected "},
    {2,  "TrenchCustomLevelSand",   C::Trenches, K::PlayerTrench, P, 0, MapType::Desert},
    {3,  "TrenchCustomLevelSwamp",  C::Trenches, K::PlayerTrench, P, 0, MapType::Mud},
    {4,  "ForwardTrenchCustomLevel", C::Trenches, K::ForwardTrench, P, 0, MapType::Mud},
    {5,  "EnemyTrenchCustomLevel",  C::Trenches, K::EnemyTrench, E, 0, MapType::Mud},
    // Defences of both sides.
    {6,  "PlayerBunkerCustomLevel", C::Defences, K::Bunker,   P},
    {7,  "EnemyBunkerCustomLevel",  C::Defences, K::Bunker,   E},
    {8,  "PlayerBaseCustomLevel",   C::Defences, K::Base,     P},
    {9,  "EnemyBaseCustomLevel",    C::Defences, K::Base,     E},
    {10, "BarbedWireCustomLevel",   C::Defences, K::Wire,     P},
    {11, "SandbagsCustomLevel",     C::Defences, K::Sandbags, P},
    {12, "LandmineCustomLevel",     C::Defences, K::Landmine, P},
    {13, "EnemyLandmineCustomLevel", C::Defences, K::Landmine, E},
    // The player's army, standing ready where they are put.
    {14, "PlayerRiflemanCustomLevel",      C::PlayerUnits, K::Unit, P, kRifleman},
    {15, "PlayerAssaultCustomLevel",       C::PlayerUnits, K::Unit, P, kAssault},
    {16, "PlayerMachinegunnerCustomLevel", C::PlayerUnits, K::Unit, P, kMachinegunner},
    {17, "PlayerSpecialCustomLevel",       C::PlayerUnits, K::Unit, P, kSpecialUnit},
    {18, "PlayerTankCustomLevel",          C::PlayerUnits, K::Unit, P, kTank},
    {19, "PlayerTruckCustomLevel",         C::PlayerUnits, K::Truck, P},
    {20, "PlayerFlamethrowerCustomLevel",  C::PlayerUnits, K::Flamethrower, P},
    {21, "PlayerMortarCustomLevel",        C::PlayerUnits, K::Mortar, P},
    {22, "PlayerSentryCustomLevel",        C::PlayerUnits, K::Sentry, P},
    // The enemy's army.
    {23, "EnemyRiflemanCustomLevel",       C::EnemyUnits, K::Unit, E, kRifleman},
    {24, "EnemyAssaultCustomLevel",        C::EnemyUnits, K::Unit, E, kAssault},
    {25, "EnemyMachinegunnerCustomLevel",  C::EnemyUnits, K::Unit, E, kMachinegunner},
    {26, "EnemySpecialCustomLevel",        C::EnemyUnits, K::Unit, E, kSpecialUnit},
    {27, "EnemyTankCustomLevel",           C::EnemyUnits, K::Unit, E, kTank},
    {28, "EnemyTruckCustomLevel",          C::EnemyUnits, K::Truck, E},
    {29, "EnemyFlamethrowerCustomLevel",   C::EnemyUnits, K::Flamethrower, E},
    {30, "EnemyMortarCustomLevel",         C::EnemyUnits, K::Mortar, E},
    // Fire support that falls or drifts where it is put the moment the battle starts.
    {31, "ArtilleryStrikeCustomLevel", C::FireSupport, K::ArtilleryStrike, P},
    {32, "HeavyStrikeCustomLevel",     C::FireSupport, K::HeavyStrike, P},
    {33, "GasCloudCustomLevel",        C::FireSupport, K::GasCloud, P},
    {34, "FlareCustomLevel",           C::FireSupport, K::Flare, P},
};
// clang-format on

constexpr bool AscendingAndClearOfTheSkippedIndices() {
    int last = -1;
    for (const PlaceableObject& o : kTable) {
        if (o.index <= last || (o.index >= 81 && o.index <= 84)) return false;
        last = o.index;
    }
    return true;
}
static_assert(AscendingAndClearOfTheSkippedIndices(), "placeable indices ascend and skip 81 to 84");
}  // namespace

std::span<const PlaceableObject> PlaceableObjectTable() {
    return kTable;
}

std::optional<PlaceableObject> PlaceableAt(int index) {
    for (const PlaceableObject& o : kTable)
        if (o.index == index) return o;
    return std::nullopt;
}

int PlaceableIndexEnd() {
    return std::end(kTable)[-1].index + 1;
}

std::string GhostName(const PlaceableObject& o) {
    if (!o.ghost.empty()) return std::string(o.ghost);
    return std::string(o.name) + "Selected";
}

bool IsTrenchKind(PlaceableKind kind) {
    return kind == PlaceableKind::PlayerTrench || kind == PlaceableKind::ForwardTrench ||
           kind == PlaceableKind::EnemyTrench;
}
