// A fixture for the survival shop: the survival battle as the game builds it, with the shop's marker and
// defences, a mixer that records what plays, and pointer gestures in screen pixels.
#pragma once
#include <memory>
#include <string>

#include "battle/GameManager.h"
#include "battle/MoneyManager.h"
#include "battle/SoldierSpawner.h"
#include "battle/Vocabulary.h"
#include "editor/CameraController.h"
#include "platform/Camera.h"
#include "platform/ContentErrors.h"
#include "scenes/BattleScene.h"
#include "scenes/LevelDesc.h"
#include "scenes/SceneRegistry.h"
#include "scenes/SurvivalShop.h"
#include "spine/SpineFixture.h"
#include "survival/SurvivalBuyUnit.h"
#include "survival/SurvivalEnemyGameHandler.h"
#include "survival/SurvivalPlacableObject.h"

// Runs survival shop tests against the real scene instead of hand-made parts. OpenSurvival must
// come first, since it loads the scene and fills the pointers the other helpers use; the scene
// owns those objects, so the pointers last no longer than it does. ShowMarker and ShowDefence then
// bring out something to buy, the clone helpers find what a purchase left, and Swipe drags things
// through the input layer. The helpers step a frame after acting, so a test sees the settled
// state.
class ShopFixture : public SpineFixture {
protected:
    SurvivalShopParts parts;
    MoneyManager* money = nullptr;
    SoldierSpawner* spawner = nullptr;
    GameManager* gm = nullptr;
    SurvivalEnemyGameHandler* director = nullptr;
    Camera* cam = nullptr;

    void TearDown() override {
        RegisterAllScenes();
        SpineFixture::TearDown();
    }

    void OpenSurvival(int country = 0) {
        // The order matters: the country is stored first, then the levels are reloaded, then the
        // scenes are registered, and only then is the battle loaded from them.
        PlayerPrefs::SetInt("choosenCountry", country);
        ReloadLevels();
        RegisterAllScenes();
        scene = SceneManager::LoadSceneImmediate(Scenes::Survival);
        Step();
        EXPECT_TRUE(ContentErrors::All().empty());
        money = scene->FindObjectOfType<MoneyManager>();
        spawner = scene->FindObjectOfType<SoldierSpawner>();
        gm = scene->FindObjectOfType<GameManager>();
        director = scene->FindObjectOfType<SurvivalEnemyGameHandler>();
        // A director is added if the scene has none, so tests can use the pointer without checking
        // it.
        if (!director) director = scene->CreateObject("Director")->AddComponent<SurvivalEnemyGameHandler>();
        cam = Camera::main();
        // Cleared first, so that opening survival a second time keeps no defences of the earlier
        // scene.
        parts = {};
        parts.marker = scene->Find(SurvivalShopObjects::Marker);
        for (const char* name :
             {SurvivalShopObjects::Trench, SurvivalShopObjects::Sandbags, SurvivalShopObjects::Wire,
              SurvivalShopObjects::Bunker, SurvivalShopObjects::Mines})
            if (GameObject* g = scene->Find(name)) parts.objectsToBuy.push_back(g);
    }

    // The buy bar's unit with this identifier, offered at this price on the marker.
    SurvivalBuyUnit* ShowMarker(int unitIdentification, int price) {
        // Sets on the spawner what is to be offered and skips the button, so a test can choose any
        // price.
        spawner->unitIdentification = unitIdentification;
        spawner->unitPrice = price;
        spawner->includeUnit = true;
        spawner->ActivateBuyUnitObject();
        Step();
        return parts.marker->GetComponent<SurvivalBuyUnit>();
    }
    // Gives null for a name the scene did not contain. ShowDefence needs a name that was found.
    GameObject* Defence(const std::string& name) {
        for (GameObject* g : parts.objectsToBuy)
            if (g->name == name) return g;
        return nullptr;
    }
    // Shows a defence as its shop button does.
    SurvivalPlacableObject* ShowDefence(const std::string& name) {
        GameObject* g = Defence(name);
        g->SetActive(true);
        Step();
        return g->GetComponent<SurvivalPlacableObject>();
    }
    // Relies on instantiated objects being named after the original with "(Clone)" added.
    // Destroyed and inactive objects may still be in the scene's list and are left out.
    int Clones(const GameObject* original) const {
        int n = 0;
        for (auto& o : scene->objects())
            if (o->IsAlive() && o->activeInHierarchy() && o->name == original->name + "(Clone)") ++n;
        return n;
    }
    std::vector<GameObject*> ClonesOf(const GameObject* original) const {
        std::vector<GameObject*> out;
        for (auto& o : scene->objects())
            if (o->IsAlive() && o->activeInHierarchy() && o->name == original->name + "(Clone)")
                out.push_back(o.get());
        return out;
    }
    Vector2 ScreenOf(Vector3 world) const { return cam->WorldToScreenPoint(world); }
    float CameraX() const { return cam->transform()->position().x; }
    // Presses at a, moves in `steps` frames to b and releases there.
    void Swipe(Vector2 a, Vector2 b, int steps = 10) {
        // The press gets a frame of its own, so the object under the pointer is taken hold of
        // before the first move.
        Input::PointerPressed(a);
        Step();
        for (int i = 1; i <= steps; ++i) {
            // With 10 steps the pointer goes a tenth of the way per frame, and the last step lands
            // on b. With steps at 0 the loop is skipped and nothing is divided.
            Input::PointerMoved(a + (b - a) * (float(i) / float(steps)));
            Step();
        }
        Input::PointerReleased(b);
        Step();
    }
};
