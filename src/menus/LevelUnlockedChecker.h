// LevelUnlockedChecker: on a campaign's level-selection screen, greys out or stills the levels not yet
// reached and marks the ones already won.
#pragma once
#include <string>

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/UI.h"

class LevelUnlockedChecker : public Behaviour<LevelUnlockedChecker> {
public:
    RefList<Button> levelButtons;       // index k: level k of the campaign, scene first + k
    RefList<GameObject> levelWonMarks;  // index k: shown when level k has been won
    Sprite blackAndWhite = nullptr;     // the greyed level picture
    bool isBritishCampaign = false;
    bool isGermanCampaign = false;
    bool isFrenchCampaign = false;
    bool isRussianCampaign = false;
    bool isOttomanCampaign = false;
    bool isAustriaHungaryCampaign = false;
    bool isUSACampaign = false;
    bool isChristmasCampaign = false;

    // How a level out of reach is locked.
    enum class Lock { None, Grey, Inactive };
    struct Row {
        const char* key;
        int keyDefault;
        int first;
    };
    // The row of the level table for this scene, or nullptr when no row's scene test holds.
    static const Row* RowForScene(int sceneIndex);
    // How button k is locked on scene sceneIndex when it is out of reach, with this component's flags.
    Lock LockOutOfReach(int sceneIndex, int k) const;

    void Start() override;
};
