// A scene fixture for soldiers: scenes of a chosen build index, unit templates, trigger areas, counters.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "SceneFixture.h"
#include "battle/Vocabulary.h"
#include "platform/Physics2D.h"
#include "scenes/UnitTemplates.h"
#include "stats/BattleStatistics.h"
#include "units/Health.h"

class SoldierFixture : public SceneFixture {
protected:
    void TearDown() override {
        lib_.reset();
        SceneFixture::TearDown();
    }
    // Replaces the test scene by an empty one with this build index (scene 0, 31 and 173 behave apart).
    void Open(int buildIndex) {
        lib_.reset();
        SceneManager::Register(buildIndex, "Scene" + std::to_string(buildIndex), [](Scene&) {});
        scene = SceneManager::LoadSceneImmediate(buildIndex);
    }
    // The same, with objects built before the scene wakes up, as a scene builder does.
    void OpenWith(int buildIndex, std::function<void(Scene&)> build) {
        lib_.reset();
        SceneManager::Register(buildIndex, "Scene" + std::to_string(buildIndex), std::move(build));
        scene = SceneManager::LoadSceneImmediate(buildIndex);
    }
    UnitTemplates& Lib() {
        if (!lib_) lib_ = std::make_unique<UnitTemplates>(*scene, nullptr);
        return *lib_;
    }
    // A soldier of the real templates; kind 0 rifleman, 2 machine gunner, 3 sniper.
    GameObject* Soldier(Side side, int kind, Vector3 at, const std::string& army = "") {
        std::string a = army.empty() ? (side == Side::Player ? "british" : "german") : army;
        return scene->Instantiate(Lib().Unit(side, a, kind), at, 0);
    }
    // A still trigger area, such as a trench's occupancy area or a fire.
    GameObject* Area(const std::string& tag, float x, float width, const std::string& name = "Area") {
        GameObject* g = Make(name, {x, 0, 0});
        g->tag = tag;
        auto* box = g->AddComponent<BoxCollider2D>();
        box->size = {width, 10};
        return g;
    }
    // An inactive stand-in template, to see which corpse a death leaves.
    GameObject* TemplateNamed(const std::string& name) {
        GameObject* g = Make(name);
        g->MarkTemplate();
        g->SetActive(false);
        return g;
    }
    int CountNamed(const std::string& name) const {
        int n = 0;
        for (auto& o : scene->objects())
            if (o->activeInHierarchy() && o->IsAlive() && o->name == name) ++n;
        return n;
    }

private:
    std::unique_ptr<UnitTemplates> lib_;
};
