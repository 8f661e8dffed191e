// OnlineLevelsPanelUI: the main listing of every uploaded level, which keeps the browser's return state
// and restores itself after a played level.
#pragma once
#include "online/OnlineLevelsListing.h"

class OnlineLevelsPanelUI : public Behaviour<OnlineLevelsPanelUI, OnlineLevelsListing> {
public:
    // Hides the main listing's container and the level page (the way back out of the browser follows).
    void BackBtnClicked();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    Routine Request(DatabaseManager::Callback onError, DatabaseManager::Callback onSuccess) override;
    bool IsMainListing() const override { return true; }
    void PageReceived(const std::string& reply) override;
    bool FillEntry(GameObject* entry, const std::string& row) override;
};
