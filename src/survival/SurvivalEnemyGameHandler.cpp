// SurvivalEnemyGameHandler: the wave rule, the spawn routines, the wave clear and the run won.
#include "survival/SurvivalEnemyGameHandler.h"

#include "battle/MoneyManager.h"
#include "menus/LanguageTable.h"
#include "platform/Math.h"
#include "platform/ProcessState.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "survival/EnemyCollisionWinSurvival.h"
#include "survival/WeaponManager.h"

namespace {
constexpr float kSpawnAheadX = 2.0f;       // world units beyond the director where enemies appear
constexpr int kSurvivalPointsPerWave = 2;  // survival points for every wave cleared
constexpr int kDefaultEnemyFaction = 1;    // the player countries fight the Central Powers
constexpr const char* kSurvivalPointsKey = WeaponManager::kSurvivalPointsKey;

// Runs as a static initialiser, so the reset is registered without any director having to do it.
const bool kRegistered = [] {
    ProcessState::Register("survival enemy faction", &SurvivalEnemyGameHandler::ResetProcessState);
    return true;
}();
}  // namespace

int SurvivalEnemyGameHandler::enemyFactionToSpawn = kDefaultEnemyFaction;

// The faction is static and outlives every director, so a new scene does not restore it; this puts
// it back to the default.
void SurvivalEnemyGameHandler::ResetProcessState() {
    enemyFactionToSpawn = kDefaultEnemyFaction;
}

std::string SurvivalEnemyGameHandler::HighscoreKey(int country) {
    return kHighscoreKeyPrefix + std::to_string(country);
}

std::string SurvivalEnemyGameHandler::WaveWord(int language) {
    return LanguageTable::Text("survival.waveWord", language);
}

std::string SurvivalEnemyGameHandler::CompletedWord(int language) {
    return LanguageTable::Text("survival.completedWord", language);
}

void SurvivalEnemyGameHandler::Awake() {
    (void)kRegistered;
    if (!moneyManager) moneyManager = scene()->FindObjectOfType<MoneyManager>();
    if (!weaponManager) weaponManager = scene()->FindObjectOfType<WeaponManager>();
    if (!enemyCollisionWinSurvival)
        enemyCollisionWinSurvival = scene()->FindObjectOfType<EnemyCollisionWinSurvival>();
}

// Prepares the shop before the first wave. The designed label texts and the country must be read
// before the labels and the best wave that depend on them.
void SurvivalEnemyGameHandler::Start() {
    // The trigger may have been made after the director woke.
    if (!enemyCollisionWinSurvival)
        enemyCollisionWinSurvival = scene()->FindObjectOfType<EnemyCollisionWinSurvival>();
    const int language = PlayerPrefs::GetInt("language", 0);
    translationLanguageWave = WaveWord(language);
    translationLanguageCompleted = CompletedWord(language);

    if (betweenWavesPanel) betweenWavesPanel->SetActive(true);
    if (gamePanel) gamePanel->SetActive(false);

    // The designed text becomes the prefix for every later update. It has to be saved before
    // DisplayCurrentWaveTxt overwrites the label, or the numbers would become part of the prefix.
    if (currentWaveTxt) currentWaveTxtCorrectLanguage = currentWaveTxt->text;
    choosenCountry = PlayerPrefs::GetInt(kChosenCountryKey, 0);
    DisplayCurrentWaveTxt();

    // The best wave is kept per country, so choosenCountry must already be loaded when the key is
    // built.
    originalHighscore = PlayerPrefs::GetInt(HighscoreKey(choosenCountry), 0);
    if (highscoreTxt) highscoreTxtCorrectLanguage = highscoreTxt->text;
    SetHighscoreLabel(originalHighscore);

    // A flag's place in the list is its country number. A country outside the list shows no flag.
    for (size_t i = 0; i < currentCountryGameFlag.size(); ++i)
        if (GameObject* flag = currentCountryGameFlag[i].get()) flag->SetActive(int(i) == choosenCountry);
    if (startWaveTxt) startWaveTxt->SetActive(true);
    if (nextWaveTxt) nextWaveTxt->SetActive(false);
}

