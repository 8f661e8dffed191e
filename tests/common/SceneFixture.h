// A test fixture that builds a scene in code and steps it frame by frame through the real frame loop.
#pragma once
#include <gtest/gtest.h>

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/ProcessState.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/prefs/PlayerPrefs.h"

class SceneFixture : public ::testing::Test {
protected:
    static constexpr int kTestSceneIndex = 999;
    static constexpr uint64_t kTestSeed = 12345;
    Scene* scene = nullptr;

    // Every case starts from the state of a new process and leaves nothing behind for the next.
    void SetUp() override {
        ProcessState::Reset(kTestSeed);
        SceneManager::Register(kTestSceneIndex, "TestScene", [](Scene&) {});
        scene = SceneManager::LoadSceneImmediate(kTestSceneIndex);
    }
    void TearDown() override { ProcessState::Reset(kTestSeed); }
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
