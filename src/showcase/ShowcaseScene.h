// The showcase scene: every generated sprite, particle preset and widget on auto-turning pages.
#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

class GameObject;
class Text;

constexpr int kShowcaseSceneIndex = 500;

// Registers build index 500, "Showcase".
void RegisterShowcaseScene();

// Turns the showcase's pages: one every pageSeconds of real time, or by the arrow keys and buttons.
class ShowcasePager : public Behaviour<ShowcasePager> {
public:
    struct Page {
        std::string title;
        Ref<GameObject> world, ui;
    };
    std::vector<Page> pages;
    Ref<Text> caption;
    float pageSeconds = 4;
    bool autoAdvance = true;

    void Show(int index);
    void Next() { Show(page_ + 1); }
    void Previous() { Show(page_ - 1); }
    int page() const { return page_; }
    int pageCount() const { return int(pages.size()); }

    void Start() override;
    void Update() override;

private:
    int page_ = 0;
    float shownFor_ = 0;
};
