// SaveSystem: which placeable template a placed object was made from, so that a saved level re-creates it.
#pragma once
#include "platform/Component.h"

class SaveSystem : public Behaviour<SaveSystem> {
public:
    // The index of the object's template in the editor's placeable templates.
    int saveManagerObjectID = 0;
};
