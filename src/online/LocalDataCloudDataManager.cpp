// LocalDataCloudDataManager: building the cloud texts, writing a copy back, the merge rules and the history.
#include "online/LocalDataCloudDataManager.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <ctime>

#include <nlohmann/json.hpp>

#include "editor/SaveLoadSlot.h"
#include "platform/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "stats/GameStatistics.h"
#include "stats/WallClock.h"

namespace {

// clang-format off
// The keys of each number list, in the order the texts carry them ("Asssault" with three s).
const std::array<std::string, 11> kSaveDataKeys = {
    "RiflemenKilledSaveKey", "AsssaultKilledSaveKey", "MachinegunnersKilledSaveKey", "SpecialmenKilledSaveKey",
    "VehiclesKilledSaveKey", "RiflemenLostSaveKey", "AsssaultLostSaveKey", "MachinegunnersLostSaveKey",
    "SpecialmenLostSaveKey", "VehiclesLostSaveKey", "survivalPoints"};
// JoinKeys and WriteKeys pair values with keys by position alone, so a reordered list would load
// existing copies into the wrong keys. A longer list would also make ListIsWhole turn down copies
// written with the shorter one.
const std::array<std::string, 6> kHighscoreKeys = {
    "HighscoreSurvival0", "HighscoreSurvival1", "HighscoreSurvival2",
    "HighscoreSurvival3", "HighscoreSurvival4", "HighscoreSurvival5"};
const std::array<std::string, 5> kUnlockKeys = {
    "germanCampaignUnlocked", "frenchCampaignUnlocked", "russianCampaignUnlocked", "ottomanCampaignUnlocked",
    "austriaHungarianCampaignUnlocked"};
const std::array<std::string, 6> kLevelKeys = {
    "levelAt", "levelAtGerman", "levelAtFrance", "levelAtRussia", "levelAtOttoman", "levelAtAustriaHungary"};
// clang-format on

std::vector<std::string> Split(const std::string& s, char sep) {
    // The result always has one piece more than the text has separators: "a*b*" gives "a", "b" and
    // "", and an empty text gives one empty piece. Callers can therefore meet an empty last piece
    // but never an empty vector.
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t p; (p = s.find(sep, start)) != std::string::npos; start = p + 1)
        out.push_back(s.substr(start, p - start));
    out.push_back(s.substr(start));
    return out;
}

