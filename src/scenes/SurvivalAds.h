// The rewarded videos of survival: the lost wave's retry paid by a video, the battle's ad button on the
// survival screen, and the extra reward offered every five minutes.
#pragma once
#include "platform/Scene.h"
#include "platform/ScreenBuilder.h"

struct SurvivalScreens;

// The loss screen's retry button plays a video; the retry comes with the reward popup's accept.
void BindSurvivalAdHandlers(Scene& s, ScreenBindings& b);
// Moves the ad button beside the survival counters, builds the five-minute reward into the survival HUD
// and connects the ad flow to the loss trigger.
void BuildSurvivalAds(Scene& s, const SurvivalScreens& parts);
