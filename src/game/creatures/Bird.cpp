/*
 * Turns a creature look into a bird's look number and carries out a bird's death on contact with a
 * kill area.
 */
#include "game/creatures/Bird.h"

#include "game/creatures/Creature.h"
#include "platform/core/Scene.h"

namespace fc {

int BirdLookMode(Engine& engine, CreatureKind kind) {
  switch (CreatureLookFor(engine, kind)) {
    case CreatureLook::Ghost:
      return 1;
    case CreatureLook::Space:
      return 2;
    case CreatureLook::Hell:
      return 3;
    default:
      return 0;
  }
}

bool BirdDiesOf(Component& self, const Contact& contact, const ComponentRef<FxManager>& fx) {
  if (!IsKillArea(contact)) return false;
  SwitchOffShapes(self.Object());
  // The effect takes its place from the bird, so it is spawned before the bird is removed.
  if (FxManager* spawner = fx.Get()) spawner->BirdDieFx(self.Object().Position());
  self.GetScene().Remove(self.Object());
  return true;
}

}  // namespace fc