// The plain integer parser: the whole text, decimal, an optional leading "-".
std::optional<int> ParseInt(const std::string& s) {
    int v = 0;
    // from_chars takes no leading space or "+", and reports a value outside int through ec, so
    // "2147483648" is refused rather than wrapped. The test that p reached the end refuses "12x",
    // which would otherwise read as 12.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// Reads without writing: a missing key counts as 0 and stays missing. Three keys holding 3,
// nothing and 12 give "3*0*12", with no "*" at the end, so Split returns exactly one piece per
// key.
template <size_t N>
std::string JoinKeys(const std::array<std::string, N>& keys) {
    std::string out;
    for (size_t i = 0; i < N; ++i) {
        if (i) out += '*';
        out += std::to_string(PlayerPrefs::GetInt(keys[i], 0));
    }
    return out;
}

// Pieces beyond the keys are ignored; a piece that is no number leaves its key as it was (the whole copy
// has been checked before any of it is written, so this only guards a caller that skipped the check).
template <size_t N>
void WriteKeys(const std::array<std::string, N>& keys, const std::vector<std::string>& pieces) {
    for (size_t i = 0; i < N && i < pieces.size(); ++i)
        if (auto v = ParseInt(pieces[i])) PlayerPrefs::SetInt(keys[i], *v);
}

// A number list that this game could have built: at least one whole number per key.
bool ListIsWhole(const std::string& text, size_t keys) {
    // Only the first `keys` pieces are examined. A highscore text with seven pieces passes for the
    // six keys, and WriteKeys later ignores the seventh; one with five pieces fails.
    auto pieces = Split(text, '*');
    if (pieces.size() < keys) return false;
    for (size_t i = 0; i < keys; ++i)
        if (!ParseInt(pieces[i])) return false;
    return true;
}

// Slots are numbered from 1, so the loop includes kSaveSlotCount itself.
bool IsSlotKey(const std::string& key) {
    for (int i = 1; i <= kSaveSlotCount; ++i)
        if (key == SaveSlotKey(i)) return true;
    return false;
}

// The slot a level piece names: its next-to-last "*" field, when the piece has one and it is a slot key.
std::optional<std::string> SlotOfPiece(const std::string& piece) {
    // A piece ending in "*KEY*x" or in "*KEY*" yields KEY, because Split keeps an empty last
    // field. The size test also keeps the index size() - 2 in range.
    auto fields = Split(piece, '*');
    if (fields.size() < 3) return std::nullopt;  // fewer than two "*": no key field
    const std::string& key = fields[fields.size() - 2];
    if (!IsSlotKey(key)) return std::nullopt;
    return key;
}

// These names are the stored form that History reads back, so both must change together.
// lastSynced is left out because LocalProgress never fills it.
nlohmann::json ToJson(const LocalDataCloudDataManager::ReplacedProgress& e) {
    return {{"replacedAt", e.replacedAt},
            {"saveData", e.progress.saveData},
            {"totalPlayTime", e.progress.totalPlayTime},
            {"survivalHighscores", e.progress.survivalHighscores},
            {"campaignsUnlocked", e.progress.campaignsUnlocked},
            {"campaignLevelsCompleted", e.progress.campaignLevelsCompleted},
            {"localCreativeLevels", e.progress.localCreativeLevels}};
}

// The type is tested first because get<std::string>() throws on a value of another type. A missing
// or mistyped field becomes "", and CopyIsWhole then refuses to restore an entry whose play time
// or number lists came out empty.
std::string JsonText(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

DateTime Now() {
    return DateTime(std::chrono::seconds(static_cast<long long>(WallClock::Now())));
}

}  // namespace

// Accepts exactly one form, with an optional "Z" at the end. For "2026-12-23T21:11:31Z" the scan
// uses 19 characters and leaves "Z" as the rest; an offset such as "+02:00" is left over too and
// makes the text invalid, so a local time is not mistaken for UTC.
std::optional<DateTime> ParseServiceDateTime(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char sep = 0;
    int used = 0;
    // %n stores the number of characters read but is not counted in the result, so seven means all
    // the date and time fields and the separator matched. Only then is `used` set.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &y, &mo, &d, &sep, &h, &mi, &s, &used) != 7)
        return std::nullopt;
    std::string rest = text.substr(size_t(used));
    if ((sep != 'T' && sep != ' ') || !(rest.empty() || rest == "Z")) return std::nullopt;
    using namespace std::chrono;
    year_month_day ymd{year(y), month(unsigned(mo)), day(unsigned(d))};
    // ok() refuses dates that do not exist, such as 30 February. The tests for negatives are
    // needed because %2d also reads a sign. Second 60 is let through for leap seconds and rolls
    // over in the sum: 23:59:60 becomes 00:00:00 of the next day.
    if (!ymd.ok() || h > 23 || mi > 59 || s > 60 || h < 0 || mi < 0 || s < 0) return std::nullopt;
    return DateTime(sys_days(ymd).time_since_epoch() + hours(h) + minutes(mi) + seconds(s));
}

// Uses gmtime_r, not the local zone, so the "Z" is true and ParseServiceDateTime reads the text
// back as the same time, less any fraction of a second.
std::string FormatServiceDateTime(DateTime t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

std::optional<CloudCopy> CloudCopy::FromRecord(const std::vector<std::string>& fields,
                                               bool fromManualSignIn) {
    // The seven cloud fields follow one another from here, so a manual sign-in needs at least 16
    // fields and an automatic one 15. The size test covers every index used below; fields after
    // the seventh are ignored.
    const size_t first = fromManualSignIn ? 9 : 8;
    if (fields.size() < first + 7) return std::nullopt;
    CloudCopy c;
    c.lastSynced = fields[first];
    c.saveData = fields[first + 1];
    c.totalPlayTime = fields[first + 2];
    c.survivalHighscores = fields[first + 3];
    c.campaignsUnlocked = fields[first + 4];
    c.campaignLevelsCompleted = fields[first + 5];
    c.localCreativeLevels = fields[first + 6];
    return c;
}

std::string LocalDataCloudDataManager::PrepareSaveData() {
    std::string out;
    for (size_t i = 0; i < kSaveDataKeys.size(); ++i) {
        // This write is the difference from JoinKeys, which gives the same text but leaves missing
        // keys missing. LocalProgress uses JoinKeys for that reason, so looking at the progress
        // does not change it.
        if (!PlayerPrefs::HasKey(kSaveDataKeys[i])) PlayerPrefs::SetInt(kSaveDataKeys[i], 0);
        if (i) out += '*';
        out += std::to_string(PlayerPrefs::GetInt(kSaveDataKeys[i], 0));
    }
    return out;
}

std::string LocalDataCloudDataManager::PrepareSaveDataSurvivalHighScores() {
    return JoinKeys(kHighscoreKeys);
}

std::string LocalDataCloudDataManager::PrepareSaveDataCampaignsUnlocked() {
    return JoinKeys(kUnlockKeys);
}

std::string LocalDataCloudDataManager::PrepareSaveDataCampaignLevelsCompleted() {
    return JoinKeys(kLevelKeys);
}

std::string LocalDataCloudDataManager::PrepareSaveDataCreativeLocalGames() {
    std::string out;
    for (int i = 1; i <= kSaveSlotCount; ++i) {
        const std::string key = SaveSlotKey(i);
        // Each level is followed by "[", the last one too, so splitting the text leaves an empty
        // piece at the end. An empty slot leaves no gap, so a level's position does not tell its
        // slot; SlotOfPiece finds the key inside the level's own text.
        if (PlayerPrefs::HasKey(key)) out += PlayerPrefs::GetString(key) + "[";
    }
    return out;
}

void LocalDataCloudDataManager::OverrideLocalDataWithCloudDataSaveData(
    const std::vector<std::string>& cloudData) {
    WriteKeys(kSaveDataKeys, cloudData);
}

void LocalDataCloudDataManager::OverrideLocalDataWithCloudDataTotalPlayTime(int totalTimePlayed) {
    PlayerPrefs::SetInt(GameStatistics::_totalTimePlayedSaveKey, totalTimePlayed);
}

void LocalDataCloudDataManager::OverrideLocalDataWithCloudDataSurvivalHighscores(
    const std::vector<std::string>& cloudData) {
    WriteKeys(kHighscoreKeys, cloudData);
}

void LocalDataCloudDataManager::OverrideLocalDataWithCloudDataCampaignsUnlocked(
    const std::vector<std::string>& cloudData) {
    WriteKeys(kUnlockKeys, cloudData);
}

void LocalDataCloudDataManager::OverrideLocalDataWithCloudDataCampaignLevelsCompleted(
    const std::vector<std::string>& cloudData) {
    WriteKeys(kLevelKeys, cloudData);
}

// Only the eight slot keys are ever written: the key comes from the service's text, and a piece naming
// any other key (the sign-in token, a setting) would otherwise overwrite it.
void LocalDataCloudDataManager::OverrideLocalDataWithCloudDataLocalCreativeLevels(
    const std::vector<std::string>& cloudData) {
    for (const std::string& piece : cloudData) {
        // The empty piece after the closing "[" ends the list. The loop stops at the first empty
        // piece it meets, and levels written before it stay written.
        if (piece.empty()) break;
        // The whole piece is stored, key field included, so the next upload can send it unchanged.
        // Slots that no piece names keep their level, and if two pieces name one slot the later
        // one wins.
        if (auto key = SlotOfPiece(piece))
            PlayerPrefs::SetString(*key, piece);
        else
            Log::Warn("cloud copy: a level without a slot of its own was skipped");
    }
}

CloudCopy LocalDataCloudDataManager::LocalProgress() {
    CloudCopy c;
    c.saveData = JoinKeys(kSaveDataKeys);
    c.totalPlayTime = std::to_string(PlayerPrefs::GetInt(GameStatistics::_totalTimePlayedSaveKey, 0));
    c.survivalHighscores = JoinKeys(kHighscoreKeys);
    c.campaignsUnlocked = JoinKeys(kUnlockKeys);
    c.campaignLevelsCompleted = JoinKeys(kLevelKeys);
    // The method called next is not static, but the class holds no state, so a temporary object
    // serves.
    LocalDataCloudDataManager m;
    std::string levels = m.PrepareSaveDataCreativeLocalGames();
    // The upload text for no levels is "", while a copy says "null". Converting it here lets
    // SameProgress and HoldsNothing compare like with like.
    c.localCreativeLevels = levels.empty() ? "null" : levels;
    return c;
}

// Callers check the copy with CopyIsWhole first, as the writes below are made one after another
// and are not undone. The history entry must come before them, because KeepReplacedProgress reads
// the old progress from the same keys they overwrite.
void LocalDataCloudDataManager::OverwriteWithCloudCopy(const CloudCopy& cloud) {
    KeepReplacedProgress(cloud);
    OverrideLocalDataWithCloudDataSaveData(Split(cloud.saveData, '*'));
    if (auto t = ParseInt(cloud.totalPlayTime)) OverrideLocalDataWithCloudDataTotalPlayTime(*t);
    OverrideLocalDataWithCloudDataSurvivalHighscores(Split(cloud.survivalHighscores, '*'));
    OverrideLocalDataWithCloudDataCampaignsUnlocked(Split(cloud.campaignsUnlocked, '*'));
    OverrideLocalDataWithCloudDataCampaignLevelsCompleted(Split(cloud.campaignLevelsCompleted, '*'));
    // "null" means the copy has no levels, and the local slots are then left alone. Without this
    // test the word would be split as if it were a level and end in a warning.
    if (cloud.localCreativeLevels != "null")
        OverrideLocalDataWithCloudDataLocalCreativeLevels(Split(cloud.localCreativeLevels, '['));
}

namespace {
// A copy with a number list short of its keys or holding something that is no number was not built by
// this game; writing part of it would mix two players' progress, so none of it is taken.
bool CopyIsWhole(const CloudCopy& c) {
    // The callers dereference ParseInt(totalPlayTime) without a test, relying on this check. The
    // level text is not checked here, because the write judges each level by itself and skips one
    // without a slot key.
    return ParseInt(c.totalPlayTime) && ListIsWhole(c.saveData, kSaveDataKeys.size()) &&
           ListIsWhole(c.survivalHighscores, kHighscoreKeys.size()) &&
           ListIsWhole(c.campaignsUnlocked, kUnlockKeys.size()) &&
           ListIsWhole(c.campaignLevelsCompleted, kLevelKeys.size());
}

void SetLastSyncedFrom(const CloudCopy& cloud) {
    // A time that cannot be read leaves the previous value in place; it does not stop the merge.
    if (auto t = ParseServiceDateTime(cloud.lastSynced)) DatabaseManager::userGameLastSynced = *t;
}
}  // namespace

// An empty cloud play time means there is no copy, on a fresh installation too: it is checked first.
CloudMerge LocalDataCloudDataManager::MergeOnSignIn(const CloudCopy& cloud) {
    if (cloud.totalPlayTime.empty()) return CloudMerge::NothingToMerge;
    if (!CopyIsWhole(cloud)) {
        Log::Warn("cloud copy: not in the form this game writes; the progress on this device is kept");
        return CloudMerge::RefusedDamaged;
    }
    // With no local play time there is nothing to compare, so the copy is taken even if its time
    // is 0. Any other progress on the device still goes into the history first.
    if (!PlayerPrefs::HasKey(GameStatistics::_totalTimePlayedSaveKey)) {
        OverwriteWithCloudCopy(cloud);
        return CloudMerge::TookCloud;
    }
    SetLastSyncedFrom(cloud);
    // The longer play time wins, and a tie keeps the device's progress: 3600 seconds here against
    // 3600 in the cloud changes nothing, while 3601 in the cloud replaces it.
    if (PlayerPrefs::GetInt(GameStatistics::_totalTimePlayedSaveKey, 0) < *ParseInt(cloud.totalPlayTime)) {
        OverwriteWithCloudCopy(cloud);
        return CloudMerge::TookCloud;
    }
    return CloudMerge::KeptLocal;
}

CloudMerge LocalDataCloudDataManager::MergeOnAccountCreation(const std::optional<CloudCopy>& cloud) {
    // The tests run in this order because `cloud` may hold no value. A device without a play time
    // key ends here with nothing written, whereas MergeOnSignIn would take the copy.
    if (!cloud || cloud->totalPlayTime.empty() ||
        !PlayerPrefs::HasKey(GameStatistics::_totalTimePlayedSaveKey))
        return CloudMerge::NothingToMerge;
    if (!CopyIsWhole(*cloud)) {
        Log::Warn("cloud copy: not in the form this game writes; the progress on this device is kept");
        return CloudMerge::RefusedDamaged;
    }
    SetLastSyncedFrom(*cloud);
    if (PlayerPrefs::GetInt(GameStatistics::_totalTimePlayedSaveKey, 0) < *ParseInt(cloud->totalPlayTime)) {
        OverwriteWithCloudCopy(*cloud);
        return CloudMerge::TookCloud;
    }
    return CloudMerge::KeptLocal;
}

std::vector<LocalDataCloudDataManager::ReplacedProgress> LocalDataCloudDataManager::History() {
    std::vector<ReplacedProgress> out;
    // The last argument turns exceptions off: text that is not JSON gives a discarded value, which
    // is no array, so a damaged history reads as empty.
    nlohmann::json j = nlohmann::json::parse(PlayerPrefs::GetString(kHistoryKey, "[]"), nullptr, false);
    if (!j.is_array()) return out;
    for (const nlohmann::json& e : j) {
        // Skipped entries do not count, so an index passed to RestoreReplacedProgress refers to
        // this returned list and not to the stored array.
        if (!e.is_object()) continue;
        ReplacedProgress r;
        r.replacedAt = JsonText(e, "replacedAt");
        r.progress.saveData = JsonText(e, "saveData");
        r.progress.totalPlayTime = JsonText(e, "totalPlayTime");
        r.progress.survivalHighscores = JsonText(e, "survivalHighscores");
        r.progress.campaignsUnlocked = JsonText(e, "campaignsUnlocked");
        r.progress.campaignLevelsCompleted = JsonText(e, "campaignLevelsCompleted");
        r.progress.localCreativeLevels = JsonText(e, "localCreativeLevels");
        out.push_back(std::move(r));
    }
    return out;
}

namespace {
// lastSynced is not compared: LocalProgress leaves it empty, so including it would make a copy
// with a sync time always differ.
bool SameProgress(const CloudCopy& a, const CloudCopy& b) {
    return a.saveData == b.saveData && a.totalPlayTime == b.totalPlayTime &&
           a.survivalHighscores == b.survivalHighscores && a.campaignsUnlocked == b.campaignsUnlocked &&
           a.campaignLevelsCompleted == b.campaignLevelsCompleted &&
           a.localCreativeLevels == b.localCreativeLevels;
}

bool HoldsNothing(const CloudCopy& c) {
    // True for a list made only of "0" and "*", such as "0*0*0", and for an empty one; "0*10*0"
    // fails at the "1".
    auto zeros = [](const std::string& list) { return list.find_first_not_of("0*") == std::string::npos; };
    return zeros(c.saveData) && c.totalPlayTime == "0" && zeros(c.survivalHighscores) &&
           zeros(c.campaignsUnlocked) && zeros(c.campaignLevelsCompleted) && c.localCreativeLevels == "null";
}
}  // namespace

void LocalDataCloudDataManager::WriteHistory(const std::vector<ReplacedProgress>& history) {
    nlohmann::json j = nlohmann::json::array();
    for (const ReplacedProgress& e : history) j.push_back(ToJson(e));
    PlayerPrefs::SetString(kHistoryKey, j.dump());
}

void LocalDataCloudDataManager::KeepReplacedProgress(const CloudCopy& incoming) {
    CloudCopy local = LocalProgress();
    // An untouched device or a copy equal to the local progress adds no entry, so neither pushes
    // an older one out of the short history.
    if (HoldsNothing(local) || SameProgress(local, incoming)) return;
    std::vector<ReplacedProgress> history = History();
    history.insert(history.begin(), ReplacedProgress{FormatServiceDateTime(Now()), local});
    // The new entry is already at the front, so cutting the end drops the oldest: a sixth entry
    // leaves the newest five.
    if (history.size() > size_t(kHistoryLength)) history.resize(size_t(kHistoryLength));
    WriteHistory(history);
}

bool LocalDataCloudDataManager::RestoreReplacedProgress(int index) {
    std::vector<ReplacedProgress> history = History();
    if (index < 0 || index >= int(history.size())) return false;
    // Taken by value, since the erase below would leave a reference pointing at another entry or
    // past the end. The index and the content are both checked before anything is changed.
    const CloudCopy chosen = history[size_t(index)].progress;
    if (!CopyIsWhole(chosen)) return false;
    // The entry is back in play, so it leaves the history before the progress it replaces goes in at the
    // top; the other entries all stay.
    history.erase(history.begin() + index);
    // Must be stored before the overwrite, because KeepReplacedProgress loads the history from the
    // preferences again. With five entries, four are stored here and the replaced progress makes
    // five, so none is cut off; the other way round, the oldest would be lost.
    WriteHistory(history);
    OverwriteWithCloudCopy(chosen);
    // The slots are put back exactly: a slot the entry did not hold goes (it is in the history now).
    std::vector<std::string> kept;
    // For "null" the list stays empty, and the loop below then clears every slot. An ordinary
    // merge does not do this: it leaves slots the copy does not name.
    if (chosen.localCreativeLevels != "null")
        for (const std::string& piece : Split(chosen.localCreativeLevels, '['))
            if (auto key = SlotOfPiece(piece)) kept.push_back(*key);
    for (int i = 1; i <= kSaveSlotCount; ++i) {
        const std::string key = SaveSlotKey(i);
        bool inEntry = false;
        for (const std::string& k : kept) inEntry = inEntry || k == key;
        if (!inEntry && PlayerPrefs::HasKey(key)) PlayerPrefs::DeleteKey(key);
    }
    return true;
}
