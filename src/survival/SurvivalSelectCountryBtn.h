// SurvivalSelectCountryBtn: a country button of the survival menu. It shows the player's best wave for
// that country and, pressed, chooses the country (and with it the enemy alliance) and opens survival.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/UI.h"

class SurvivalSelectCountryBtn : public Behaviour<SurvivalSelectCountryBtn> {
public:
    bool isCentralPower = false;  // the country fights for the Central Powers
    int countryID = 0;            // the player country's number
    Ref<Text> highscoreTxt;
    std::string highscoreSaveName;  // "HighscoreSurvival" + countryID

    // The waves of a whole run, as the buttons show every best.
    static constexpr int kWavesShown = 50;
    static inline const std::string kHighscoreKeyPrefix = "HighscoreSurvival";

    void SelectCountryBtnClicked();

    void Start() override;
};
