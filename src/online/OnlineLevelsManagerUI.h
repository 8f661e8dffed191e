// OnlineLevelsManagerUI: the online level browser; for now only its process-wide return state.
#pragma once
#include "platform/Component.h"

class OnlineLevelsManagerUI : public Behaviour<OnlineLevelsManagerUI> {
public:
    // Set when the player leaves a played online level, so the browser reopens where it was. Defined with
    // its reset in the .cpp.
    static bool returnedFromLevel;
};
