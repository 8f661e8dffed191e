// Leaving the window in the middle of a battle: the real window's focus and minimise events pause it
// with its menu showing, it stays paused when the player comes back, and the time played is saved.
#include <SDL.h>

#include <memory>

#include "SpineFixture.h"
#include "battle/Vocabulary.h"
#include "platform/backend/Backend.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "scenes/AppControl.h"
#include "scenes/BattleScene.h"
#include "scenes/LevelDesc.h"
#include "scenes/SceneRegistry.h"

namespace {

class LeavingTheWindowTest : public SpineFixture {
protected:
    std::unique_ptr<Backend> backend;
    void SetUp() override {
        SpineFixture::SetUp();
        ReloadLevels();
        RegisterAllScenes();
        backend = Backend::Create(Backend::Mode::Window, 640, 360);
        ASSERT_NE(backend, nullptr);
        FollowTheWindow();
        backend->PumpEvents();  // the window's own start-up events
    }
    void TearDown() override {
        Backend::SetFocusListener(nullptr);
        Backend::SetPauseListener(nullptr);
        backend.reset();
        SpineFixture::TearDown();
    }
    void WindowEvent(Uint8 what) {
        auto* sdl = dynamic_cast<SdlBackend*>(backend.get());
        ASSERT_NE(sdl, nullptr);
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(sdl->window());
        e.window.event = what;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    // Frames as the game's loop runs them: the backend's events first.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            backend->PumpEvents();
            Engine::Frame(Engine::kHeadlessFrameTime);
        }
        scene = SceneManager::GetActiveScene();
    }
    bool PauseMenuShown() {
        GameObject* g = scene->Find(BattleObjects::PauseMenu);
        return g && g->activeInHierarchy();
    }
    static int PlainBattle() {
        for (const LevelDesc& d : AllLevels())
            if (d.sceneIndex > 3 && d.sceneIndex < 27 && !d.unlockNewUnit) return d.sceneIndex;
        return -1;
    }
};

TEST_F(LeavingTheWindowTest, ABattlePausesWhenTheWindowIsLeftAndWaitsForThePlayer) {
    struct Case {
        const char* what;
        Uint8 leave, back;
        bool savesTime;  // minimising sends the game to the background
    };
    const Case cases[] = {
        {"another window takes the focus", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, false},
        {"the window is minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::SetInt("TotalTimePlayedSaveKey", 0);
        GameManager::gameIsPaused = false;
        scene = SceneManager::LoadSceneImmediate(PlainBattle());
        Frames(150);  // a few seconds of battle
        ASSERT_FALSE(PauseMenuShown());
        ASSERT_EQ(Time::timeScale(), 1.0f);

        WindowEvent(c.leave);
        Frames(1);
        EXPECT_TRUE(PauseMenuShown());
        EXPECT_TRUE(GameManager::gameIsPaused);
        EXPECT_EQ(Time::timeScale(), 0.0f);
        EXPECT_EQ(PlayerPrefs::GetInt("TotalTimePlayedSaveKey", 0) > 0, c.savesTime);

        WindowEvent(c.back);
        Frames(60);
        EXPECT_TRUE(PauseMenuShown()) << "the battle does not resume by itself";
        EXPECT_EQ(Time::timeScale(), 0.0f);
        scene->Find("ResumeButton")->GetComponent<Button>()->Click();
        Frames(1);
        EXPECT_EQ(Time::timeScale(), 1.0f);
    }
}

// A battle that is already frozen (here: won) keeps its own screen; no pause menu comes over it.
TEST_F(LeavingTheWindowTest, AFrozenBattleIsLeftAsItIs) {
    int level = PlainBattle();
    scene = SceneManager::LoadSceneImmediate(level);
    Frames(1);
    Cross(Tags::Player)
        ->transform()
        ->SetPosition({Battlefield::kPlayerEndX + FindLevel(level)->length, -1.6f, 0});
    Frames(2);
    ASSERT_TRUE(scene->Find(BattleObjects::NextLevelMenu)->activeInHierarchy());
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Frames(1);
    EXPECT_FALSE(PauseMenuShown());
    EXPECT_FALSE(GameManager::gameIsPaused);
}

}  // namespace
