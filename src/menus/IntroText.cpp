// The caption waits invisible, keeping its colour, so it comes in exactly as designed.
#include "menus/IntroText.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/UI.h"

namespace {
Text* LabelOf(GameObject* g) {
    if (!g) return nullptr;
    if (Text* t = g->GetComponent<Text>()) return t;
    return g->GetComponentInChildren<Text>();
}
}  // namespace

void IntroText::Start() {
    if (!introText) return;
    Destroy(introText.get(), TimeBeforeVisible + timeBeforeDelete);
    if (TimeBeforeVisible > 0) {
        if (Text* t = LabelOf(introText.get())) t->color.a = 0;
        StartCoroutine(Reveal());
    }
}

Routine IntroText::Reveal() {
    co_await WaitForSeconds(TimeBeforeVisible);
    if (introText)
        if (Text* t = LabelOf(introText.get())) t->color.a = 1;
}
