// LocalDataCloudDataManager: the player's progress as the seven texts of the cloud copy, and back.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "online/DatabaseManager.h"
#include "platform/Component.h"

// The cloud part of an account record: exactly what the last write to the cloud sent, and when.
struct CloudCopy {
    std::string lastSynced;  // ISO 8601 in UTC, as the service sends it
    std::string saveData;
    std::string totalPlayTime;  // whole seconds, or empty when the service holds no copy
    std::string survivalHighscores;
    std::string campaignsUnlocked;
    std::string campaignLevelsCompleted;
    std::string localCreativeLevels;  // "null" for none

    // The cloud part of an account record, from its field after the token (manual sign-in: 9) or after the
    // counters (automatic sign-in: 8). nullopt when the record has no cloud part.
    static std::optional<CloudCopy> FromRecord(const std::vector<std::string>& fields, bool fromManualSignIn);
};

// What a merge did with the local progress.
enum class CloudMerge { NothingToMerge, KeptLocal, TookCloud, RefusedDamaged };

// Holds no state: everything lives in the preferences store, the replaced progress too.
class LocalDataCloudDataManager : public Behaviour<LocalDataCloudDataManager> {
public:
    // ---- the texts sent to the cloud
    std::string PrepareSaveData();  // writes 0 under each of its keys that is missing
    std::string PrepareSaveDataSurvivalHighScores();
    std::string PrepareSaveDataCampaignsUnlocked();
    std::string PrepareSaveDataCampaignLevelsCompleted();
    std::string PrepareSaveDataCreativeLocalGames();  // "" when no slot holds a level

    // ---- writing a cloud copy back; each takes its text already split
    void OverrideLocalDataWithCloudDataSaveData(const std::vector<std::string>& cloudData);
    void OverrideLocalDataWithCloudDataTotalPlayTime(int totalTimePlayed);
    void OverrideLocalDataWithCloudDataSurvivalHighscores(const std::vector<std::string>& cloudData);
    void OverrideLocalDataWithCloudDataCampaignsUnlocked(const std::vector<std::string>& cloudData);
    void OverrideLocalDataWithCloudDataCampaignLevelsCompleted(const std::vector<std::string>& cloudData);
    void OverrideLocalDataWithCloudDataLocalCreativeLevels(const std::vector<std::string>& cloudData);

    // ---- the two merge rules of a sign-in. Both keep the local progress they replace in the history.
    // Every sign-in but the one that follows account creation.
    CloudMerge MergeOnSignIn(const CloudCopy& cloud);
    // The sign-in that follows account creation: merges only onto a device that has counted play time.
    CloudMerge MergeOnAccountCreation(const std::optional<CloudCopy>& cloud);

    // ---- the progress a cloud copy replaced, newest first (at most kHistoryLength entries)
    struct ReplacedProgress {
        std::string replacedAt;  // ISO 8601 in UTC
        CloudCopy progress;      // the local progress as the cloud copy's texts (lastSynced unused)
    };
    static constexpr int kHistoryLength = 5;
    static inline const std::string kHistoryKey = "ReplacedProgressHistory";
    static std::vector<ReplacedProgress> History();
    // Puts entry `index` of the history back as the local progress. What it replaces goes into the
    // history first, so a restore can itself be undone. False for an index the history lacks.
    bool RestoreReplacedProgress(int index);

    // The local progress as one copy (reading only; absent keys read 0).
    static CloudCopy LocalProgress();

private:
    // Writes a whole copy over the local progress in the order the copy is defined in.
    void OverwriteWithCloudCopy(const CloudCopy& cloud);
    // Keeps the local progress in the history, unless it holds nothing a copy would change.
    void KeepReplacedProgress(const CloudCopy& incoming);
    static void WriteHistory(const std::vector<ReplacedProgress>& history);
};

// ISO 8601 in UTC ("2026-12-23T21:11:31Z", also with a space for the "T" or without the "Z") as a time;
// nullopt for anything else.
std::optional<DateTime> ParseServiceDateTime(const std::string& text);
std::string FormatServiceDateTime(DateTime t);
