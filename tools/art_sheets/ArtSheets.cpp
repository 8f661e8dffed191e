// art_sheets: writes contact sheets and mock battlefields of the generated art as PNG files to look at.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "PngWriter.h"
#include "art/Art.h"

namespace {

// Builds lists of sprite names from the art catalogue and has them drawn and saved, one PNG per
// list. main reads the arguments, makes the folder, then fills rows of names and passes them to
// two lambdas: write lays the rows out with ContactSheet, and save encodes the result and counts
// failures. The battlefield scenes skip the rows: they place sprites by hand on a Scene and go
// straight to save. A file that fails does not stop the ones after it; it only changes the exit
// code.
std::vector<std::string> ClipRow(const std::string& set) {
    std::vector<std::string> row;
    for (const art::ClipDef& c : art::AnimationSet(set))
        for (const std::string& f : c.frames) row.push_back(f);
    return row;
}

// rfind with position 0 can match only at the start, so a name that holds the prefix further in is
// left out. Callers end the prefix with a slash, so "corpse/british/" cannot pick up a longer id
// that merely begins with "british". Names keep the order of AllSpriteNames.
std::vector<std::string> WithPrefix(const std::string& prefix) {
    std::vector<std::string> r;
    for (const std::string& n : art::AllSpriteNames())
        if (n.rfind(prefix, 0) == 0) r.push_back(n);
    return r;
}

// Cuts each row into pieces of at most n names: 23 names with n = 10 become rows of 10, 10 and 3.
// Pieces of different rows are never joined, and an empty row disappears. n must be at least 1, or
// i would not advance.
std::vector<std::vector<std::string>> Wrap(const std::vector<std::vector<std::string>>& rows, size_t n) {
    std::vector<std::vector<std::string>> out;
    for (const auto& r : rows)
        for (size_t i = 0; i < r.size(); i += n)
            out.emplace_back(r.begin() + long(i), r.begin() + long(std::min(r.size(), i + n)));
    return out;
}

const char* kUsage =
    "Usage: art_sheets [--all] [--zoom NAME,NAME,...] [FOLDER]\n"
    "Writes contact sheets of the generated art as PNG files to FOLDER (default: firestep_art in the\n"
    "temporary folder).\n"
    "  --all        also every frame of every army and a close-up of each kind (big files)\n"
    "  --zoom NAMES also zoom.png: just these sprites, drawn big, for a close look\n";

// Empty pieces are dropped: "a,,b" gives a and b, and "," gives no names at all.
std::vector<std::string> SplitNames(const std::string& s) {
    std::vector<std::string> names;
    for (size_t p = 0; p <= s.size();) {
        size_t q = s.find(',', p);
        // The last name has no comma after it, so the end of the string stands in for one. p then
        // becomes size + 1, which ends the loop.
        if (q == std::string::npos) q = s.size();
        if (q > p) names.push_back(s.substr(p, q - p));
        p = q + 1;
    }
    return names;
}

}  // namespace

