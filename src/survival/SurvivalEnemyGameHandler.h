// SurvivalEnemyGameHandler: the survival wave director: the wave counter and best wave, each wave's
// growing composition spawned kind by kind, the enemies left, the wave bonus, the run won after the last
// wave, and double speed.
#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/UI.h"
#include "units/Movement.h"
#include "units/TankMovement.h"

class MoneyManager;
class WeaponManager;
class EnemyCollisionWinSurvival;

// One alliance's enemy templates by kind. Both alliances hold as many templates of each kind.
struct EnemiesToSpawn {
    std::string allianceName;
    RefList<GameObject> riflemen, assault, machinegunner, specialman, lightVehicle, tank;
};

// How many of each kind a wave sends; what SpawnWave worked out for the wave it spawned.
struct WaveComposition {
    int riflemen = 0, assault = 0, machinegunner = 0, specialman = 0, lightVehicle = 0, tank = 0;
    int Total() const { return riflemen + assault + machinegunner + specialman + lightVehicle + tank; }
};

class SurvivalEnemyGameHandler : public Behaviour<SurvivalEnemyGameHandler> {
public:
    static constexpr const char* kHighscoreKeyPrefix = "HighscoreSurvival";
    static constexpr const char* kChosenCountryKey = "choosenCountry";
    static constexpr float kSpawnRate = 0.5f;  // seconds between two units of one kind

    // Which element of enemiesToSpawn the enemy is: 0 when the player fights for the Central Powers, 1
    // otherwise. Set by the survival menu's country buttons; lives for the whole process.
    static int enemyFactionToSpawn;

    std::vector<EnemiesToSpawn> enemiesToSpawn;
    int currentWave = 0;
    int enemiesLeft = 0;
    int moneyPerWave = 0;
    int maxWaves = 50;
    int startAmountRifleman = 5;
    int startAmountAssault = 2;
    int startAmountMachinegunner = 1;
    int startAmountSpecialman = 1;
    int startAmountLightVehicle = 1;
    int startAmountTank = 1;
    float unitMaxY = 0.3f, unitMinY = -1.9f;
    float vehicleMaxY = -0.4f, vehicleMinY = -1.5f;

    Ref<Text> currentWaveTxt, highscoreTxt;
    std::string currentWaveTxtCorrectLanguage, highscoreTxtCorrectLanguage;
    Ref<GameObject> waveCompletedPanel;
    Ref<Text> waveCompletedTxt, waveCompletedMoneyTxt;
    RefList<Movement> unitMovement;
    RefList<TankMovement> tankMovement;
    Ref<GameObject> betweenWavesPanel, gamePanel;
    RefList<GameObject> objectsToBuy;
    Ref<MoneyManager> moneyManager;
    Ref<WeaponManager> weaponManager;  // the keeper of the survival points, when the scene has the guns
    Ref<EnemyCollisionWinSurvival> enemyCollisionWinSurvival;
    int originalHighscore = 0, newHighscore = 0;
    Ref<GameObject> YouWonMenu;
    Ref<Image> youWonAsFlag;
    std::vector<Sprite> countryFlags;
    Ref<ParticleSystem> ConfettiPS;
    int choosenCountry = 0;
    RefList<GameObject> currentCountryGameFlag;
    RefList<GameObject> enemiesInScene;
    std::string translationLanguageWave, translationLanguageCompleted;
    Ref<GameObject> startWaveTxt, nextWaveTxt;
    bool doubleSpeedOn = false;

    // The composition of the wave spawned last (for the wave's labels, the tests and the automatic player).
    WaveComposition lastWave;

    void NextWave();
    void DecreaseEnemiesLeft();
    bool IsNewHighscore() const;
    // A wave is being played: its battle panel shows (a scene built without the panels counts as always
    // playing). Between waves nothing presses the player, so nothing there may earn funds.
    bool WaveRunning() const { return !gamePanel || gamePanel->activeSelf(); }
    void DoubleSpeed();
    void DisplayCurrentWaveTxt();
    void SpawnWave();
    Routine SpawnEnemySoldier(Ref<GameObject> soldierToSpawn, float spawnRate, int amountOfSoldiersToSpawn,
                              float maxY, float minY);

    // The preferences key of a country's best wave: "HighscoreSurvival3" for country 3.
    static std::string HighscoreKey(int country);
    // The wave-cleared message's two words for a "language" value (English for an unknown one).
    static std::string WaveWord(int language);
    static std::string CompletedWord(int language);

    static void ResetProcessState();

    void Awake() override;
    void Start() override;

private:
    const EnemiesToSpawn* Enemy() const;
    void SpawnKind(const RefList<GameObject> EnemiesToSpawn::*kind, int amount, float maxY, float minY);
    void WaveCleared();
    void RunWon();
    void AddSurvivalPoints(int points);
    void SetHighscoreLabel(int best);
};