void SurvivalEnemyGameHandler::DisplayCurrentWaveTxt() {
    if (currentWaveTxt)
        currentWaveTxt->text = currentWaveTxtCorrectLanguage + " " + std::to_string(currentWave) + "/" +
                               std::to_string(maxWaves);
}

void SurvivalEnemyGameHandler::SetHighscoreLabel(int best) {
    if (highscoreTxt)
        highscoreTxt->text =
            highscoreTxtCorrectLanguage + ": " + std::to_string(best) + "/" + std::to_string(maxWaves);
}

// Turns the shop into a battle: bought units are set going, the panels swap, the counter rises,
// income restarts and the wave is spawned.
void SurvivalEnemyGameHandler::NextWave() {
    // Only the references from the previous wave are dropped here; nothing is destroyed.
    enemiesInScene.clear();
    // Units bought in the shop were added to these lists with their movement switched off. They
    // are released once and the lists emptied, so each list holds only units still waiting for a
    // start.
    for (auto& m : unitMovement)
        if (m) m->SetEnabled(true);
    for (auto& m : tankMovement)
        if (m) m->SetEnabled(true);
    unitMovement.clear();
    tankMovement.clear();

    for (auto& g : objectsToBuy)
        if (g) g->SetActive(false);
    if (betweenWavesPanel) betweenWavesPanel->SetActive(false);
    if (gamePanel) gamePanel->SetActive(true);

    // Raised before SpawnWave, which works out its amounts from currentWave. The counter starts at
    // 0, so the first call plays wave 1.
    ++currentWave;
    DisplayCurrentWaveTxt();

    if (moneyManager) {
        // One income at a time: a wave started after a retry must not add a second one.
        moneyManager->StopAllCoroutines();
        moneyManager->StartCoroutine(moneyManager->SurvivalAutoFunds());
    }
    SpawnWave();
}

// Returns null when the faction has no entry in enemiesToSpawn, and SpawnKind then sends nobody.
const EnemiesToSpawn* SurvivalEnemyGameHandler::Enemy() const {
    if (enemyFactionToSpawn < 0 || size_t(enemyFactionToSpawn) >= enemiesToSpawn.size()) return nullptr;
    return &enemiesToSpawn[size_t(enemyFactionToSpawn)];
}

// The member pointer picks which template list to use, so one function serves all six kinds. One
// template is drawn per call, so all units of a kind in a wave are alike.
void SurvivalEnemyGameHandler::SpawnKind(const RefList<GameObject> EnemiesToSpawn::*kind, int amount,
                                         float maxY, float minY) {
    if (enemiesToSpawn.empty()) return;
    // The index is drawn from the first alliance's count but used on the enemy's list, which
    // relies on both holding equally many templates. The check below covers a shorter or empty
    // list.
    const int count = int((enemiesToSpawn[0].*kind).size());
    const int index = Random::Range(0, count);
    const EnemiesToSpawn* enemy = Enemy();
    if (!enemy || index < 0 || size_t(index) >= (enemy->*kind).size()) return;
    Ref<GameObject> soldier = (enemy->*kind)[size_t(index)];
    // A kind without a template sends nobody, so it cannot hold a wave open that nobody can clear.
    if (!soldier || amount <= 0) return;
    // Each kind gets its own routine, so the kinds arrive side by side, with kSpawnRate between
    // units of the same kind.
    StartCoroutine(SpawnEnemySoldier(soldier, kSpawnRate, amount, maxY, minY));
}

