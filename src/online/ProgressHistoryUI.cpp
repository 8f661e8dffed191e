// ProgressHistoryUI: when each entry was replaced and how much play it held; restoring one.
#include "online/ProgressHistoryUI.h"

#include "menus/LanguageTable.h"
#include "online/AccountWindows.h"
#include "online/LocalDataCloudDataManager.h"
#include "online/MyAccountUI.h"
#include "stats/GameStatistics.h"

using namespace AccountWindows;

// Fills a fixed set of rows from the history of replaced progress and restores an entry on
// request. Opening the window and a successful restore both redraw the rows, so that row and
// history positions agree.
void ProgressHistoryUI::ShowRows() {
    auto history = LocalDataCloudDataManager::History();
    for (size_t i = 0; i < rows.size(); ++i) {
        // With 5 rows and 3 entries, rows 3 and 4 are hidden.
        const bool shown = i < history.size();
        Show(rows[i], shown);
        if (!shown || i >= rowTexts.size()) continue;
        const auto& e = history[i];
        auto when = ParseServiceDateTime(e.replacedAt);
        long long played = 0;
        // stoll throws on text that is no number or is too large; the row then shows a play time
        // of 0.
        try {
            played = std::stoll(e.progress.totalPlayTime);
        } catch (...) {
        }
        Set(rowTexts[i], LanguageTable::Format("account.historyRow",
                                               {{"date", when ? FormatDateTime(*when) : e.replacedAt},
                                                {"time", GameStatistics::FormatLifetime(played)}}));
    }
}

void ProgressHistoryUI::OnEnable() {
    Set(restoredTxt, "");
    ShowRows();
}

void ProgressHistoryUI::RestoreBtnClicked(int index) {
    // A refused restore leaves the message, the rows and the cloud untouched.
    if (!localDataCloudDataManager || !localDataCloudDataManager->RestoreReplacedProgress(index)) return;
    Set(restoredTxt, Say("account.historyRestored"));
    ShowRows();
    if (myAccountUI && myAccountUI->isActiveAndEnabled()) myAccountUI->SyncDataBtnClicked();
}
