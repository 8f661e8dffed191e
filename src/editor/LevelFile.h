// Levels as files: reading a file that holds one level-data string (either form) to open it in the
// editor battlefield, and writing the level in the editor to a file in the data directory.
#pragma once
#include <optional>
#include <string>

#include "editor/LevelSettings.h"

namespace level_file {

// The editor's game type of a level opened from a file: design mode with the file's objects (from
// SaveLoadManager::loadedLevelData), or the battle at once when playOnOpen is set.
constexpr int kGameType = 3;
// Process-wide: --play was given with the file.
extern bool playOnOpen;

// Bigger than any level the editor can build by hand; a larger file is not a level.
constexpr size_t kMaxFileBytes = 1 << 20;

struct Level {
    std::string data;  // the string as the file holds it, without the line end
    LevelSettings settings;
};

// The level of a file, or nullopt with what is wrong in error ("... is not a level: ...").
std::optional<Level> Read(const std::string& path, std::string* error);
// The same check on a string: one line of settings fields (the plain form's 14 or the named form's 16)
// whose values are in their domains, then "#" and the objects.
std::optional<Level> Parse(const std::string& text, std::string* error);

// Hands the level to the editor battlefield as the load dialog hands a slot: the settings, the string,
// and the game type of a level opened from a file (design mode with its objects, or played at once).
void HandOver(const Level& level, bool play);

// A file name made only of letters, digits, "-" and "_" (spaces become "_"), never empty, never a path.
std::string SafeFileName(const std::string& name);

// Writes data as a new file named after name in the "levels" folder of the data directory, never over an
// existing file; returns the file's path relative to the data directory ("levels/Hill_60.txt"), or
// nullopt with the reason in error.
std::optional<std::string> Export(const std::string& dataDirectory, const std::string& name,
                                  const std::string& data, std::string* error);

}  // namespace level_file
