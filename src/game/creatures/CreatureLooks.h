#pragma once
// The look a creature takes when it starts, from the selected character's entry in the
// catalogue. Every creature with variants calls this once; creatures already in the world keep
// the look they took, so a character change in the shop shows on the creatures made after it.
#include "game/core/CharacterCatalogue.h"

namespace fc {

class Engine;

enum class CreatureKind { Dog, Bird, WalkingBird };

// The granny look exists for dogs only; birds keep their plain look with that character.
CreatureLook CreatureLookFor(Engine& engine, CreatureKind kind);

}  // namespace fc
