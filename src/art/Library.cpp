// The sprite name registry: maps every name to its painter, draws on first use and keeps the result.
#include <functional>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "art/Art.h"
#include "art/Draw.h"
#include "art/Palette.h"

namespace art {

namespace {

using Maker = std::function<Sprite()>;
// The wreck's rubble is strewn by the stream of this stage, which keeps its picture when stages are added.
constexpr int kWreckSeedStage = 3;

// The two vectors remember the order of registration, which the hash maps lose; the maps answer
// lookups. BuildRegistry fills it once and it is read-only afterwards.
struct Registry {
    std::vector<std::string> names;
    std::unordered_map<std::string, Maker> makers;
    std::vector<std::string> setNames;
    std::unordered_map<std::string, std::vector<ClipDef>> sets;

    // The first maker registered under a name wins: emplace leaves an existing entry alone, and a
    // repeat does not enter names a second time.
    void Add(const std::string& name, Maker m) {
        if (makers.emplace(name, std::move(m)).second) names.push_back(name);
    }
};

std::string Frame(const std::string& set, const std::string& clip, int n) {
    return set + "/" + clip + "/" + std::to_string(n);
}

// Only records names and closures; nothing is drawn here. The closures run later, from GetSprite,
// so they capture ids and frame numbers by value: a reference to a loop variable would dangle by
// then.
Registry BuildRegistry() {
    Registry r;
    for (const std::string& a : ArmyIds()) {
        for (const std::string& k : SoldierKinds()) {
            std::string set = "soldier/" + a + "/" + k;
            std::vector<ClipDef> clips;
            for (const ClipSpec& cs : SoldierClips(k)) {
                ClipDef cd{cs.name, {}, cs.fps, cs.loop};
                for (int n = 0; n < cs.frames; ++n) {
                    // The same string goes into the registry and into the clip, so GetSprite can
                    // find each frame a clip lists. For example, soldier/british/sniper/run/3 is
                    // frame 3 of that kind's run.
                    std::string name = Frame(set, cs.name, n);
                    r.Add(name, [a, k, clip = cs.name, n] { return DrawSoldier(a, k, clip, n); });
                    cd.frames.push_back(name);
                }
                clips.push_back(std::move(cd));
            }
            r.setNames.push_back(set);
            r.sets[set] = std::move(clips);
        }
        for (const std::string& v : CorpseVariants()) {
            r.Add("corpse/" + a + "/" + v, [a, v] { return DrawCorpse(a, v); });
        }
        std::string burn = "burning/" + a;
        ClipDef run{"run", {}, 10.0f, true};
        for (int n = 0; n < kBurningFrames; ++n) {
            r.Add(Frame(burn, "run", n), [a, n] { return DrawBurning(a, n); });
            run.frames.push_back(Frame(burn, "run", n));
        }
        r.setNames.push_back(burn);
        r.sets[burn] = {run};

        r.Add("tank/" + a, [a] { return DrawTank(a, false); });
        r.Add("tank/" + a + "/wreck", [a] { return DrawTank(a, true); });
        for (int w = 0; w < kTankWearStages; ++w)
            r.Add("tank/" + a + "/wear/" + std::to_string(w), [a, w] { return DrawTankWear(a, w); });
        r.Add("truck/" + a, [a] { return DrawTruck(a, false); });
        r.Add("truck/" + a + "/wreck", [a] { return DrawTruck(a, true); });
        // The plain name and damage/0 lead to the same call but are cached as separate sprites.
        r.Add("bunker/" + a, [a] { return DrawBunker(a, 0, false); });
        for (int d = 0; d < kBunkerDamageStages; ++d) {
            r.Add("bunker/" + a + "/damage/" + std::to_string(d), [a, d] { return DrawBunker(a, d, false); });
        }
        r.Add("bunker/" + a + "/wreck", [a] { return DrawBunker(a, kWreckSeedStage, true); });
        r.Add("flag/" + a, [a] { return DrawFlag(a); });
        r.Add("grenade/" + a, [a] { return DrawGrenade(a); });
        for (const std::string& f : BuyFaceKinds())
            r.Add("ui/buy/" + a + "/" + f, [a, f] { return DrawBuyFace(a, f); });
    }
    // The language screen's flags, by language code: the country each language is best known by.
    for (auto [code, country] : {std::pair<const char*, const char*>{"en", "british"},
                                 {"ru", "russian"},
                                 {"fr", "french"},
                                 {"es", "spanish"},
                                 {"zh", "chinese"}})
        r.Add(std::string("flag/language/") + code, [c = std::string(country)] { return DrawFlag(c); });
    for (const std::string& t : TerrainTypes()) {
        r.Add("ground/" + t, [t] { return DrawGround(t); });
        r.Add("sky/" + t, [t] { return DrawSky(t); });
        r.Add("background/" + t, [t] { return DrawBackground(t); });
        r.Add("trench/" + t, [t] { return DrawTrench(t); });
    }
    r.Add("sandbags", DrawSandbags);
    r.Add("duckboard", DrawDuckboard);
    r.Add("wire", DrawWire);
    for (int i = 0; i < kCraterSizes; ++i)
        r.Add("crater/" + std::to_string(i), [i] { return DrawCrater(i); });
    r.Add("target", DrawTarget);
    // Capturing the bare pointer is enough because string literals live as long as the program.
    for (const char* part : {"back", "fill/player", "fill/enemy", "fill/player_safe", "fill/enemy_safe"})
        r.Add(std::string("healthbar/") + part, [part] { return DrawHealthBar(part); });
    r.Add("gassymbol", DrawGasSymbol);
    r.Add("fire/shell", DrawFallingShell);
    r.Add("fire/flare", DrawFlare);
    r.Add("fire/mine", DrawLandmine);
    r.Add("marker/arrow", DrawArrow);
    r.Add("marker/arrow_up", DrawArrowUp);
    for (const std::string& u : UiNames()) r.Add(u, [u] { return DrawUi(u); });
    for (const std::string& f : FireAndBarNames()) r.Add(f, [f] { return DrawFireAndBar(f); });
    return r;
}

// Built on the first call; the language guarantees that concurrent first calls build it only once.
// Being const afterwards, it is read without a lock.
const Registry& Reg() {
    static const Registry r = BuildRegistry();
    return r;
}

// The mutex guards the map. Definitions sit behind unique_ptr and are not erased, so a pointer
// handed out by GetSprite stays valid while the map grows.
struct Cache {
    std::mutex mu;
    std::unordered_map<std::string, std::unique_ptr<SpriteDef>> sprites;
};

Cache& TheCache() {
    static Cache c;
    return c;
}

}  // namespace

// Returns null for a name with no maker, before touching the cache. Otherwise it returns the
// stored definition, or draws and stores it. The lock is held while drawing, so a sprite is made
// once even if several threads ask together. In return, a painter must not call GetSprite or
// GetImage, because one thread cannot lock this mutex twice.
const SpriteDef* GetSprite(const std::string& name) {
    const Registry& r = Reg();
    auto mk = r.makers.find(name);
    if (mk == r.makers.end()) return nullptr;
    Cache& c = TheCache();
    std::lock_guard<std::mutex> lock(c.mu);
    auto it = c.sprites.find(name);
    if (it != c.sprites.end()) return it->second.get();
    Sprite s = mk->second();
    auto def = std::make_unique<SpriteDef>();
    def->name = name;
    def->image = std::make_shared<const Image>(s.canvas.ToImage());
    def->pixelsPerUnit = s.ppu;
    def->pivotX = s.pivotX;
    def->pivotY = s.pivotY;
    def->slice = s.slice;
    // Taken before the move below, which leaves def empty.
    const SpriteDef* out = def.get();
    c.sprites.emplace(name, std::move(def));
    return out;
}

// Shares the cached pixels rather than copying them, and draws the sprite if this is the first
// request for it.
std::shared_ptr<const Image> GetImage(const std::string& name) {
    const SpriteDef* s = GetSprite(name);
    return s ? s->image : nullptr;
}

std::vector<std::string> AllSpriteNames() {
    return Reg().names;
}

// The key must be a full set name, such as burning/british; part of a name finds nothing. An
// unknown set gives an empty list.
std::vector<ClipDef> AnimationSet(const std::string& prefix) {
    auto it = Reg().sets.find(prefix);
    return it == Reg().sets.end() ? std::vector<ClipDef>{} : it->second;
}

std::vector<std::string> AllAnimationSets() {
    return Reg().setNames;
}

}  // namespace art