// The start amounts are running totals, not constants: each growth step changes the field and
// carries into all later waves. Calling this twice for one wave therefore is not neutral.
void SurvivalEnemyGameHandler::SpawnWave() {
    const int w = currentWave;
    // Read once at the top, because the flag is cleared at the end, after the kinds that depend on
    // it have been worked out.
    const bool retry = enemyCollisionWinSurvival && enemyCollisionWinSurvival->retryWaveUsed;
    // Zeroed first, so kinds that have not joined yet count as 0 in the composition.
    lastWave = {};

    // The step itself grows with the wave. From 5, waves 1 to 4 send 5, 6, 8 and 11 riflemen.
    startAmountRifleman += w - 1;
    lastWave.riflemen = startAmountRifleman;
    SpawnKind(&EnemiesToSpawn::riflemen, startAmountRifleman, unitMaxY, unitMinY);

    if (w >= 2) {
        // Wave 2 introduces the kind at its start amount, and growth begins at the next even wave:
        // 2 in waves 2 and 3, 4 in waves 4 and 5, 6 in wave 6. The next three kinds follow the
        // same pattern with their own intervals. A retry skips the step, since the lost attempt
        // already took it.
        if (w % 2 == 0 && w != 2 && !retry) startAmountAssault += 2;
        lastWave.assault = startAmountAssault;
        SpawnKind(&EnemiesToSpawn::assault, startAmountAssault, unitMaxY, unitMinY);
    }
    if (w >= 3) {
        if (w % 3 == 0 && w != 3 && !retry) startAmountMachinegunner += 1;
        lastWave.machinegunner = startAmountMachinegunner;
        SpawnKind(&EnemiesToSpawn::machinegunner, startAmountMachinegunner, unitMaxY, unitMinY);
    }
    if (w >= 4) {
        if (w % 4 == 0 && w != 4 && !retry) startAmountSpecialman += 1;
        lastWave.specialman = startAmountSpecialman;
        SpawnKind(&EnemiesToSpawn::specialman, startAmountSpecialman, unitMaxY, unitMinY);
    }
    if (w >= 5) {
        // One vehicle in waves 5 to 9, two from wave 10.
        if (w % 5 == 0 && w != 5 && !retry) startAmountLightVehicle += 1;
        lastWave.lightVehicle = startAmountLightVehicle;
        SpawnKind(&EnemiesToSpawn::lightVehicle, startAmountLightVehicle, vehicleMaxY, vehicleMinY);
    }
    if (w >= 8 && !retry) {
        // Wave 7 lies below the entry wave, so the first increase comes at 14: one tank in waves 8
        // to 13, two from 14, three from 21.
        if (w % 7 == 0) startAmountTank += 1;
        lastWave.tank = startAmountTank;
        SpawnKind(&EnemiesToSpawn::tank, startAmountTank, vehicleMaxY, vehicleMinY);
    }
    if (enemyCollisionWinSurvival) enemyCollisionWinSurvival->retryWaveUsed = false;
}

Routine SurvivalEnemyGameHandler::SpawnEnemySoldier(Ref<GameObject> soldierToSpawn, float spawnRate,
                                                    int amountOfSoldiersToSpawn, float maxY, float minY) {
    // The whole batch is counted before its first unit appears. Counting one by one would let the
    // player kill the early arrivals, bring the count to zero and clear the wave while others were
    // still due.
    enemiesLeft += amountOfSoldiersToSpawn;
    for (int i = 0; i < amountOfSoldiersToSpawn; ++i) {
        // Checked on every pass, as the template can disappear during the wait. If it is gone at i
        // = 3 of 10, the 7 units not sent are taken off the count.
        if (!soldierToSpawn) {
            // The template went with its scene; those not yet sent are not waited for.
            enemiesLeft -= amountOfSoldiersToSpawn - i;
            co_return;
        }
        const Vector3 at = transform()->position();
        const float y = Random::Range(minY, maxY);
        GameObject* g =
            scene()->Instantiate(soldierToSpawn.get(), {at.x + kSpawnAheadX, y, 0}, transform()->rotation());
        // Listed so that a retry can remove whatever is left of the lost wave.
        enemiesInScene.emplace_back(g);
        co_await WaitForSeconds(spawnRate);
    }
}

