// The templates of the objects a player places in the editor that behave differently from their campaign
// twins: bunkers that stay silent until Play and the two sides' bases.
#pragma once
#include <string>

#include "battle/Vocabulary.h"
#include "platform/Scene.h"

class UnitTemplates;

namespace EditorTemplates {
// An army's bunker whose machine gun waits for Play; nullptr for an army without bunkers. It carries the
// campaign bunker's name ("EnemyGermanBunker").
GameObject* Bunker(Scene& s, UnitTemplates& lib, Side side, const std::string& army);
// A side's base: it fights with a tank's guns from Play on, shows its wear and is never removed by its
// health running out. Named after the army and side ("BritishBase", "EnemyGermanBase").
GameObject* Base(Scene& s, UnitTemplates& lib, Side side, const std::string& army);
}  // namespace EditorTemplates
