// IntroText: a caption at the start of a level that appears after a while and is then removed.
#pragma once
#include "platform/Component.h"

class IntroText : public Behaviour<IntroText> {
public:
    Ref<GameObject> introText;    // holds the caption's label
    float TimeBeforeVisible = 0;  // seconds
    float timeBeforeDelete = 5;   // seconds, after it became visible

    void Start() override;

private:
    Routine Reveal();
};
