// A test fixture that builds a scene in code and steps it frame by frame through the real frame loop.
#pragma once
#include <gtest/gtest.h>

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/prefs/PlayerPrefs.h"

class SceneFixture : public ::testing::Test {
protected:
    static constexpr int kTestSceneIndex = 999;
    Scene* scene = nullptr;

    void SetUp() override {
        Time::Reset();
        Input::Reset();
        EventSystem::Reset();
        Random::InitState(12345);
        PlayerPrefs::OpenInMemory();
        Audio::SetBackend(nullptr);
        SceneManager::Shutdown();
        SceneManager::Register(kTestSceneIndex, "TestScene", [](Scene&) {});
        scene = SceneManager::LoadSceneImmediate(kTestSceneIndex);
    }
    void TearDown() override {
        SceneManager::Shutdown();
        Engine::ClearHooks();
        Time::Reset();
    }
    void Step(int frames = 1, float dt = Engine::kHeadlessFrameTime) {
        // Input fed before a step is seen by that frame; its edges are cleared once the frame ends.
        for (int i = 0; i < frames; ++i) {
            Engine::Frame(dt);
            Input::BeginFrame();
        }
        scene = SceneManager::GetActiveScene();
    }
    void StepSeconds(float seconds, float dt = Engine::kHeadlessFrameTime) {
        int frames = int(seconds / dt + 0.5f);
        Step(frames, dt);
    }
    GameObject* Make(const std::string& name, Vector3 pos = {}) {
        GameObject* g = scene->CreateObject(name);
        g->transform()->SetPosition(pos);
        return g;
    }
};
