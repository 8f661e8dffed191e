// The persistent key-value store of the game: ints, floats and strings by key, saved durably.
#pragma once
#include <string>
#include <vector>

// Reads come from memory; writes go to memory at once and reach the disk at the next Flush(), which the
// frame loop calls at the end of every frame as one transaction. A crash or kill at any moment therefore
// keeps everything flushed before, and never leaves a half-written state. A file that does not open as
// a store of ours (damaged, another program's, an unknown format) is moved aside with its log and index,
// with a log line, and the game starts from an empty store. A log beside the file that this store did not
// write last (another store's, or one older than a file restored from a backup; "prefs.sqlite3-logid"
// records which is ours) is set aside as "prefs.sqlite3.foreign-N-wal" before it could be replayed.
// A save that fails (another process holds the lock, the disk is full) keeps the changes in memory, says
// so once with what is not saved, and is tried again every frame; Close() keeps trying for a few seconds.
//
// Each key holds one value of one type; reading it as another type gives the default, as a missing key does,
// and setting it with another type replaces it. Keys and strings may hold any bytes. Before Open() and after
// Close() the store is empty and lives in memory. Not thread-safe: only the game thread touches prefs.
class PlayerPrefs {
public:
    // Opens (or creates) the store in dir ("" = the user's data directory, $XDG_DATA_HOME/firestep or
    // ~/.local/share/firestep). Closes a store that was open before, flushing it first.
    // Returns false when the store cannot be written there; the game then keeps prefs in memory only.
    static bool Open(const std::string& dir);
    // A store that lives only in memory (unit tests).
    static void OpenInMemory();
    // Saves what is left (trying for a few seconds while a lock or a full disk is in the way) and closes.
    // False when changes could not be saved; a line has said which.
    static bool Close();
    // The directory of the last Open() (even if it fell back to memory), "" when there is none.
    static std::string Directory();

    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    // Every key, sorted, and the type each one holds (a recording of a game writes them all down).
    enum class Type { None, Int, Float, String };
    static std::vector<std::string> Keys();
    static Type TypeOf(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes pending changes in one transaction. Cheap when nothing changed.
    static void Flush();
    static void Save() { Flush(); }
};
