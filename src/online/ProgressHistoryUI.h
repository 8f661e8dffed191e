// ProgressHistoryUI: the window of the account page that offers back the progress a cloud copy replaced.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

class LocalDataCloudDataManager;
class MyAccountUI;

class ProgressHistoryUI : public Behaviour<ProgressHistoryUI> {
public:
    // One row per kept entry, newest first: the row, its description and its restore button.
    std::vector<Ref<GameObject>> rows;
    std::vector<Ref<Text>> rowTexts;
    Ref<Text> restoredTxt;
    Ref<LocalDataCloudDataManager> localDataCloudDataManager;
    Ref<MyAccountUI> myAccountUI;

    // Puts entry `index` back, then writes it to the cloud as the account page's sync does.
    void RestoreBtnClicked(int index);
    void OnEnable() override;

private:
    void ShowRows();
};
