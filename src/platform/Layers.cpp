// The registered layer names.
#include "platform/Layers.h"

#include <array>

namespace {
// Maps layer numbers 0 to 31 to names and back through one table, built on first use and shared by
// the lookups. GetMask resolves each name through NameToLayer and sets that layer's bit.
const std::array<const char*, 32>& Names() {
    static const std::array<const char*, 32> names = [] {
        std::array<const char*, 32> n{};
        // Unnamed slots such as 3 must hold "" rather than null, because the lookups compare them
        // with and convert them to std::string.
        n.fill("");
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[Layers::Enemy] = "Enemy";
        n[Layers::Player] = "Player";
        n[Layers::ObjectToPlace] = "ObjectToPlace";
        n[Layers::ObjectPlaced] = "ObjectPlaced";
        n[Layers::ObjectToReposition] = "ObjectToReposition";
        n[Layers::ExplosionCheckerLayer] = "ExplosionCheckerLayer";
        n[Layers::SoldierHitBox] = "SoldierHitBox";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
    for (int i = 0; i < 32; ++i)
        if (!name.empty() && name == Names()[size_t(i)]) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return "";
    return Names()[size_t(layer)];
}

int LayerMask::GetMask(std::initializer_list<const char*> names) {
    int mask = 0;
    for (const char* n : names) {
        int l = NameToLayer(n);
        // Unknown names add no bit. For "UI" and "Enemy" the mask is 1 << 5 | 1 << 8 = 288.
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}