// Exit codes: 0 when every file was written (or help was asked for), 1 when the folder or a file
// failed, 2 for a bad argument.
int main(int argc, char** argv) {
    bool everything = false;
    std::vector<std::string> zoomNames;
    std::filesystem::path dir;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--all") {
            everything = true;
        } else if (a == "--zoom" && i + 1 < argc) {
            // Takes the next argument as the list, whatever it looks like. A --zoom in last place
            // has none to take and ends up in the unknown-argument branch; a second --zoom
            // replaces the first list.
            zoomNames = SplitNames(argv[++i]);
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (!a.empty() && a[0] != '-' && dir.empty()) {
            // Only the first plain argument becomes the folder. Once dir is set, another one falls
            // through to the error below.
            dir = a;
        } else {
            std::fprintf(stderr, "art_sheets: unknown argument '%s'\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    if (dir.empty()) dir = std::filesystem::temp_directory_path() / "firestep_art";
    std::error_code ec;
    // A folder that already exists is no error here, so repeated runs can write to the same place.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "art_sheets: cannot make the folder %s: %s\n", dir.string().c_str(),
                     ec.message().c_str());
        return 1;
    }
    int failures = 0;
    auto save = [&](const std::string& file, const art::Image& image) {
        std::string path = (dir / file).string();
        // ContactSheet gives a width of 1 only when it got no rows, since a single row already
        // counts its margin of 2. Such an empty sheet is reported as a failure and not written.
        if (image.w > 1 && artsheets::WritePng(path, image)) {
            std::printf("%s\n", path.c_str());
        } else {
            std::fprintf(stderr, "art_sheets: could not write %s\n", path.c_str());
            ++failures;
        }
    };
    auto write = [&](const std::string& file, const std::vector<std::vector<std::string>>& rows, int zoom) {
        save(file, artsheets::ContactSheet(rows, zoom));
    };
    // Filled with one row per army inside the loop and written after it, so that the armies stand
    // below each other on one sheet.
    std::vector<std::vector<std::string>> lineup, corpses;
    for (const std::string& a : art::ArmyIds()) {
        std::vector<std::vector<std::string>> rows;
        for (const std::string& k : art::SoldierKinds()) rows.push_back(ClipRow("soldier/" + a + "/" + k));
        rows.push_back(ClipRow("burning/" + a));
        if (everything) write("soldiers_" + a + ".png", Wrap(rows, 10), 3);
        std::vector<std::string> l;
        // Each army's row holds the same poses in the same order: every kind idle, then the
        // rifleman shooting and running.
        for (const std::string& k : art::SoldierKinds()) l.push_back("soldier/" + a + "/" + k + "/idle/0");
        l.push_back("soldier/" + a + "/rifleman/shoot/0");
        l.push_back("soldier/" + a + "/rifleman/run/1");
        lineup.push_back(l);
        corpses.push_back(WithPrefix("corpse/" + a + "/"));
        corpses.back().push_back("burning/" + a + "/run/0");
    }
    write("lineup.png", lineup, 2);
    // Without this check an empty list would wrap to no rows, and save would count the sheet as
    // failed.
    if (!zoomNames.empty()) write("zoom.png", Wrap({zoomNames}, 4), 8);
    std::vector<std::vector<std::string>> close;
    for (const char* a : {"british", "french", "german", "russian", "redarmy"}) {
        std::string s = std::string("soldier/") + a;
        close.push_back({s + "/rifleman/idle/0", s + "/rifleman/run/1", s + "/rifleman/shoot/0",
                         s + "/machinegunner/shoot/0", s + "/assault/throw/1"});
    }
    write("closeup.png", close, 5);
    close.clear();
    for (const char* k : {"assault", "mortar", "flamethrower", "minelayer", "sentry", "sniper"}) {
        if (everything)
            write(std::string("closeup_") + k + ".png",
                  Wrap({ClipRow(std::string("soldier/german/") + k)}, 7), 4);
    }
    write("lineup_1x.png", lineup, 1);
    write("corpses.png", corpses, 3);
    std::vector<std::vector<std::string>> vehicles;
    for (const std::string& a : art::ArmyIds()) {
        std::vector<std::string> row = {"tank/" + a, "tank/" + a + "/wreck", "truck/" + a,
                                        "truck/" + a + "/wreck"};
        for (const std::string& n : WithPrefix("bunker/" + a + "/")) row.push_back(n);
        vehicles.push_back(row);
    }
    write("vehicles.png", vehicles, 2);
    std::vector<std::vector<std::string>> terrain;
    for (const std::string& t : art::TerrainTypes()) {
        terrain.push_back({"background/" + t, "ground/" + t, "ground/" + t, "trench/" + t});
    }
    terrain.push_back({"sandbags", "duckboard", "wire", "crater/0", "crater/1", "crater/2", "target",
                       "gassymbol", "marker/arrow"});
    write("terrain.png", terrain, 2);
    // The rows made by prefix pick up new sprites from the catalogue by themselves; the row of
    // panels and buttons is a fixed list and has to be extended by hand.
    std::vector<std::vector<std::string>> ui = {
        WithPrefix("flag/"),
        WithPrefix("ui/buy/"),
        WithPrefix("ui/icon/"),
        {"ui/panel", "ui/button", "ui/button_pressed", "ui/button_disabled", "ui/white", "ui/circle"},
        WithPrefix("particle/")};
    write("ui.png", ui, 2);

    // One scene per terrain with the same cast, so the pictures differ only in the terrain. The
    // order of calls is the depth order: each sprite is drawn over those placed before it.
    for (const std::string& t : art::TerrainTypes()) {
        artsheets::Scene sc(800, 450);
        // Measured from the top with y down: adding to it moves a sprite lower in the picture,
        // subtracting raises it.
        const int ground = 340;
        sc.Stretch("sky/" + t, 0, 0, 800, ground);
        // Tiles go at 0, 256, 512, 768 and 1024, past the right edge at 800; whatever falls
        // outside the scene is dropped while drawing.
        for (int x = 0; x < 800 + 256; x += 256) sc.Put("background/" + t, float(x), float(ground + 4));
        for (int x = 0; x < 800 + 128; x += 128) sc.Put("ground/" + t, float(x), float(ground));
        sc.Put("trench/" + t, 120, float(ground));
        sc.Put("trench/" + t, 680, float(ground));
        sc.Put("crater/2", 400, float(ground));
        sc.Put("crater/0", 300, float(ground));
        sc.Put("wire", 470, float(ground));
        sc.Put("sandbags", 560, float(ground));
        sc.Put("corpse/british/dead", 340, float(ground));
        // The final true mirrors the sprite. The German corpse, bunker and soldiers are all
        // mirrored and the British ones are not, so the sides are turned opposite ways.
        sc.Put("corpse/german/retreat", 430, float(ground), true);
        sc.Put("bunker/german/damage/1", 760, float(ground), true);
        sc.Put("tank/british", 230, float(ground));
        // Standing in the trench placed at x = 120: 26 pixels below the ground line, at y = 366,
        // and placed after the trench so that it is drawn over it.
        sc.Put("soldier/british/rifleman/shoot/0", 110, float(ground) + 26);
        sc.Put("soldier/british/machinegunner/shoot/0", 135, float(ground) + 26);
        sc.Put("soldier/british/rifleman/run/2", 300, float(ground));
        sc.Put("soldier/british/assault/throw/2", 330, float(ground));
        sc.Put("soldier/british/rifleman/run/4", 360, float(ground));
        sc.Put("soldier/german/rifleman/shoot/1", 670, float(ground) + 26, true);
        sc.Put("soldier/german/sniper/shoot/0", 700, float(ground) + 26, true);
        sc.Put("soldier/german/rifleman/run/1", 520, float(ground), true);
        sc.Put("soldier/german/flamethrower/shoot/1", 590, float(ground), true);
        sc.Put("burning/french/run/2", 620, float(ground));
        sc.Put("soldier/german/mortar/shoot/0", 630, float(ground) - 60, true);
        sc.Put("flag/british", 40, 60);
        sc.Put("flag/german", 760, 60);
        sc.Put("target", 480, float(ground) - 30);
        sc.Put("marker/arrow", 300, float(ground) - 50);
        save("scene_" + t + ".png", sc.image());
    }
    return failures == 0 ? 0 : 1;
}
