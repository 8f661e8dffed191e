// CustomLevelManager: the editor battlefield's controller (settings applied to the scene, design and battle
// modes, Play, the editor's pause menu and sound switch); its process-wide level settings outlive scenes.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/Vocabulary.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/UI.h"

class SaveLoadManager;
class AudioManager;
class CustomLevelEnemyGameHandler;
class CameraController;
class GameManager;

class CustomLevelManager : public Behaviour<CustomLevelManager> {
public:
    // Level settings, set by the menus, the load dialog and the online level page before the editor opens.
    // Defined with their reset in the .cpp, so that the reset is linked wherever they are used.
    static int levelPlayerCountry;
    static int levelEnemyCountry;
    static int levelStartMoney;
    static int levelDifficulty;
    static std::array<int, kUnitKindCount> unitsAndFireSupportInclude;
    static int levelMapType;
    static int levelLength;
    static int levelWeather;
    // 0 new level, 1 loaded from a local slot, 2 online level.
    static int levelCreativeGameType;
    // The values the process starts with (tests).
    static void ResetLevelSettings();

    // One ground set per length value of a map type.
    struct MapType {
        std::string mapTypeName;
        RefList<GameObject> mapLengths;
    };
    // The attack buttons' pictures of one player country.
    struct TrenchAttackBtnImages {
        std::string countryName;
        int countryID = 0;
        std::vector<Sprite> attackBtnImages;
    };
    // The event placed objects wait on; raised once, when Play is pressed. A subscriber is dropped with
    // its owner, so an object removed before Play is never called.
    class PlayEvent {
    public:
        uint64_t Subscribe(const Component* owner, std::function<void()> handler);
        void Unsubscribe(uint64_t id);
        bool HasListeners() const;
        void Raise();

    private:
        struct Listener {
            uint64_t id;
            Ref<Component> owner;
            std::function<void()> handler;
        };
        std::vector<Listener> listeners_;
        uint64_t nextId_ = 1;
    };

    Ref<SaveLoadManager> saveLoadManager;
    Ref<GameObject> designCanvas;  // the editing interface
    Ref<GameObject> gameCanvas;    // the battle interface; exactly one of the two is shown
    Ref<GameObject> currentSelectedObject;
    bool isBeingHeld = false;
    Ref<AudioManager> audioManager;
    bool muteSound = false;
    Sprite soundButtonNormal = nullptr;
    Sprite soundButtonMuted = nullptr;
    Ref<Image> SoundButton;
    Ref<GameObject> pauseMenu;
    Ref<Button> playButton;
    bool pauseMenuButtonClicked = false;

    // Set by the editor's Play button; read by bunkers, placement and the funds.
    bool playButtonClickedOnlyBunkerCheck = false;
    bool playButtonClickedRepositionCheck = false;
    bool playButtonClicekdMoneyCheck = false;
    bool playButtonClickedObjectPlaceCheck = false;

    std::vector<MapType> mapTypes;     // indexed by levelMapType
    RefList<GameObject> weatherTypes;  // element w - 1 belongs to weather value w
    Ref<CustomLevelEnemyGameHandler> customLevelEnemyGameHandler;
    Ref<CameraController> cameraController;
    Ref<GameManager> gameManager;
    std::vector<TrenchAttackBtnImages> trenchAttackBtnImages;  // indexed by levelPlayerCountry
    Ref<GameObject> buildMenu;
    PlayEvent OnPlayButtonClicked;

    // Shows the ground set of the map type and length and the weather, and sets the camera's limits and
    // the far end by the length.
    void ConfigureSettingsLevel();
    // An online level: whether the signed-in player likes it, for the online pause menu.
    void AskWhetherLiked();
    void PlayButtonClicked();
    void PauseButtonClicked();
    void ResumeButtonClicked();
    void SoundButtonClicked();
    void RestartButtonClicked();
    void MainMenuButtonClicked();

    // The camera centre's limits and the far end that ConfigureSettingsLevel sets for a length; false for
    // a length outside the table, which leaves both unchanged.
    struct LengthLimits {
        float cameraMinX, cameraMaxX, farEndX;
    };
    static bool LimitsForLength(int length, LengthLimits& out);

    void Awake() override;
    void Start() override;

private:
    void ShowSound();
    void ShowCanvases(bool design);
};
