// The button that shows the chosen language's flag (and opens the language screen).
#pragma once
#include <array>

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ScreenLayout.h"
#include "platform/UI.h"

class LanguageFlagButton : public Behaviour<LanguageFlagButton> {
public:
    std::array<Sprite, Languages::kCount> Flags{};  // by language
    Ref<Image> image;

    // The flag sprites' names, by language.
    static const char* FlagName(int language);

    void Start() override;
};
