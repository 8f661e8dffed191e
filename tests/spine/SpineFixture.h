// A fixture for the battle spine: a small battle controller scene at any build index, a mixer that records
// what plays, and every process-wide field of the spine put back between tests.
#pragma once
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "battle/GameManager.h"
#include "battle/MoneyManager.h"
#include "editor/CustomLevelManager.h"
#include "online/OnlineLevelsManagerUI.h"
#include "platform/Physics2D.h"
#include "stats/BattleStatistics.h"
#include "stats/GameStatistics.h"
#include "stats/WallClock.h"
#include "units/AudioManager.h"

// Records every clip sent to the mixer; voices end only when stopped, which is all these tests need.
class RecordingAudio : public AudioBackend {
public:
    struct Voice {
        int id;
        std::string clip;
        bool loop;
        bool stopped = false;
    };
    static inline std::vector<Voice> voices;
    int Play(AudioClip clip, float, bool loop) override {
        if (!clip) return 0;
        voices.push_back({int(voices.size()) + 1, clip->name, loop});
        return int(voices.size());
    }
    void Stop(int v) override {
        if (v > 0 && size_t(v) <= voices.size()) voices[size_t(v - 1)].stopped = true;
    }
    bool IsPlaying(int v) const override {
        return v > 0 && size_t(v) <= voices.size() && !voices[size_t(v - 1)].stopped;
    }
    void SetVolume(int, float) override {}
    void SetMasterVolume(float) override {}
    void Update(float) override {}
    bool silent() const override { return false; }
    static int Count(const std::string& clip) {
        int n = 0;
        for (auto& v : voices) n += v.clip == clip;
        return n;
    }
};

class SpineFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RecordingAudio::voices.clear();
        Audio::SetBackend(std::make_unique<RecordingAudio>());
    }

    // The parts of a battle scene that the controller works with.
    struct Battle {
        GameObject* controller = nullptr;
        GameManager* gm = nullptr;
        MoneyManager* mm = nullptr;
        BattleStatistics* stats = nullptr;
        Text* fundsText = nullptr;
    };
    static constexpr float kFarEnd = 10;

    // Builds and opens a battle controller scene as build index `index`; `design` may set design values
    // before the scene starts.
    Battle OpenBattle(int index, std::function<void(Battle&)> design = nullptr) {
        SceneManager::Register(index, "Battle" + std::to_string(index), [this, design](Scene& s) {
            Battle b;
            if (Scenes::IsEditorScene(s.buildIndex()))
                s.CreateObject("Editor")->AddComponent<CustomLevelManager>();
            b.controller = s.CreateObject("GameController");
            b.controller->transform()->SetPosition({kFarEnd, 0, 0});
            b.controller->AddComponent<BoxCollider2D>()->size = {1, 20};
            b.gm = b.controller->AddComponent<GameManager>();
            b.mm = b.controller->AddComponent<MoneyManager>();
            b.stats = b.controller->AddComponent<BattleStatistics>();
            AudioManager* am = b.controller->AddComponent<AudioManager>();
            for (const char* clip : {"victory", "click", "buy", "enemy_attack", "whistle"}) {
                AudioSource* src =
                    s.CreateObject(clip, b.controller->transform())->AddComponent<AudioSource>();
                src->clip = ClipNamed(clip);
                am->GameAndUserInterfaceSounds.emplace_back(src);
            }
            b.fundsText = s.CreateUIObject("FundsText")->AddComponent<Text>();
            b.mm->fundsText = b.fundsText;
            b.gm->pauseMenu = s.CreateObject("PauseMenu");
            b.gm->nextLevelMenu = s.CreateObject("NextLevelMenu");
            b.stats->_userInterfacePanel = s.CreateObject("StatisticsPanel");
            b.stats->_userInterfacePanel->SetActive(false);
            if (design) design(b);
            battle_ = b;
        });
        scene = SceneManager::LoadSceneImmediate(index);
        return battle_;
    }

    // A player unit of the given tag walks into the win trigger, wherever the scene put it (the editor
    // moves it to the far end of the level's length).
    GameObject* Cross(const std::string& tag) {
        GameManager* gm = scene->FindObjectOfType<GameManager>();
        const float x = gm ? gm->transform()->position().x : kFarEnd;
        GameObject* u = Make("Unit" + tag, {x, -1.5f, 0});
        u->tag = tag;
        u->layer = Layers::Player;
        u->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
        u->AddComponent<BoxCollider2D>()->size = {0.6f, 1.2f};
        Step(2);
        return u;
    }

    // One frame whose input is fed after the frame's input edges were cleared, as a backend does.
    void StepWith(const std::function<void()>& feed) {
        Input::BeginFrame();
        feed();
        Engine::Frame(Engine::kHeadlessFrameTime);
        scene = SceneManager::GetActiveScene();
    }

    Battle battle_;
};
