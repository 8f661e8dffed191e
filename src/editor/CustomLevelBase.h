// CustomLevelBase (stand-in): marks a custom level's base, which Health never removes.
#pragma once
#include "platform/Component.h"

class CustomLevelBase : public Behaviour<CustomLevelBase> {};