// Compares with the stored value, and strictly: equalling the best is not a new one. A country
// with nothing stored counts as 0, so its first wave already qualifies.
bool SurvivalEnemyGameHandler::IsNewHighscore() const {
    return PlayerPrefs::GetInt(HighscoreKey(choosenCountry), 0) < currentWave;
}

void SurvivalEnemyGameHandler::DecreaseEnemiesLeft() {
    --enemiesLeft;
    // Only the step that lands exactly on zero ends the wave. With 50 waves, clearing wave 49
    // returns to the shop, while clearing wave 50 goes to RunWon alone, without WaveCleared's
    // money and points.
    if (enemiesLeft != 0) return;
    if (currentWave < maxWaves)
        WaveCleared();
    else
        RunWon();
}

// Adds to the stored total and stops at the integer limit instead of wrapping round.
void SurvivalEnemyGameHandler::AddSurvivalPoints(int points) {
    // Through the weapon menu's keeper of the points when there is one: it spends from the count it holds,
    // so points stored behind its back would be lost at the next purchase.
    if (!weaponManager) weaponManager = scene()->FindObjectOfType<WeaponManager>();
    if (weaponManager) {
        weaponManager->SetSurvivalPoints(Saturating::Add(weaponManager->SurvivalPoints(), points));
        return;
    }
    // A survival scene without the weapons keeps the points all the same, for when they come.
    PlayerPrefs::SetInt(kSurvivalPointsKey,
                        Saturating::Add(PlayerPrefs::GetInt(kSurvivalPointsKey, 0), points));
}

// Pays the bonus and points, records a new best and opens the shop. The counter stays on the
// cleared wave until NextWave raises it.
void SurvivalEnemyGameHandler::WaveCleared() {
    if (gamePanel) gamePanel->SetActive(false);
    if (betweenWavesPanel) betweenWavesPanel->SetActive(true);
    if (waveCompletedPanel) waveCompletedPanel->SetActive(true);
    if (waveCompletedTxt)
        waveCompletedTxt->text =
            translationLanguageWave + " " + std::to_string(currentWave) + " " + translationLanguageCompleted;
    if (waveCompletedMoneyTxt) waveCompletedMoneyTxt->text = std::to_string(moneyPerWave);
    AddSurvivalPoints(kSurvivalPointsPerWave);
    if (moneyManager) {
        moneyManager->funds = Saturating::Add(moneyManager->funds, moneyPerWave);
        moneyManager->SetFundsToText();
    }
    if (IsNewHighscore()) {
        newHighscore = currentWave;
        // Stored at every improvement, so the best survives even if the run is abandoned in the
        // shop.
        PlayerPrefs::SetInt(HighscoreKey(choosenCountry), newHighscore);
        SetHighscoreLabel(newHighscore);
    }
    if (startWaveTxt) startWaveTxt->SetActive(false);
    if (nextWaveTxt) nextWaveTxt->SetActive(true);
    // Income stops for the shop; NextWave starts it afresh.
    if (moneyManager) moneyManager->StopAllCoroutines();
}

// No comparison is needed before storing: this is reached only once the last wave is cleared, and
// maxWaves is the highest best a run can give.
void SurvivalEnemyGameHandler::RunWon() {
    newHighscore = maxWaves;
    PlayerPrefs::SetInt(HighscoreKey(choosenCountry), newHighscore);
    if (ConfettiPS) ConfettiPS->Play();
    // A country without a matching flag leaves the picture as it was.
    if (youWonAsFlag && choosenCountry >= 0 && size_t(choosenCountry) < countryFlags.size())
        youWonAsFlag->sprite = countryFlags[size_t(choosenCountry)];
    if (YouWonMenu) YouWonMenu->SetActive(true);
}

void SurvivalEnemyGameHandler::DoubleSpeed() {
    doubleSpeedOn = !doubleSpeedOn;
    Time::SetTimeScale(doubleSpeedOn ? 2.0f : 1.0f);
}
